// The help screen end to end through vorlix-headless: the text at the top
// and scrolled by the held down arrow and the page key, the web button's
// link, and Enter back to the main screen. A picture with the real font
// goes to the build tree for review.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/dialog_e2e_util.h"
#include "tests/app/menus_e2e_util.h"
#include "tests/support/golden.h"

namespace {

using app_test::DataFolder;
using app_test::RunResult;
using menus_e2e::field;
using menus_e2e::state;

std::string open_help() { return menus_e2e::click_frame_button(3) + menus_e2e::wait_open(); }

TEST(HelpEndToEnd, TheTextScrollsByHeldArrowAndPageKeyAndTheWebButtonOpensTheHomePage) {
  const menus_e2e::HelpGeometry g = menus_e2e::help_geometry();
  const std::string down = std::to_string(g.down.middle_x()) + " " + std::to_string(g.down.middle_y());
  DataFolder folder;
  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + open_help() + state("help") + dialog_e2e::settled_shot("help_top") + "down " +
                  down + "\nwait 300\nup " + down + "\nkey 34\n" + dialog_e2e::settled_shot("help_scrolled") +
                  menus_e2e::click(g.web.middle_x(), g.web.middle_y()) + "wait 100\n" + "key Enter\n" +
                  menus_e2e::wait_closed() + state("back"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field(r, "help", "screen"), "help");
  dialog_e2e::expect_shot(folder, "help_top");
  dialog_e2e::expect_shot(folder, "help_scrolled");
  EXPECT_EQ(app_test::line_starting(r, "open-url "), "open-url \"https://vorlix.example/?r=vxl\"");
  EXPECT_EQ(field(r, "back", "screen"), "main");
}

// The help text with the installed font, for a person to look at
// (--review-pictures).
[[maybe_unused]] const bool kHelpReview = golden::add_review("TheHelpTextWithTheRealFont", [] {
  DataFolder folder;
  const RunResult r =
      dialog_e2e::run(folder, dialog_e2e::skip_intro() + open_help() + dialog_e2e::settled_shot("help_top"), {}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  dialog_e2e::keep_for_review(folder, "help_top");
});

}  // namespace
