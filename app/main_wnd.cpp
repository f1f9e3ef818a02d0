#include "app/main_wnd.h"

#include "app/dialog_buttons.h"
#include "engine/audio/players.h"
#include "engine/window/window.h"

AMainWnd::AMainWnd(OWindow* window, int x, int y, int width, int height) : OEngine(window, x, y, width, height) {}

AMainWnd::~AMainWnd() { MusicPlayer.Stop(); }

void AMainWnd::Init() { ScanMusicFolder(); }

void AMainWnd::Activate(OEngine** slot) {
  OEngine::Activate(slot);
  m_State = MainScreenState::Playing;
  if (m_Window == nullptr) return;
  if (m_WindowMode) {
    m_Window->EnterFullScreen();
  } else {
    m_Window->LeaveFullScreen();
  }
}

void AMainWnd::Tick(int elapsed) {
  if (m_State == MainScreenState::Covering) {
    m_State = MainScreenState::Covered;
  } else if (m_State == MainScreenState::Uncovering) {
    m_State = MainScreenState::Playing;
  }
  OEngine::Tick(elapsed);
}

void AMainWnd::OnChildClosed(OEngine* /*child*/, int /*result*/) {
  if (m_State != MainScreenState::Idle) m_State = MainScreenState::Uncovering;
  SortByZ();
}

void AMainWnd::BeginCover() { m_State = MainScreenState::Covering; }
