#include "app/pick_game_wnd.h"

#include <array>
#include <vector>

#include "app/dialog_buttons.h"
#include "app/main_window.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"
#include "plat/rand.h"
#include "widgets/radio_group.h"

namespace pick_game {

Decision decide(bool has_game, bool changed, int score, bool autosave) {
  Decision d;
  d.request_new_game = changed || !has_game;
  d.ask_restart = has_game && changed && score != 0 && !autosave;
  return d;
}

}  // namespace pick_game

namespace {

constexpr int kDepth = -10;
constexpr int kChoices = 4;
constexpr int kKindBoxX = 90;
constexpr int kModeBoxX = 475;
constexpr int kFirstBoxY = 190;
constexpr int kBoxSpacing = 60;
// A label stands right of its box and a little lower.
constexpr int kLabelRight = 40;
constexpr int kLabelDown = 5;
constexpr int kTitleX = 200, kTitleY = 15;
constexpr int kPlayX = 550, kDemoX = 70, kButtonsUp = 80;
// "GameKind" -1: every activation preselects a kind at random.
constexpr int kRandomKind = -1;

constexpr const char* kKindNames[kChoices] = {"Unicolor", "quadcolor", "smart mix", "advanced mix"};
constexpr const char* kModeNames[kChoices] = {"Strategy", "Arcade", "Sniper", "Shootout"};
constexpr std::array<int, kChoices> kKindWidths = {250, 250, 250, 300};
constexpr std::array<int, kChoices> kModeWidths = {250, 250, 250, 250};

const OClipButton* box_source() { return DialogButtons.size() > 1 ? DialogButtons[1] : nullptr; }

// Four boxes standing one under the other from (x, kFirstBoxY), taking the
// places of their source copies, which go once the group has its own.
ARadioGroup* make_group(OEngine* owner, int x, const std::array<int, kChoices>& widths) {
  std::vector<OClip*> sources;
  for (int i = 0; i < kChoices; ++i) {
    auto* source = new OClip;
    source->CopyFrom(box_source());
    source->m_X = x;
    source->m_Y = kFirstBoxY + kBoxSpacing * i;
    source->m_Z = kDepth;
    sources.push_back(source);
  }
  auto* group = new ARadioGroup(owner, sources, 0, 0, 0, 0, widths, false);
  for (OClip* source : sources) delete source;
  return group;
}

}  // namespace

APickGameWnd::APickGameWnd(OWindow* window, int x, int y, int width, int height)
    : AFramedWnd(window, x, y, width, height) {}

APickGameWnd::~APickGameWnd() {
  delete m_KindGroup;
  m_KindGroup = nullptr;
  delete m_ModeGroup;
  m_ModeGroup = nullptr;
}

bool APickGameWnd::Prepare() {
  AFramedWnd::Prepare();
  m_KindGroup = make_group(this, kKindBoxX, kKindWidths);
  m_ModeGroup = make_group(this, kModeBoxX, kModeWidths);
  return true;
}

void APickGameWnd::BuildContents() {
  auto* title = new AClipString(TitleFontClip, this, kTitleX, kTitleY, "Pick game", kDepth, false, SparkleClip);
  title->m_HoverWobble = false;
  SetTitle(title);
  m_PlayString =
      new AClipString(ButtonFontClip, this, kPlayX, m_Height - kButtonsUp, "Play", kDepth, true, SparkleClip);
  m_PlayString->m_Clickable = true;
  AddString(m_PlayString);
  m_OkString = m_PlayString;
  m_DemoString =
      new AClipString(ButtonFontClip, this, kDemoX, m_Height - kButtonsUp, "Demo", kDepth, true, SparkleClip);
  m_DemoString->m_Clickable = true;
  AddString(m_DemoString);
  BuildLabels(kKindNames, kKindBoxX);
  BuildLabels(kModeNames, kModeBoxX);
}

