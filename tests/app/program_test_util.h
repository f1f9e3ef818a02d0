#pragma once

// The whole program in-process on the headless backend: the window made as
// the entry makes it, in a fresh folder on the generated data set, with
// dialogs of the test's choosing in the window's dialog table, and the
// window's tick called directly (the virtual clock stays where it is).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_table.h"
#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"
#include "platform/headless/headless.h"
#include "tests/game/host/game_host_fixture.h"
#include "tests/app/app_test_util.h"
#include "tests/app/shell_test_util.h"

namespace program_test {

namespace hl = plat::headless;
using shell_test::TestDialog;

// What a run of the program leaves in program-wide variables, back to the
// values the program starts with.
inline void reset_program_globals() {
  host_test::reset_game_globals();
  QuitRequested = 0;
  PendingScreen = ScreenRequest::None;
  DirectSoundOn = 1;
  CurrentScreen = nullptr;
}

// A test dialog in the program's fonts, made by the window's dialog table.
template <bool WithStrings = true>
AFramedWnd* make_test_dialog(OWindow* window, int x, int y, int width, int height) {
  auto* dialog = new TestDialog(window, x, y, width, height);
  dialog->font = ButtonFontClip;
  dialog->sparkle = SparkleClip;
  dialog->with_strings = WithStrings;
  return dialog;
}

class ProgramTest : public ::testing::Test {
 protected:
  // Files left out of the data set (see app_test::DataFolder).
  virtual std::vector<std::string> missing_files() const { return {}; }

  void SetUp() override {
    hl::reset();
    hl::set_time_limit(600'000);
    reset_program_globals();
    saved_table = DialogTable;
    saved_factory = OptionsDialogFactory;
    SoundPlayer.Unload(SoundId::All);
    folder = std::make_unique<app_test::DataFolder>(missing_files());
    here = std::make_unique<app_test::InFolder>(folder->path());
  }

  void TearDown() override {
    close_window();
    DialogTable = saved_table;
    OptionsDialogFactory = saved_factory;
    reset_program_globals();
    MusicPlayer.Stop();
    SoundPlayer.Unload(SoundId::All);
    SoundPlayer.SetMode(nullptr, SoundMode::PlaySound);
    here.reset();
    folder.reset();
  }

  // The window as the entry makes it: the intro current.
  void create() {
    window = std::make_unique<OMainWindow>();
    window->SetBackgroundColour(0xCCCCFF);
    window->SetNoCaption(true);
    window->SetFixedSize(true);
    window->SetTickInterval(30);
    ASSERT_TRUE(window->Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal));
    window->Show();
  }

  // Created, and the intro closed as a click closes it: the main screen is
  // current and plays; the tick after deletes the intro.
  void start() {
    create();
    if (window == nullptr || IntroWnd == nullptr) return;
    IntroWnd->Close(0);
    tick();
  }

  // The window's tick, as the loop calls it.
  void tick(int count = 1, uint32_t elapsed = 30) {
    for (int i = 0; i < count; ++i) window->OnTick(elapsed);
  }

  // Ticks until the condition holds; the number of ticks it took, or -1.
  int ticks_until(const std::function<bool()>& done, int most = 500) {
    for (int i = 1; i <= most; ++i) {
      tick();
      if (done()) return i;
    }
    return -1;
  }

  // Alt+F4: the window goes the way the program's does, saving everything.
  void close_window() {
    if (window == nullptr) return;
    hl::script().alt_f4();
    window->Run();
    window.reset();
  }

  static AMainWnd& main() { return *MainScreen; }

  // Press and release at a window point, as the window hands them on.
  void click(int x, int y) {
    hl::set_cursor(x, y);
    window->OnMouseMove(x, y);
    window->OnLButtonDown(x, y);
    window->OnLButtonUp(x, y);
  }

  void click_button(const OClipButton* button) {
    click(static_cast<int>(button->m_X) + button->m_Width / 2, static_cast<int>(button->m_Y) + button->m_Height / 2);
  }

  void click_text(const AClipString* text) { click(text->m_X + text->m_Width / 2, text->m_Y + text->m_Height / 2); }

  // Clips on the main screen at the tiles' depth.
  static size_t tiles_on_screen() {
    size_t n = 0;
    for (const OClip* clip : main().m_Clips) n += clip->m_Z == AMainWnd::kTileDepth ? 1 : 0;
    return n;
  }

  std::array<DialogSlot, kDialogCount> saved_table{};
  game_options::Factory saved_factory;
  std::unique_ptr<app_test::DataFolder> folder;
  std::unique_ptr<app_test::InFolder> here;
  std::unique_ptr<OMainWindow> window;
};

}  // namespace program_test
