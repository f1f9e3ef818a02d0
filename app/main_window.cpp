/*
 * Runs the program from its entry to its end: WinMain sets up the global window and runs it,
 * creation makes the screens and loads the clips they share, and destruction deletes them. Input,
 * painting and ticks go to the screen in CurrentScreen, which may be null, so the handlers test it
 * first. The screen pointers defined here own their screens until OnDestroy or, for the intro,
 * OnTick deletes them. Creation depends on its order: the shared clips come before
 * MainScreen->Init, and the dialogs before the main screen is told of the menu.
 */
#include "app/main_window.h"

#include <cstdio>
#include <string>

#include "app/dialog_buttons.h"
#include "app/dialog_table.h"
#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/audio/players.h"
#include "engine/clip/clip.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/screen/engine.h"
#include "engine/window/error_box.h"
#include "plat/system.h"
#include "plat/window.h"

OMainWindow MainWindow;

AMainWnd* MainScreen = nullptr;
AIntroWnd* IntroWnd = nullptr;
AFramedWnd* RestartWnd = nullptr;
AFramedWnd* MenuWnd = nullptr;
AFramedWnd* GameOverWnd = nullptr;
AFramedWnd* Top10Wnd = nullptr;
AFramedWnd* HelpViewWnd = nullptr;
AFramedWnd* ClearTop10Wnd = nullptr;
AFramedWnd* ExitWnd = nullptr;
AFramedWnd* PickGameWnd = nullptr;
OClip* TileClip = nullptr;
uint8_t QuitRequested = 0;
uint8_t DirectSoundOn = 1;

namespace {

// The exit code both when LoadTileClip ends the process itself and when WinMain returns after a
// failed creation.
constexpr int kStartFailedExitCode = 255;
constexpr int kMainWidth = 800, kMainHeight = 600;
constexpr int kIntroSize = 600;
constexpr int kIntroWindowSize = 400;
constexpr int kIntroBackground = 0x131F3B;
constexpr int kDialogX = 10, kDialogY = 0, kDialogWidth = 780, kDialogHeight = 600;
constexpr int kInterfaceSounds = 3;

// Takes the pointer by reference, so the global itself becomes null and later null tests hold. A
// pointer that is already null does no harm.
template <class T>
void delete_and_clear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

// --- creation -----------------------------------------------------------------------

bool OMainWindow::OnCreate() {
  m_Dragging = 0;
  MainScreen = new AMainWnd(this, 0, 0, kMainWidth, kMainHeight);
  SetCloseConfirmed(true);
  MainScreen->m_BackgroundColour = 0;
  MainScreen->m_DrawMode = EngineDrawMode::Dirty;

  IntroWnd = new AIntroWnd(this, 0, 0, kIntroSize, kIntroSize);
  IntroWnd->m_BackgroundColour = kIntroBackground;
  IntroWnd->Start();
  // A square in the middle of the desktop, showing the intro's top-left.
  int screen_width = 0, screen_height = 0;
  GetScreenSize(screen_width, screen_height);
  // On a 1920 x 1080 desktop this puts the corner at (760, 340).
  MoveTo((screen_width - kIntroWindowSize) / 2, (screen_height - kIntroWindowSize) / 2, kIntroWindowSize,
         kIntroWindowSize);
  CurrentScreen = nullptr;
  IntroWnd->m_DrawMode = EngineDrawMode::Dirty;
  IntroWnd->Activate(&CurrentScreen);

  LoadDialogButtons();
  if (!LoadGlobalClips()) return false;
  LoadTileClip();
  // Waits for LoadGlobalClips because the main screen builds its texts from the button font, the
  // label font and the sparkles.
  MainScreen->Init();
  GameOptionsWnd = nullptr;
  BuildDialogs();
  // A Shootout game shows its misses again when the menu closes over it.
  MainScreen->m_MenuWnd = MenuWnd;
  for (int i = 0; i < kInterfaceSounds; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "wav/i%d.wav", i);
    // The number in the file name is also the offset from Click: i0.wav is Click itself, i2.wav is
    // Click + 2.
    SoundPlayer.Load(SoundId::Click + i, path);
  }
  PendingScreen = ScreenRequest::None;
  return true;
}

