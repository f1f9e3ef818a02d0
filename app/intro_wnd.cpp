#include "app/intro_wnd.h"

#include "app/main_window.h"
#include "app/main_wnd.h"
#include "engine/clip/clip.h"
#include "engine/image/text_style.h"
#include "engine/window/error_box.h"
#include "engine/window/window.h"
#include "plat/clock.h"
#include "plat/rand.h"
#include "plat/system.h"
#include "widgets/scroll_text.h"

namespace {

constexpr int kPictureMissingExitCode = 255;
constexpr int kVersionColour = 0xEDED08;
constexpr int kVersionBackground = 0xE5C60F;
constexpr int kVersionPoints = 9;
constexpr int kVersionRightMargin = 33;
constexpr int kVersionHeight = 50;
constexpr int kVersionX = 13;
constexpr int kVersionY = 364;
constexpr double kVersionDepth = -1000;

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
  // A picture of no frame has nothing to draw and is not taken by the
  // screen, which would have deleted it with the rest.
  if (m_Picture->m_Screen != this) {
    delete m_Picture;
    m_Picture = nullptr;
  }
  AddVersionLine();
}

AIntroWnd::~AIntroWnd() = default;

// The version line: a mark-up text sprite under the picture, in a small
// yellow "arial" with a black shadow.
void AIntroWnd::AddVersionLine() {
  TextStyle style;
  style.m_TextColour = kVersionColour;
  style.m_BackColour = kVersionBackground;
  style.m_Flags = 0;
  style.m_CharSet = 1;
  style.m_PointSize = kVersionPoints;
  text_style::set_face_name(style, "arial");
  auto* text =
      new AScrollText(&style, 0, 0, m_Width - kVersionRightMargin, kVersionHeight, "", TextAlign::Left, false, 0);
  // Set after the text is made, so that the words parsed below get the
  // shadow.
  text->m_Shadow = true;
  text->ClearAll();
  text->m_X = kVersionX;
  text->m_Y = kVersionY;
  text->m_Z = kVersionDepth;
  text->ParseMarkup("Version 3.1 \n", TextAlign::Left, false);
  text->RenderLines(0, false);
  AddClip(text);
  ShowClip(text, true);
}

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
  // The slow part of the hand-over (loading the game) runs while the
  // window still shows the intro whole; the window grows right before the
  // main screen draws its first frame into it.
  MainScreen->StartFirstGame();
  if (m_Window != nullptr) {
    int screen_width = 0, screen_height = 0;
    m_Window->GetScreenSize(screen_width, screen_height);
    m_Window->MoveTo((screen_width - MainScreen->m_Width) / 2, (screen_height - MainScreen->m_Height) / 2,
                     MainScreen->m_Width, MainScreen->m_Height);
  }
  MainScreen->Activate(&CurrentScreen);
}
