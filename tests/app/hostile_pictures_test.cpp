// Hostile pictures through the whole program: vorlix-headless in a fresh
// folder on the generated data set with one file replaced. A container past
// what the program needs is refused as a damaged one is (its message, exit
// code 255, the settings left as they were); a help text that names a
// picture a thousand times, or a container that holds nothing, still lets
// the program start and play, and end without a leak (the sanitizer
// build's exit code tells one): the intro of no frame shows its version
// line alone.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tests/app/app_test_util.h"
#include "tools/hostile/hostile_pictures.h"

namespace {

using app_test::DataFolder;
using app_test::RunResult;
using hostile::Bytes;

void write_bytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string box(const std::string& file) { return "message-box \"\" \"Error: file " + file + " not found!\""; }

TEST(HostilePictures, EachIsRefusedAsDamagedOrReadWithinAMoment) {
  struct Row {
    const char* name;
    const char* file;
    Bytes bytes;    // a container; empty: a help text
    std::string help;
    int exit_code;
    std::vector<std::string> lines;  // before the script's own
  };
  const Row rows[] = {
      {"a font of 100000 empty animations", "clp/alph.clp", hostile::container_with_empty_animations(100000), "", 255,
       {box("clp/alph.clp")}},
      {"a font of 1000 placed animations", "clp/alph2.clp", hostile::container_with_placed_animations(1000), "", 255,
       {box("clp/alph2.clp")}},
      {"buttons of five 4096 x 4096 pictures", "clp/bt0.clp", hostile::container_of_declared_jpegs(5, 4096, 4096), "",
       255, {box("clp/bt0.clp")}},
      {"sparkles of three 1024 x 1024 pictures", "clp/gst.clp", hostile::container_of_declared_jpegs(3, 1024, 1024),
       "", 255, {box("clp/gst.clp")}},
      {"sparkles of no frame", "clp/gst.clp", hostile::frameless_container(), "", 0, {"state s"}},
      {"help naming the background 1000 times", "help.dat", {}, hostile::help_naming("clp/bg.clp", 1000, true), 0,
       {"state s"}},
      {"help naming a 4096 x 4096 JPEG 100 times", "help.dat", {}, hostile::help_naming("p.jpg", 100, false), 0,
       {"state s"}},
      {"intro of no frame", "clp/i1.clp", hostile::frameless_container(), "", 0, {"state s"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder({row.file});
    if (row.help.empty()) {
      write_bytes(folder.file(row.file), row.bytes);
    } else {
      write_bytes(folder.file("p.jpg"), hostile::jpeg_declaring(4096, 4096, true));
      ASSERT_TRUE(WriteKeyedFile(folder.file(row.file), row.help, vorlix_keys::kHelp));
    }
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = app_test::run_headless(folder.path(), "click 10 100\nwait 3000\nstate s\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exit_code, row.exit_code) << r.err;
    ASSERT_GE(r.lines.size(), row.lines.size());
    for (size_t i = 0; i < row.lines.size(); ++i) EXPECT_EQ(r.lines[i].substr(0, row.lines[i].size()), row.lines[i]);
    // The program saves its settings only once a main screen has read them.
    EXPECT_EQ(app_test::read_bytes(folder.file("vorlix.cfg")).empty(), row.exit_code != 0);
    ::testing::Test::RecordProperty(row.name, std::to_string(seconds) + " s");
  }
}

// Files within every size limit whose decoding costs out of proportion to
// their size: a help that names one container under ten thousand spellings
// of its path (read once), containers whose large progressive frames no
// placement uses (counted all the same), a picture of 50 full scans. Each
// file's work is bounded, and so is the run's: with every container such
// a file, the program is refused at once.
TEST(HostilePictures, TheWorkOfDecodingIsBoundedByFileAndByRun) {
  namespace fs = std::filesystem;
  const Bytes one_unplaced = hostile::container_with_unplaced_jpegs(1, 1024, 1024);
  const std::string spellings = hostile::help_naming_spellings("c", 9000, true);
  struct Row {
    const char* name;
    std::function<void(const DataFolder&)> plant;
    std::vector<std::string> missing;
    int exit_code;
    std::vector<std::string> lines;  // before the script's own
  };
  const auto help = [](const DataFolder& folder, const std::string& text) {
    ASSERT_TRUE(WriteKeyedFile(folder.file("help.dat"), text, vorlix_keys::kHelp));
    ASSERT_LT(fs::file_size(folder.file("help.dat")), config::kMaxKeyedFileBytes) << "read, not refused for its size";
  };
  const Row rows[] = {
      {"help naming a container under 9000 spellings",
       [&](const DataFolder& f) {
         write_bytes(f.file("c"), one_unplaced);
         help(f, spellings);
       },
       {"help.dat"},
       0,
       {"state s"}},
      {"help naming a 1024 x 1024 JPEG of 50 scans",
       [&](const DataFolder& f) {
         write_bytes(f.file("p.jpg"), hostile::busy_jpeg_with_scans(1024, 50));
         help(f, hostile::help_naming("p.jpg", 1, false));
       },
       {"help.dat"},
       0,
       {"state s"}},
      {"sparkles of two unplaced 1024 x 1024 progressive frames",
       [](const DataFolder& f) {
         write_bytes(f.file("clp/gst.clp"), hostile::container_with_unplaced_jpegs(2, 1024, 1024));
       },
       {"clp/gst.clp"},
       255,
       {box("clp/gst.clp")}},
      {"every container one unplaced 1024 x 1024 progressive frame",
       [&](const DataFolder& f) {
         f.empty_folder("clp");
         for (const auto& entry : fs::directory_iterator(fs::path(VORLIX_DATA_DIR) / "clp")) {
           write_bytes(f.file("clp/" + entry.path().filename().string()), one_unplaced);
         }
       },
       {},
       255,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder(row.missing);
    row.plant(folder);
    const RunResult r = app_test::run_headless(folder.path(), "click 10 100\nwait 3000\nstate s\n");
    EXPECT_EQ(r.exit_code, row.exit_code) << r.err;
    ASSERT_GE(r.lines.size(), row.lines.size());
    for (size_t i = 0; i < row.lines.size(); ++i) EXPECT_EQ(r.lines[i].substr(0, row.lines[i].size()), row.lines[i]);
    EXPECT_EQ(app_test::read_bytes(folder.file("vorlix.cfg")).empty(), row.exit_code != 0);
  }
}

}  // namespace
