#pragma once

// In-process pieces for the shell's tests: a headless window with 30 ms
// ticks, a font and a sparkle clip made in memory, a screen that records
// what closes over it, a small dialog, and the window's tick without the
// window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/framed_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "platform/headless/headless.h"
#include "tests/support/test_window.h"

namespace shell_test {

namespace hl = plat::headless;

inline OBitmap* solid(int w, int h, int colour) {
  auto* b = new OBitmap;
  b->Create(w, h, colour);
  return b;
}

// 39 glyphs of 20 x 24, one frame each.
inline OClip* make_font() {
  auto* font = new OClip;
  for (int g = 0; g < 39; ++g) font->AddAnimation()->AddFrame(solid(20, 24, 0x101010 * (g % 15) + 0x0F0F0F));
  font->SetFrame(0, 0);
  return font;
}

inline OClip* make_sparkle() {
  auto* sparkle = new OClip;
  for (int a = 0; a < 4; ++a) sparkle->AddAnimation()->AddFrame(solid(6, 6, 0xFFFF00));
  sparkle->SetFrame(0, 0);
  return sparkle;
}

using test_window::TestWindow;

// The bottom of the stack: hears of every screen that closes over it.
class BottomScreen : public OEngine {
 public:
  using OEngine::OEngine;
  void OnChildClosed(OEngine* child, int result) override { closed.push_back({child, result}); }
  struct Closed {
    OEngine* child;
    int result;
  };
  std::vector<Closed> closed;
};

// A title and the OK and Cancel strings ("OK" at (100, 400), "NO" at
// (400, 400)), or no strings at all.
class TestDialog : public AFramedWnd {
 public:
  TestDialog(OWindow* window, int x, int y, int width, int height) : AFramedWnd(window, x, y, width, height) {}

  void BuildContents() override {
    ++builds;
    if (!with_strings) return;
    auto* title = new AClipString(font, this, 100, 50, "TITLE", -10, true, sparkle);
    title->m_HoverWobble = false;
    SetTitle(title);
    auto* ok = new AClipString(font, this, 100, 400, "OK", -10, true, sparkle);
    ok->m_Clickable = true;
    AddString(ok);
    m_OkString = ok;
    auto* no = new AClipString(font, this, 400, 400, "NO", -10, true, sparkle);
    no->m_Clickable = true;
    AddString(no);
    m_CancelString = no;
  }
  void OnOk() override {
    log.push_back("ok");
    if (close_on_answer) Close(DialogResult::Ok);
  }
  void OnCancel() override {
    log.push_back("cancel");
    if (close_on_answer) Close(DialogResult::Cancel);
  }
  void OnClosed() override { log.push_back("closed"); }

  OClip* font = nullptr;
  OClip* sparkle = nullptr;
  bool with_strings = true;
  bool close_on_answer = true;
  int builds = 0;
  std::vector<std::string> log;
};

// A window and a bottom screen that is current; dialogs made here share the
// fixture's font.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    hl::set_time_limit(600'000);
    CurrentScreen = nullptr;
    PendingScreen = ScreenRequest::None;
    AnimationOn = 0;
    window.SetTickInterval(30);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal));
    window.Show();
    hl::set_cursor(-500, -500);
    bottom = std::make_unique<BottomScreen>(&window, 0, 0, 800, 600);
    bottom->m_DrawMode = EngineDrawMode::Dirty;
    bottom->Activate(&CurrentScreen);
  }

  void TearDown() override {
    CurrentScreen = nullptr;
    PendingScreen = ScreenRequest::None;
    AnimationOn = 1;
  }

  std::unique_ptr<TestDialog> make_dialog(bool with_strings = true) {
    auto dialog = std::make_unique<TestDialog>(&window, 10, 0, 780, 600);
    dialog->font = font.get();
    dialog->sparkle = sparkle.get();
    dialog->with_strings = with_strings;
    dialog->Prepare();
    dialog->m_BackgroundColour = 0;
    return dialog;
  }

  // What the window's tick does with the screens, without the drag, the
  // quit and the music.
  static void tick(int elapsed = 30) {
    if (CurrentScreen) CurrentScreen->Tick(elapsed);
    OpenPendingWhenClear();
  }

  // A click in window coordinates at the middle of a string's first letter.
  static void click_string(const AClipString& s) {
    const int x = s.m_Owner->m_X + s.m_X + 5, y = s.m_Owner->m_Y + s.m_Y + 5;
    CurrentScreen->OnLButtonDown(x, y);
    CurrentScreen->OnLButtonUp(x, y);
  }

  TestWindow window;
  std::unique_ptr<OClip> font{make_font()};
  std::unique_ptr<OClip> sparkle{make_sparkle()};
  std::unique_ptr<BottomScreen> bottom;
};

}  // namespace shell_test
