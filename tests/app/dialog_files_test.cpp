// Files the help screen and the options dialog cannot do without, run
// through vorlix-headless as a child process: the help screen's frame is
// needed while the window is made, the thirty skins when the first game
// makes its options dialog. Each is named and ends the program with 255,
// leaving no settings file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/app_test_util.h"
#include "tools/clp/clp_writer.h"

namespace {

using app_test::DataFolder;
using app_test::run_headless;
using app_test::RunResult;

constexpr const char* kStart = "wait 100\nclick 100 100\nwait 300\nstate s\n";

std::string box(const std::string& path) { return "message-box \"\" \"Error: file " + path + " not found!\""; }

TEST(DialogFiles, AMissingHelpFrameEndsTheStartWith255) {
  DataFolder folder({"clp/hlp5.clp"});
  const RunResult r = run_headless(folder.path(), kStart);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.lines, std::vector<std::string>{box("clp/hlp5.clp")});
  EXPECT_FALSE(std::filesystem::exists(folder.file("vorlix.cfg")));
}

TEST(DialogFiles, AMissingSkinEndsTheProgramWhenTheFirstGameMakesItsOptions) {
  for (const char* skin : {"clp/01.clp", "clp/23.clp", "clp/46.clp"}) {
    DataFolder folder({skin});
    const RunResult r = run_headless(folder.path(), kStart);
    EXPECT_EQ(r.exit_code, 255) << skin;
    EXPECT_EQ(r.lines, std::vector<std::string>{box(skin)}) << skin;
    EXPECT_FALSE(std::filesystem::exists(folder.file("vorlix.cfg"))) << skin;
  }
}

// The scaling needs the cube over black and over white: one picture is not
// a skin.
TEST(DialogFiles, ASkinWithOnePictureIsAMissingSkin) {
  DataFolder folder({"clp/32.clp"});
  clp::ContainerWriter writer;
  clp::Picture picture{40, 40, std::vector<uint8_t>(40 * 40 * 3, 0x80)};
  ASSERT_GE(writer.add_raw(picture), 0);
  ASSERT_TRUE(writer.write_file(folder.file("clp/32.clp")));
  const RunResult r = run_headless(folder.path(), kStart);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.lines, std::vector<std::string>{box("clp/32.clp")});
}

}  // namespace