// The fonts and the sparkles, in this order; the first that cannot be
// loaded is named and ends the start.
bool OMainWindow::LoadGlobalClips() {
  struct GlobalClip {
    OClip** clip;
    const char* path;
  };
  const GlobalClip clips[] = {
      {&ButtonFontClip, "clp/alph.clp"},  {&LabelFontClip, "clp/alph2.clp"}, {&TitleFontClip, "clp/alph3.clp"},
      {&CaptionFontClip, "clp/alph4.clp"}, {&SparkleClip, "clp/gst.clp"},
  };
  for (const GlobalClip& entry : clips) {
    *entry.clip = new OClip;
    // The global is set before the load, so after a failure it points at a clip without its file,
    // not at null.
    if (!(*entry.clip)->Load(entry.path)) {
      ReportError("Error: file %s not found!", entry.path);
      return false;
    }
  }
  return true;
}

void OMainWindow::LoadTileClip() {
  TileClip = new OClip;
  if (!TileClip->Load("clp/lc.clp")) {
    ReportError("Error: file clp/lc.clp not found!");
    delete_and_clear(TileClip);
    plat::exit_process(kStartFailedExitCode);
  }
  // Each tile keeps the frame it is given.
  TileClip->m_Stopped = 1;
}

void OMainWindow::BuildDialogs() {
  for (const DialogSlot& slot : DialogTable) {
    if (slot.make == nullptr) continue;
    AFramedWnd* dialog = slot.make(this, kDialogX, kDialogY, kDialogWidth, kDialogHeight);
    *slot.screen = dialog;
    // The dialog's global is already set here, so code run by Prepare can find the dialog through
    // it.
    dialog->Prepare();
    dialog->m_BackgroundColour = 0;
    dialog->m_DrawMode = EngineDrawMode::Dirty;
  }
}

// The main screen goes first, while every dialog it may still read exists.
// No screen is current any more: a message that still comes finds none.
void OMainWindow::OnDestroy() {
  CurrentScreen = nullptr;
  delete_and_clear(MainScreen);
  delete_and_clear(GameOverWnd);
  delete_and_clear(HelpViewWnd);
  delete_and_clear(ExitWnd);
  delete_and_clear(RestartWnd);
  delete_and_clear(ClearTop10Wnd);
  delete_and_clear(Top10Wnd);
  delete_and_clear(IntroWnd);
  delete_and_clear(GameOptionsWnd);
  delete_and_clear(MenuWnd);
  delete_and_clear(PickGameWnd);
  // The fonts and sparkles outlive the screens because texts, such as the main screen's, are made
  // with pointers to them.
  delete_and_clear(ButtonFontClip);
  delete_and_clear(LabelFontClip);
  delete_and_clear(TitleFontClip);
  delete_and_clear(CaptionFontClip);
  delete_and_clear(TileClip);
  delete_and_clear(SparkleClip);
  FreeDialogButtons();
}

// --- the tick -----------------------------------------------------------------------

void OMainWindow::OnTick(uint32_t elapsed) {
  // The intro is deleted here and not in its own Close, which runs inside its Tick and input
  // methods; its OnKeyDown still uses the object after Close returns.
  if (IntroWnd != nullptr && CurrentScreen != IntroWnd) delete_and_clear(IntroWnd);
  // A release the window never heard of (outside it, or quicker than a
  // tick) still ends the drag.
  if (m_Dragging && !IsLeftButtonDown()) m_Dragging = 0;
  if (m_Dragging) {
    // Only the window moves: no screen ticks, no quit, no music, no
    // screen opens.
    FollowDrag();
    return;
  }
  if (CurrentScreen != nullptr) CurrentScreen->Tick(static_cast<int>(elapsed));
  // Tested after the screen's tick, so a quit asked for during that tick closes the window at
  // once, before music or a pending screen can start.
  if (QuitRequested) {
    Close();
    return;
  }
  if (IsForeground()) {
    // MusicOn only guards the start; clearing it does not silence a track that is playing. After a
    // spell in the background a random track starts, since the old one was stopped.
    if (!MusicPlayer.m_Playing && MusicOn) MusicPlayer.Play(MusicTrackId::Random);
  } else {
    MusicPlayer.Stop();
  }
  OpenPendingWhenClear();
}

