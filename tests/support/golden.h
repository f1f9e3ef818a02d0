#pragma once

// Golden pictures: a test's canvas or screen compared pixel for pixel with
// a PNG in the test program's golden folder (tests/<layer>/golden/). Run
// the test binary with
// --update-goldens to write the current pictures there instead; a mismatch
// writes <name>.actual.png into the build tree and names the pixels that
// differ.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/bitmap.h"

namespace golden {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
};

Picture of_bitmap(const OBitmap& bitmap);
// The headless window's client area.
Picture of_window();

bool write_png(const std::string& path, const Picture& picture);
bool read_png(const std::string& path, Picture& picture);

// Set by the test program's --update-goldens.
void set_update(bool on);
// Where the golden pictures live (the source tree) and where pictures for
// review and mismatches go (the build tree); set once by the test's main.
void set_dirs(std::string golden_dir, std::string output_dir);

// Compares with golden/<name>.png, or writes it when updating. Adds a test
// failure that says how many pixels differ, and where the first few are.
void expect_matches(const std::string& name, const Picture& picture);

// Where files for review go: the build tree's test folder.
std::string output_path(const std::string& file);

// Pictures made for a person to look at (drawn with the installed font, say),
// which nothing compares: they are not tests. A program adds each at
// namespace scope,
//   [[maybe_unused]] const bool kReview = golden::add_review("Name", [] { ... });
// and `<program> --review-pictures` makes them instead of running its tests
// (GoogleTest's assertions work inside). They never run otherwise.
bool add_review(const char* name, std::function<void()> make);
// Called by the entry under --review-pictures: the reviews become the only
// tests of the run.
void register_reviews();

}  // namespace golden
