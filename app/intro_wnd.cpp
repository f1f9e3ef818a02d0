#include "app/intro_wnd.h"

#include "app/main_window.h"
#include "app/main_wnd.h"
#include "engine/clip/clip.h"
#include "engine/window/error_box.h"
#include "engine/window/window.h"
#include "plat/clock.h"
#include "plat/rand.h"
#include "plat/system.h"

namespace {

constexpr int kPictureMissingExitCode = 255;

}  // namespace

AIntroWnd::AIntroWnd(OWindow* window, int x, int y, int width, int height) : OEngine(window, x, y, width, height) {
  m_Elapsed = 0;
  m_Picture = new OClip;
  if (!m_Picture->Load("clp/i1.clp")) {
    ReportError("File i1.clp not found!!!");
    plat::exit_process(kPictureMissingExitCode);
  }
  m_Picture->SetColourKey(kPictureKey);
  AddClip(m_Picture);
  AddVersionLine();
}

AIntroWnd::~AIntroWnd() = default;

// The version line is a mark-up text sprite under the picture: a 9-point
// yellow "arial" with a black shadow, "Version 3.1", at (13, 364), depth
// -1000, the screen's width less 33 wide and 50 high. It joins the screen
// here, after the picture, once the mark-up text renderer is part of the
// program; until then the splash shows the picture alone.
void AIntroWnd::AddVersionLine() {}

void AIntroWnd::Activate(OEngine** slot) {
  m_Elapsed = 0;
  OEngine::Activate(slot);
}

void AIntroWnd::Tick(int elapsed) {
  m_Elapsed += static_cast<unsigned>(elapsed);
  if (m_Elapsed > kShowMs) {
    Close(0);
    m_Elapsed = 0;
    return;
  }
  OEngine::Tick(elapsed);
}

OClipControl* AIntroWnd::OnLButtonUp(int /*x*/, int /*y*/) {
  Close(0);
  return nullptr;
}

int AIntroWnd::OnKeyDown(int key, int shift) {
  Close(0);
  return OEngine::OnKeyDown(key, shift);
}

void AIntroWnd::Close(int result) {
  CurrentScreen = nullptr;
  OEngine::Close(result);
  plat::crt_srand(plat::time_ms());
  if (MainScreen == nullptr) return;
  if (m_Window != nullptr) {
    int screen_width = 0, screen_height = 0;
    m_Window->GetScreenSize(screen_width, screen_height);
    m_Window->MoveTo((screen_width - MainScreen->m_Width) / 2, (screen_height - MainScreen->m_Height) / 2,
                     MainScreen->m_Width, MainScreen->m_Height);
  }
  MainScreen->Activate(&CurrentScreen);
}