// Each label wobbles while the pointer is over its box or over the label
// itself: its rectangle starts at the box and is as tall as the box.
void APickGameWnd::BuildLabels(const char* const (&names)[4], int box_x) {
  const int box_height = box_source() != nullptr ? box_source()->m_Height : 0;
  for (int i = 0; i < kChoices; ++i) {
    const int box_y = kFirstBoxY + kBoxSpacing * i;
    auto* label = new AClipString(LabelFontClip, this, box_x + kLabelRight, box_y + kLabelDown, names[i], kDepth, true,
                                  SparkleClip);
    label->m_X = box_x;
    label->m_Height = box_height;
    AddString(label);
  }
}

// The running game's kind, or the stored one when there is no game; a
// stored -1 asks for a random kind each time.
void APickGameWnd::Activate(OEngine** slot) {
  const AMainWnd* main = MainScreen;
  if (main != nullptr) {
    m_CurrentKind = main->m_Game != nullptr ? main->m_Game->m_Kind : main->m_GameKind;
    if (m_ModeGroup) m_ModeGroup->Select(main->m_GameMode);
    if (main->m_GameKind == kRandomKind) m_CurrentKind = plat::random_below(kChoices);
  }
  if (m_KindGroup) m_KindGroup->Select(m_CurrentKind);
  AFramedWnd::Activate(slot);
}

OClipControl* APickGameWnd::OnLButtonUp(int x, int y) {
  OClipControl* control = AFramedWnd::OnLButtonUp(x, y);
  if (m_KindGroup) m_KindGroup->OnClick(control);
  if (m_ModeGroup) m_ModeGroup->OnClick(control);
  return control;
}

void APickGameWnd::OnOk() { PlayOrAsk(); }

// The selections stay for the main screen, which takes them only when no
// game exists or a new game was asked for already.
void APickGameWnd::OnCancel() { Close(DialogResult::Ok); }

void APickGameWnd::OnStringClicked(AClipString* s) {
  AFramedWnd::OnStringClicked(s);
  if (s != m_DemoString || s == nullptr) return;
  if (MainScreen != nullptr) MainScreen->m_DemoRequested = 1;
  PlayOrAsk();
}

void APickGameWnd::PlayOrAsk() {
  const AMainWnd* main = MainScreen;
  const AGameWnd* game = main != nullptr ? main->m_Game : nullptr;
  const int mode = main != nullptr ? main->m_GameMode : 0;
  const bool changed = SelectedKind() != m_CurrentKind || SelectedMode() != mode;
  const pick_game::Decision d = pick_game::decide(game != nullptr, changed, game != nullptr ? game->m_Score : 0,
                                                  main != nullptr && main->m_GlobalAutosave != 0);
  if (d.request_new_game) NewGameRequested = 1;
  if (d.ask_restart) {
    ShowRestartWnd();
  } else {
    Close(DialogResult::Ok);
  }
}

void APickGameWnd::SelectPreselected() {
  if (m_KindGroup) m_KindGroup->Select(m_CurrentKind);
  if (m_ModeGroup && MainScreen != nullptr) m_ModeGroup->Select(MainScreen->m_GameMode);
}

// Yes: the dialog has already made way, so it ends at once. No: back to the
// preselected choice, and a demo asked for with the refused choice is not
// left waiting for the main screen.
void APickGameWnd::OnChildClosed(OEngine* child, int result) {
  if (child == nullptr || child != RestartWnd) {
    AFramedWnd::OnChildClosed(child, result);
    return;
  }
  if (result == DialogResult::Ok) {
    FinishClose(DialogResult::Ok);
    return;
  }
  SelectPreselected();
  if (MainScreen != nullptr) MainScreen->m_DemoRequested = 0;
  AFramedWnd::OnChildClosed(child, result);
}

int APickGameWnd::SelectedKind() const { return m_KindGroup != nullptr ? m_KindGroup->m_Selected : -1; }

int APickGameWnd::SelectedMode() const { return m_ModeGroup != nullptr ? m_ModeGroup->m_Selected : -1; }
