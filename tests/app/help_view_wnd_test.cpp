// The help screen on the real program: its viewer and decorations, scrolling
// by held arrow (key or button), the box that stays checked, the web button,
// and the place kept between visits; with the optional decorations missing
// it still works.

#include "app/help_view_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framed_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_check_box.h"
#include "engine/window/error_box.h"
#include "platform/headless/headless.h"
#include "tests/app/open_dialog_test_util.h"
#include "widgets/file_view.h"

namespace {

namespace hl = plat::headless;
using open_dialog_test::OpenDialogTest;

// Drives the help screen through the window's own key and mouse handlers and advances it with
// explicit ticks, so each scroll position can be worked out exactly. A test opens the screen with
// open_help() before it touches help() or view(), since both go through the HelpViewWnd global and
// read the live objects. Tests that end in a press or Escape check the result first and then call
// back_to_main().
class HelpTest : public OpenDialogTest {
 protected:
  // The cast is unchecked: it holds only while HelpViewWnd points to an AHelpViewWnd.
  AHelpViewWnd& help() { return *static_cast<AHelpViewWnd*>(HelpViewWnd); }
  AFileView& view() { return *help().m_FileView; }

  void open_help() { open(&ShowHelpWnd, HelpViewWnd); }
};

TEST_F(HelpTest, TheViewerShowsTheHelpTextWithItsDecorationsAround) {
  open_help();
  EXPECT_EQ(view().m_FileName, "help.dat");
  ASSERT_FALSE(view().m_Text->m_Lines.empty());
  EXPECT_EQ((std::vector<int>{view().m_X, view().m_Y, view().m_Z}), (std::vector<int>{-2, 70, -5}));
  EXPECT_TRUE(view().m_PixelScroll);
  EXPECT_EQ(view().m_ScrollStep, 15);
  EXPECT_EQ(help().m_FrameSource, nullptr) << "the viewer keeps its own copy";
  ASSERT_NE(help().m_HelpBox, nullptr);
  ASSERT_NE(help().m_WebButton, nullptr);
  // The viewer's bottom edge; the box and the web button both have their top on it.
  const int under = view().m_Y + view().m_Height;
  EXPECT_EQ((std::vector<double>{help().m_HelpBox->m_X, help().m_HelpBox->m_Y}),
            (std::vector<double>{view().m_X + 7.0, static_cast<double>(under)}));
  EXPECT_EQ((std::vector<double>{help().m_WebButton->m_X, help().m_WebButton->m_Y}),
            (std::vector<double>{help().m_HelpBox->m_X + help().m_HelpBox->m_Width - 20, static_cast<double>(under)}));
  EXPECT_EQ(help().m_HelpBox->m_Checked, 1);
  const AClipString& play = *help().m_PlayString;
  EXPECT_EQ(help().m_OkString, &play);
  // Centres the text in a span 780 wide that starts at 280, dropping any fraction: a width of 81
  // gives 349.5 + 280 = 629.5, so 629.
  EXPECT_EQ(play.m_X, static_cast<int>((780 - play.m_Width) * 0.5 + 280));
  EXPECT_EQ(play.m_Y, 550);
  EXPECT_EQ(play.m_Z, -100);
  EXPECT_EQ(help().m_TitleString->m_Text, "Help");
}

TEST_F(HelpTest, AHeldArrowScrolls15PixelsATickUntilItIsLetGo) {
  open_help();
  // One key-down is sent for all three ticks, so the scrolling comes from the held state and not
  // from repeated key messages.
  window->OnKeyDown(plat::vk::Down, 0);
  std::vector<int> positions;
  for (int i = 0; i < 3; ++i) {
    tick();
    positions.push_back(view().m_ScrollPos);
  }
  window->OnKeyUp(plat::vk::Down, 0);
  // Two more ticks after the release must leave the position at 45.
  tick(2);
  positions.push_back(view().m_ScrollPos);
  EXPECT_EQ(positions, (std::vector<int>{15, 30, 45, 45}));
  // The down button held with the mouse does the same.
  const OClipButton& down = *view().m_DownButton;
  // The button's x is relative to the screen, so the screen's m_X is added to get a window
  // position.
  const int x = help().m_X + static_cast<int>(down.m_X) + down.m_Width / 2;
  const int y = static_cast<int>(down.m_Y) + down.m_Height / 2;
  hl::set_cursor(x, y);
  window->OnLButtonDown(x, y);
  tick(2);
  // Two ticks of 15 on top of the 45 left by the key.
  EXPECT_EQ(view().m_ScrollPos, 75);
  window->OnLButtonUp(x, y);
  tick();
  EXPECT_EQ(view().m_ScrollPos, 75);
}

TEST_F(HelpTest, ArrowKeysScrollEvenWhilePlaysPressFades) {
  open_help();
  int x = 0, y = 0;
  string_point(*help().m_PlayString, x, y);
  click_at(x, y);
  // A pressed string still set shows the fade is running, so the arrow below really acts during
  // it.
  ASSERT_NE(help().m_PressedString, nullptr);
  window->OnKeyDown(plat::vk::Down, 0);
  tick();
  EXPECT_EQ(view().m_ScrollPos, 15);
  window->OnKeyUp(plat::vk::Down, 0);
  back_to_main();
}

TEST_F(HelpTest, TheHelpBoxStaysCheckedAndTheWebButtonOpensTheHomePage) {
  open_help();
  click_control(*help().m_HelpBox);
  EXPECT_EQ(help().m_HelpBox->m_Checked, 1);
  // Checked before the web button is clicked, so the single link found afterwards can only be that
  // button's.
  EXPECT_TRUE(hl::records().opened_urls.empty());
  click_control(*help().m_WebButton);
  EXPECT_EQ(hl::records().opened_urls, (std::vector<std::string>{HomeLink}));
}

TEST_F(HelpTest, PlayClosesWithOkEscapeWithCancelAndThePlaceIsKept) {
  open_help();
  // 200 is no multiple of the 15 pixel step, so arrow steps from the top could not land on it by
  // chance.
  view().ScrollTo(200);
  press(help().m_PlayString);
  EXPECT_EQ(help().m_Result, DialogResult::Ok);
  back_to_main();
  open_help();
  EXPECT_EQ(view().m_ScrollPos, 200);
  window->OnKeyDown(plat::vk::Escape, 0);
  EXPECT_EQ(help().m_Result, DialogResult::Cancel);
  back_to_main();
}

class HelpWithoutDecorationsTest : public HelpTest {
 protected:
  // Without these files the box and the web button are never made and their pointers stay null.
  std::vector<std::string> missing_files() const override { return {"clp/hlp0.clp", "clp/hlp4.clp", "clp/hlp6.clp"}; }
};

TEST_F(HelpWithoutDecorationsTest, TheHelpScreenWorksWithoutItsOptionalPictures) {
  open_help();
  EXPECT_EQ(help().m_HelpBox, nullptr);
  EXPECT_EQ(help().m_WebButton, nullptr);
  window->OnKeyDown(plat::vk::Down, 0);
  tick();
  window->OnKeyUp(plat::vk::Down, 0);
  EXPECT_EQ(view().m_ScrollPos, 15);
  // Clicks where the decorations would be: 10 pixels under the viewer and 23 to the right of the
  // box's usual left edge (30 - 7).
  click_at(help().m_X + view().m_X + 30, view().m_Y + view().m_Height + 10);
  EXPECT_TRUE(hl::records().opened_urls.empty());
  press(help().m_PlayString);
  back_to_main();
}

}  // namespace
