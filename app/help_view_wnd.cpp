/*
 * Shows the help text in a scrolling viewer, with a Play button near the bottom. The viewer lives
 * as long as the dialog, while the title and the Play string are built anew on each activation.
 * Prepare takes positions from the viewer made in the constructor and frees the frame clip loaded
 * there, so it runs once, after construction. Ticks, mouse and key-down events go to both the
 * AFramedWnd base and the viewer.
 */
#include "app/help_view_wnd.h"

#include "app/dialog_buttons.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/image/text_style.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_check_box.h"
#include "engine/window/error_box.h"
#include "generated/vorlix_keys.h"
#include "plat/system.h"
#include "widgets/file_view.h"

namespace {

constexpr int kMissingFileExitCode = 255;
constexpr const char* kFramePath = "clp/hlp5.clp";
constexpr int kViewerX = -2, kViewerY = 70, kViewerDepth = -5;
// The scroll bar stands right of the frame.
constexpr int kViewerWiderThanFrame = 20;
constexpr int kShadowColour = 0x326FBA;
constexpr int kMarginTop = 15, kMarginLeft = 15, kMarginBottom = 5, kMarginRight = 30;
constexpr int kUnderViewerDepth = -1;
constexpr int kDepth = -10;
constexpr int kHelpBoxRight = 7;
constexpr int kWebButtonBack = 20;
constexpr int kTitleX = 300, kTitleY = 20;
constexpr int kPlayX = 220, kPlayUp = 50, kPlayDepth = -100, kPlayRight = 280;

// Null for a button that was not loaded, instead of reading past the vector's end.
const OClip* dialog_button(size_t i) { return i < DialogButtons.size() ? DialogButtons[i] : nullptr; }

// A clip without a picture is not taken onto the screen and stays ours.
template <class Clip>
Clip* keep_if_taken(Clip* clip, const OEngine* screen) {
  if (clip->m_Screen == screen) return clip;
  delete clip;
  return nullptr;
}

}  // namespace

AHelpViewWnd::AHelpViewWnd(OWindow* window, int x, int y, int width, int height, AClipString* title)
    : AFramedWnd(window, x, y, width, height, title) {
  // Loaded before the viewer is made, because the viewer's width comes from it: a frame 500 wide
  // gives 520.
  m_FrameSource = new OClip;
  if (!m_FrameSource->Load(kFramePath)) {
    ReportError("Error: file %s not found!", kFramePath);
    plat::exit_process(kMissingFileExitCode);
  }
  auto* under_viewer = new OClip;
  under_viewer->Load("clp/hlp6.clp");
  AddClip(under_viewer);
  const TextStyle style = AFileView::HelpStyle();
  m_FileView = new AFileView(this, kViewerX, kViewerY, kViewerDepth, m_FrameSource->m_Width + kViewerWiderThanFrame,
                             dialog_button(2), dialog_button(3), dialog_button(4), dialog_button(5), m_FrameSource,
                             "help.dat", vorlix_keys::kHelp, &style, TextAlign::Justify, true, kShadowColour,
                             kMarginTop, kMarginLeft, kMarginBottom, kMarginRight, true);
  m_FileView->m_ScrollStep = kScrollStep;
  // Only now can it be placed, since its position depends on the viewer. If it was not taken it
  // has been deleted, so it may be touched only inside this branch.
  if (keep_if_taken(under_viewer, this) != nullptr) {
    under_viewer->m_X = m_FileView->m_X + 5;
    under_viewer->m_Y = m_FileView->m_Y + m_FileView->m_Height;
    under_viewer->m_Z = kUnderViewerDepth;
  }
}

AHelpViewWnd::~AHelpViewWnd() {
  // Deleted here, while the screen it was given is still whole; the base destructors run
  // afterwards.
  delete m_FileView;
  m_FileView = nullptr;
  delete m_FrameSource;
  m_FrameSource = nullptr;
}

