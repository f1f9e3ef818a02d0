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
using menus_e2e::clip_size;
using menus_e2e::field;
using menus_e2e::state;

// The viewer at (-2, 70): as wide as its frame plus 20, its scroll bar's
// track between the arrows at its right edge; the help box and the web
// button below it.
struct HelpGeometry {
  int down_x = 0, down_y = 0;  // the middle of the down arrow
  int web_x = 0, web_y = 0;    // the middle of the web button
};

HelpGeometry help_geometry() {
  int frame_w = 0, frame_h = 0, up_w = 0, up_h = 0, down_w = 0, down_h = 0, track_w = 0, track_h = 0;
  int box_w = 0, box_h = 0, web_w = 0, web_h = 0;
  clip_size("hlp5.clp", frame_w, frame_h);
  clip_size("bt2.clp", up_w, up_h);
  clip_size("bt3.clp", down_w, down_h);
  clip_size("bt5.clp", track_w, track_h);
  clip_size("hlp0.clp", box_w, box_h);
  clip_size("hlp4.clp", web_w, web_h);
  const int x = -2, y = 70, width = frame_w + 20;
  const int track_x = x + width - track_w - 1;
  HelpGeometry g;
  g.down_x = dialog_e2e::at_x(track_x + (track_w - down_w) / 2 + down_w / 2);
  g.down_y = dialog_e2e::at_y(y + up_h + track_h + down_h / 2);
  const int under = y + up_h + track_h + down_h;
  g.web_x = dialog_e2e::at_x(x + 7 + box_w - 20 + web_w / 2);
  g.web_y = dialog_e2e::at_y(under + web_h / 2);
  return g;
}

std::string open_help() { return menus_e2e::click_frame_button(3) + menus_e2e::wait_open(); }

TEST(HelpEndToEnd, TheTextScrollsByHeldArrowAndPageKeyAndTheWebButtonOpensTheHomePage) {
  const HelpGeometry g = help_geometry();
  const std::string down = std::to_string(g.down_x) + " " + std::to_string(g.down_y);
  DataFolder folder;
  const RunResult r = dialog_e2e::run(
      folder, dialog_e2e::skip_intro() + open_help() + state("help") + dialog_e2e::settled_shot("help_top") + "down " +
                  down + "\nwait 300\nup " + down + "\nkey 34\n" + dialog_e2e::settled_shot("help_scrolled") +
                  menus_e2e::click(g.web_x, g.web_y) + "wait 100\n" + "key Enter\n" + menus_e2e::wait_closed() +
                  state("back"));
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
