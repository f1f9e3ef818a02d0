/*
 * Turns what a test drew into a Picture and compares it with a PNG on disk, or rewrites that PNG.
 * A test takes the picture with of_bitmap or of_window and hands it to expect_matches, which uses
 * read_png to compare and write_png to update. The update flag and the two folders are shared by
 * the whole process and must be set before the tests run. Reviews go another way: add_review
 * collects them, and register_reviews turns them into GoogleTest tests and narrows the run to
 * them.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

namespace golden {

namespace {

bool g_update = false;
// Until set_dirs is called, both folders are the working directory.
std::string g_golden_dir = ".";
std::string g_output_dir = ".";

struct Review {
  std::string name;
  std::function<void()> make;
};

// A static inside the function is built on first use. Reviews are added by initialisers of other
// translation units, whose order is not fixed, so a namespace-scope vector might not exist yet.
std::vector<Review>& reviews() {
  static std::vector<Review> all;
  return all;
}

// Wraps a review's function as a test body, so that GoogleTest assertions inside it count.
class ReviewTest : public testing::Test {
 public:
  explicit ReviewTest(std::function<void()> make) : make_(std::move(make)) {}
  void TestBody() override { make_(); }

 private:
  std::function<void()> make_;
};

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

// Pixels are appended row by row, which puts (x, y) at y * width + x, the index the PNG functions
// and the comparison use.
Picture of_bitmap(const OBitmap& bitmap) {
  Picture p;
  p.width = bitmap.Width();
  p.height = bitmap.Height();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(test_pixels::get(bitmap, x, y));
  return p;
}

// Size and pixels come from two calls, so the window must not change between them.
Picture of_window() {
  Picture p;
  const plat::headless::WindowState state = plat::headless::window_state();
  p.width = state.client.width;
  p.height = state.client.height;
  p.pixels = plat::headless::front_buffer();
  return p;
}

bool write_png(const std::string& path, const Picture& picture) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a non-zero value. The block is then skipped,
  // and ok, set as its last step, is still false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t c = picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                          static_cast<size_t>(x)];
        // Splits 0x112233 into the bytes 0x11, 0x22, 0x33. The casts drop anything above the low
        // 24 bits.
        row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(c >> 16);
        row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(c >> 8);
        row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success and error alike; libpng accepts null structures here.
  png_destroy_write_struct(&png, &info);
  return ok;
}

// After a false result the picture may be partly overwritten, so use it only when this returns
// true.
bool read_png(const std::string& path, Picture& picture) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    png_read_info(png, info);
    // These conversions bring 16-bit, alpha, palette and grey images to three bytes a pixel, which
    // the loop below counts on. They must come before png_read_update_info, which applies them to
    // the row size that png_get_rowbytes returns.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (int y = 0; y < picture.height; ++y) {
      png_read_row(png, row.data(), nullptr);
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = row.data() + 3 * static_cast<size_t>(x);
        picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
            uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
    }
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

void set_update(bool on) { g_update = on; }

void set_dirs(std::string golden_dir, std::string output_dir) {
  g_golden_dir = std::move(golden_dir);
  g_output_dir = std::move(output_dir);
}

std::string output_path(const std::string& file) { return g_output_dir + "/" + file; }

// Returns true just so that the call can initialise a namespace-scope constant and thus run before
// main.
bool add_review(const char* name, std::function<void()> make) {
  reviews().push_back({name, std::move(make)});
  return true;
}

void register_reviews() {
  for (const Review& review : reviews()) {
    // The factory holds its own copy of the function, and GoogleTest deletes the test it returns.
    testing::RegisterTest("Review", review.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [make = review.make]() -> testing::Test* { return new ReviewTest(make); });
  }
  // Replaces a filter given on the command line, as main has GoogleTest parse its options first.
  GTEST_FLAG_SET(filter, "Review.*");
}

void expect_matches(const std::string& name, const Picture& picture) {
  const std::string path = g_golden_dir + "/" + name + ".png";
  if (g_update) {
    EXPECT_TRUE(write_png(path, picture)) << "cannot write " << path;
    return;
  }
  Picture expected;
  if (!read_png(path, expected)) {
    ADD_FAILURE() << "no golden picture " << path << " (run the test program with --update-goldens)";
    return;
  }
  std::ostringstream report;
  int64_t differing = 0;
  if (expected.width != picture.width || expected.height != picture.height) {
    report << "size " << picture.width << " x " << picture.height << ", golden " << expected.width << " x "
           << expected.height;
    // Not zero, so it counts as a mismatch, and negative, so the message leaves out the pixel
    // count. With different widths one index would mean different points.
    differing = -1;
  } else {
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      // All 32 bits are compared, and read_png leaves the top byte 0, so a drawn pixel must have
      // it 0 to match.
      if (picture.pixels[i] == expected.pixels[i]) continue;
      // Counting goes on after the fifth difference, but only the first five are listed. With a
      // width of 100, index 205 is reported as (5, 2).
      if (differing++ < 5) {
        report << " (" << i % static_cast<size_t>(picture.width) << ", " << i / static_cast<size_t>(picture.width)
               << "): " << std::hex << picture.pixels[i] << " not " << expected.pixels[i] << std::dec;
      }
    }
  }
  if (differing == 0) return;
  const std::string actual = output_path(name + ".actual.png");
  write_png(actual, picture);
  ADD_FAILURE() << name << ": " << (differing > 0 ? std::to_string(differing) + " pixels differ:" : "")
                << report.str() << "; the picture drawn is " << actual;
}

}  // namespace golden