// Moves the window by the cursor's distance from the grab point. With the window saved at (100,
// 80), a grab at (200, 3) and the cursor at (230, 10), it goes to (130, 87); the size stays the
// same.
void OMainWindow::FollowDrag() {
  int cursor_x = 0, cursor_y = 0;
  GetMousePosition(cursor_x, cursor_y);
  int saved_x = 0, saved_y = 0;
  GetSavedPosition(saved_x, saved_y);
  MoveTo(saved_x + cursor_x - m_GrabX, saved_y + cursor_y - m_GrabY, ClientWidth(), ClientHeight());
}

void OMainWindow::OnPaint() {
  if (CurrentScreen == nullptr) return;
  CurrentScreen->RedrawUnderlying();
  CurrentScreen->RedrawAll();
}

// --- input -----------------------------------------------------------------------------

void OMainWindow::OnMouseMove(int x, int y) {
  if (CurrentScreen != nullptr) CurrentScreen->OnMouseMove(x, y);
}

void OMainWindow::OnLButtonDown(int x, int y) {
  if (CurrentScreen == nullptr) return;
  const bool on_main = MainScreen != nullptr && CurrentScreen == MainScreen;
  // On the main screen y = 4 starts a drag and y = 5 does not; elsewhere the last such row is 14.
  // The press still reaches the screen, so a control in the strip gets it too.
  if (y < (on_main ? kMainDragStrip : kDialogDragStrip)) {
    m_GrabX = x;
    m_GrabY = y;
    m_Dragging = 1;
  }
  CurrentScreen->OnLButtonDown(x, y);
}

void OMainWindow::OnLButtonUp(int x, int y) {
  m_Dragging = 0;
  if (CurrentScreen != nullptr) CurrentScreen->OnLButtonUp(x, y);
}

void OMainWindow::OnRButtonDown(int x, int y) {
  if (CurrentScreen != nullptr) CurrentScreen->OnRButtonDown(x, y);
}

void OMainWindow::OnRButtonUp(int x, int y) {
  if (CurrentScreen != nullptr) CurrentScreen->OnRButtonUp(x, y);
}

// The main screen applies m_WindowMode whenever it is activated and writes it to the settings at
// exit, so a switch not recorded there would be undone on the next return to that screen.
void OMainWindow::ToggleFullScreen() {
  if (IsFullScreen()) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
  // A refused switch leaves the setting as the window really is.
  if (MainScreen != nullptr) MainScreen->m_WindowMode = IsFullScreen() ? 1 : 0;
}

void OMainWindow::OnKeyDown(int key, int shift) {
  if (key == plat::vk::F3) {
    // Then on, like any other key.
    MusicPlayer.Stop();
    Restore(false);
  }
  // During the intro F4 falls through to the screen and closes it like another key.
  if (key == plat::vk::F4 && (IntroWnd == nullptr || CurrentScreen != IntroWnd)) {
    ToggleFullScreen();
    return;
  }
  if (key == plat::vk::F1) {
    // Cleared before the stop, or the next foreground tick would start a new track. F3 leaves
    // MusicOn alone, so its silence lasts only until such a tick.
    MusicOn = 0;
    MusicPlayer.Stop();
    return;
  }
  if (CurrentScreen != nullptr) CurrentScreen->OnKeyDown(key, shift);
}

void OMainWindow::OnKeyUp(int key, int shift) {
  if (CurrentScreen != nullptr) CurrentScreen->OnKeyUp(key, shift);
}

void OMainWindow::OnChar(int ch, int shift) {
  if (CurrentScreen != nullptr) CurrentScreen->OnChar(ch, shift);
}

// --- entry ---------------------------------------------------------------------------

int WinMain(int show_command) {
  MainWindow.SetBackgroundColour(0xCCCCFF);
  MainWindow.SetNoCaption(true);
  MainWindow.SetFixedSize(true);
  MainWindow.SetTickInterval(30);
  // A start that fails is no normal quit: whoever started the program
  // hears of it.
  if (!MainWindow.Create("Vorlix", "OMainWindow", kMainWidth, kMainHeight, show_command)) {
    return kStartFailedExitCode;
  }
  MainWindow.Show();
  return MainWindow.Run();
}
