#include "app/screen_request.h"

#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"

uint8_t PendingScreen = ScreenRequest::None;

namespace {

// Every pixel of a 780 x 600 dialog keeps its place whether the window is
// the usual 800 x 600 or not.
void centre(OEngine& target) {
  int width = 800, height = 600;
  if (target.m_Window != nullptr && target.m_Window->ClientWidth() != 800) {
    width = target.m_Window->ClientWidth();
    height = target.m_Window->ClientHeight();
  }
  target.SetBounds((width - target.m_Width) / 2, (height - target.m_Height) / 2, target.m_Width, target.m_Height);
}

void make_way() {
  if (CurrentScreen == nullptr) return;
  if (MainScreen != nullptr && CurrentScreen == MainScreen) {
    MainScreen->BeginCover();
  } else if (auto* dialog = dynamic_cast<AFramedWnd*>(CurrentScreen)) {
    dialog->Leave();
  }
}

// A screen that does not exist cannot be asked for: nothing is left
// pending and nothing covers itself for a screen that never comes.
void request(uint8_t code) {
  OEngine* target = ScreenForRequest(code);
  if (target == nullptr) return;
  centre(*target);
  PendingScreen = code;
  make_way();
}

// The way is clear: the requested screen opens over the current one. A code
// that names no screen is dropped, and the screen that made way for it
// comes back as if a screen had closed over it.
void open_or_come_back(OEngine& current) {
  const uint8_t code = PendingScreen;
  if (ScreenForRequest(code) != nullptr) {
    OpenPendingScreen(code);
    PendingScreen = ScreenRequest::None;
    return;
  }
  PendingScreen = ScreenRequest::None;
  if (&current == MainScreen) {
    if (MainScreen->m_State != MainScreenState::Idle) {
      MainScreen->m_State = MainScreenState::Uncovering;
      MainScreen->SortByZ();
    }
  } else if (auto* dialog = dynamic_cast<AFramedWnd*>(&current)) {
    dialog->Rebuild();
  }
}

}  // namespace

OEngine* ScreenForRequest(int code) {
  switch (code) {
    case ScreenRequest::Help: return HelpViewWnd;
    case ScreenRequest::Restart: return RestartWnd;
    case ScreenRequest::Menu: return MenuWnd;
    case ScreenRequest::GameOver: return GameOverWnd;
    case ScreenRequest::Top10: return Top10Wnd;
    case ScreenRequest::ClearTop10: return ClearTop10Wnd;
    case ScreenRequest::Exit: return ExitWnd;
    case ScreenRequest::Options: return GameOptionsWnd;
    case ScreenRequest::PickGame: return PickGameWnd;
    default: return nullptr;
  }
}

void ShowHelpWnd() { request(ScreenRequest::Help); }
void ShowRestartWnd() { request(ScreenRequest::Restart); }
void ShowMenuWnd() { request(ScreenRequest::Menu); }
void ShowGameOverWnd() { request(ScreenRequest::GameOver); }
void ShowTop10Wnd() { request(ScreenRequest::Top10); }
void ShowClearTop10Wnd() { request(ScreenRequest::ClearTop10); }
void ShowExitWnd() { request(ScreenRequest::Exit); }
void ShowOptionsWnd() { request(ScreenRequest::Options); }
void ShowPickGameWnd() { request(ScreenRequest::PickGame); }

void OpenPendingScreen(int code) {
  if (OEngine* target = ScreenForRequest(code)) target->Activate(&CurrentScreen);
}

void OpenPendingWhenClear() {
  if (PendingScreen == ScreenRequest::None || CurrentScreen == nullptr || CurrentScreen == IntroWnd) return;
  if (MainScreen != nullptr && CurrentScreen == MainScreen) {
    if (MainScreen->m_State == MainScreenState::Covered || MainScreen->m_State == MainScreenState::Idle) {
      open_or_come_back(*MainScreen);
    }
    return;
  }
  auto* dialog = dynamic_cast<AFramedWnd*>(CurrentScreen);
  if (dialog == nullptr) return;
  if (dialog->m_State == FramedState::Open) {
    dialog->Leave();
  } else if (dialog->m_State == FramedState::Left) {
    open_or_come_back(*dialog);
  }
}
