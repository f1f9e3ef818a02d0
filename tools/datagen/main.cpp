// datagen: writes the program's data set into a folder and, on request,
// a contact sheet of every sprite container in it.
//
//   datagen [--out DIR] [--roll-frames N] [--label-roll-frames N] [--sheet FILE.png]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/sheet.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: datagen [--out DIR] [--roll-frames N] [--label-roll-frames N] [--sheet FILE.png]\n"
               "  --out DIR               the data folder (default: data)\n"
               "  --roll-frames N         frames of each digit of the caption font, 2 to 60 (default 5)\n"
               "  --label-roll-frames N   the same for the label font (default 2: no roll)\n"
               "  --sheet FILE.png        also draw every container's frames on one labelled sheet\n");
  return 2;
}

// Frames of a digit animation: at least the digit and its resting copy.
bool read_count(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == 0 || *end != 0 || v < 2 || v > 60) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's loader draws nothing here; it only needs pixel memory,
  // which the headless backend hands out.
  plat::headless::reset();
  std::string out_dir = "data";
  std::string sheet;
  datagen::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--out" && has_value) {
      out_dir = argv[++i];
    } else if (arg == "--sheet" && has_value) {
      sheet = argv[++i];
    } else if (arg == "--roll-frames" && has_value) {
      if (!read_count(argv[++i], options.roll_frames)) return usage();
    } else if (arg == "--label-roll-frames" && has_value) {
      if (!read_count(argv[++i], options.label_roll_frames)) return usage();
    } else {
      return usage();
    }
  }

  const auto start = std::chrono::steady_clock::now();
  datagen::Output out(out_dir);
  const bool ok = datagen::write_data_set(out, options);
  uint64_t total = 0;
  const auto files = out.files();
  for (const auto& f : files) total += f.bytes;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("datagen: %zu files, %.1f MB in %s (%.1f s)\n", files.size(), static_cast<double>(total) / 1e6, out_dir.c_str(), seconds);
  for (const auto& e : out.errors()) std::fprintf(stderr, "datagen: %s\n", e.c_str());
  if (!ok) return 1;

  if (!sheet.empty()) {
    if (!datagen::draw_contact_sheet(out_dir, sheet)) {
      std::fprintf(stderr, "datagen: cannot draw the contact sheet %s\n", sheet.c_str());
      return 1;
    }
    std::printf("datagen: contact sheet %s\n", sheet.c_str());
  }
  return 0;
}