bool AHelpViewWnd::Prepare() {
  AFramedWnd::Prepare();
  const int under_viewer_y = m_FileView->m_Y + m_FileView->m_Height;
  auto* box = new OClipCheckBox;
  box->Load("clp/hlp0.clp");
  box->m_X = m_FileView->m_X + kHelpBoxRight;
  box->m_Y = under_viewer_y;
  box->m_Z = kDepth;
  box->SetFrame(0, 0);
  // Worked out before keep_if_taken may delete the box. A box at x 5, 120 wide, puts the web
  // button at 105, overlapping it by 20.
  const double web_x = box->m_X + box->m_Width - kWebButtonBack;
  AddControl(box);
  m_HelpBox = keep_if_taken(box, this);
  if (m_HelpBox != nullptr) m_HelpBox->Check();
  auto* web = new OClipButton;
  web->Load("clp/hlp4.clp");
  web->m_X = web_x;
  web->m_Y = under_viewer_y;
  web->m_Z = kDepth;
  web->SetFrame(0, 0);
  AddControl(web);
  m_WebButton = keep_if_taken(web, this);
  delete m_FrameSource;
  // Null keeps the destructor from deleting the clip a second time.
  m_FrameSource = nullptr;
  return true;
}

void AHelpViewWnd::BuildContents() {
  auto* title = new AClipString(TitleFontClip, this, kTitleX, kTitleY, "Help", kDepth, true, SparkleClip);
  title->m_HoverWobble = false;
  SetTitle(title);
  const int y = m_Height - kPlayUp;
  m_PlayString = new AClipString(ButtonFontClip, this, kPlayX, y, "Play!", kDepth, true, SparkleClip);
  AddString(m_PlayString);
  m_OkString = m_PlayString;
  m_PlayString->m_Clickable = true;
  // Measured where it was made, then put in its place.
  const int x = static_cast<int>((m_Width - m_PlayString->m_Width) * 0.5 + kPlayRight);
  // In a dialog 800 wide a 200-wide text goes to x (800 - 200) / 2 + 280 = 580.
  m_PlayString->Build(nullptr, this, x, y, "Play!", kPlayDepth, true);
}

void AHelpViewWnd::OnOk() { Close(DialogResult::Ok); }

void AHelpViewWnd::OnCancel() { Close(DialogResult::Cancel); }

// The game may have left the main screen drawing into its back buffer
// only; the picture under the dialog must reach the window.
void AHelpViewWnd::Tick(int elapsed) {
  AFramedWnd::Tick(elapsed);
  // The viewer runs in every state, even when the base returned early for a fading press.
  m_FileView->Tick(elapsed);
  if (MainScreen != nullptr) MainScreen->m_Present = 1;
}

OClipControl* AHelpViewWnd::OnLButtonDown(int x, int y) {
  OClipControl* control = AFramedWnd::OnLButtonDown(x, y);
  // The control is null when the base refuses input, as it does while closing or during a press.
  m_FileView->OnLButtonDown(control);
  return control;
}

// The box is a decoration: a click never leaves it unchecked.
OClipControl* AHelpViewWnd::OnLButtonUp(int x, int y) {
  OClipControl* control = AFramedWnd::OnLButtonUp(x, y);
  m_FileView->OnLButtonUp();
  if (m_HelpBox != nullptr) m_HelpBox->Check();
  return control;
}

int AHelpViewWnd::OnKeyDown(int key, int shift) {
  // The viewer sees the key first and in every state; the base may then start closing on Enter or
  // Escape.
  m_FileView->OnKeyDown(key, shift);
  return AFramedWnd::OnKeyDown(key, shift);
}

int AHelpViewWnd::OnKeyUp(int key, int shift) {
  m_FileView->OnKeyUp(key, shift);
  return 0;
}

void AHelpViewWnd::OnButtonClick(OClipControl* control) {
  AFramedWnd::OnButtonClick(control);
  m_FileView->OnButtonClick(control);
  // m_WebButton is null when its clip was not taken, so without the null test a null control would
  // match it and open the link.
  if (control != nullptr && control == m_WebButton) ShellOpen(HomeLink);
}
