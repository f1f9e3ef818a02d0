// What the game shows around the board on its host: the border clips of
// the six colours, the edge launch buttons at every launchable position,
// the previews of the sides' next colours, the Count, maxcount and Arcade
// coefficient counters and the misses warnings; and the game object's
// construction, destruction and skin reloading.

#include <cstdio>
#include <string>

#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "engine/window/error_box.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/cubes/cube_sprites.h"
#include "game/host/game_host.h"
#include "plat/system.h"

namespace SpaceVorlix {

namespace {

constexpr int kMissingFileExitCode = 255;
constexpr int kEdgeInset = 12;  // from the inside of the border to the first button
constexpr int kButtonDepth = -10;
constexpr int kPreviewDepth = -100;
constexpr int kPreviewX = 699;  // the single preview's centre
constexpr int kPreviewY = 479;
constexpr int kCrossX = 678;  // the cross of four previews
constexpr int kCrossY = 459;
constexpr int kCoeffX = 676;
constexpr int kCoeffBelowPreviewY = 503;
constexpr int kCoeffBesideCrossY = 467;
constexpr int kCoeffDepth = -10000;
constexpr int kCounterDigits = 2;
constexpr int kCounterY = 410;
constexpr int kCountX = 602;
constexpr int kMaxCountX = 745;
constexpr int kCounterDepth = -100;
constexpr int kCounterSpacing = 1;
constexpr int kCoeffSpacing = -6;
constexpr int kWarningX = 70;
constexpr int kWarningTopY = 45;
constexpr int kWarningAboveBottom = 65;
constexpr int kWarningDepth = -10;
constexpr int kWarningFirstX = 42;
constexpr int kWarningFirstY = 110;
constexpr int kColours = 6;

std::string border_path(const char* pattern, int colour_index, int skin) {
  char path[64];
  std::snprintf(path, sizeof path, pattern, colour_index, skin);
  return path;
}

// Loads one border clip into `clips`; a file that does not load ends the
// program, after the clips of that list are deleted.
OClip* load_border(std::vector<OClip*>& clips, const char* pattern, int colour_index, int skin) {
  const std::string path = border_path(pattern, colour_index, skin);
  auto* clip = new OClipButton;
  clips.push_back(clip);
  if (clip->Load(path)) return clip;
  for (OClip* loaded : clips) delete loaded;
  clips.clear();
  ReportError("Error: file %s not found!", path.c_str());
  plat::exit_process(kMissingFileExitCode);
}

void delete_text(AClipString*& text) {
  delete text;
  text = nullptr;
}

// Top and bottom buttons stand in a row after the vertical border, left and
// right ones in a column below the horizontal border.
void place_edge_button(AMyButton& button, int side, int p) {
  const int w = button.m_Width, h = button.m_Height;
  const int along_x = BoardLeft + BorderW + kEdgeInset + p * w;
  const int along_y = BoardTop + BorderH + kEdgeInset + p * h;
  switch (side) {
    case BoardSide::Up: button.m_X = along_x, button.m_Y = BoardTop; break;
    case BoardSide::Down: button.m_X = along_x, button.m_Y = BoardBottom - h; break;
    case BoardSide::Right: button.m_X = BoardRight - w - 1, button.m_Y = along_y; break;
    case BoardSide::Left: button.m_X = BoardLeft + 1, button.m_Y = along_y; break;
    default: break;
  }
}

}  // namespace

EdgeLaunch EdgeLaunch::Of(int side, int position) {
  switch (side) {
    case BoardSide::Up: return {side, 0, position};
    case BoardSide::Left: return {side, position, 0};
    case BoardSide::Right: return {side, position, GridColumns};
    case BoardSide::Down: return {side, GridRows, position};
    default: return {};
  }
}

int EdgeLaunch::Position() const { return side == BoardSide::Up || side == BoardSide::Down ? col : row; }

AVorlixGame::AVorlixGame(AGameHost* screen) : AVorlixWnd(screen) {
  for (auto* list : {&m_RightButtons, &m_LeftButtons, &m_UpButtons, &m_DownButtons}) list->assign(kEdgeSlots, nullptr);
  BoardSettled = 1;
  delete GameSparkleClip;
  GameSparkleClip = new OClip;
  if (!GameSparkleClip->Load("clp/gst.clp")) {
    ReportError("File expl.clp not found! Please reinstall");
    plat::exit_process(kMissingFileExitCode);
  }
}

// What the game put on the host and does not delete here (edge buttons,
// previews) the host sweeps once the game is gone.
AVorlixGame::~AVorlixGame() {
  // The host sweeps only the buttons it took.
  for (auto* list : {&m_LeftButtons, &m_RightButtons, &m_UpButtons, &m_DownButtons}) {
    for (AMyButton*& slot : *list) {
      if (slot && !slot->m_Screen && slot->IsEmpty()) {
        delete slot;
        slot = nullptr;
      }
    }
  }
  delete m_Board;
  m_Board = nullptr;
  FreeBorderClips();
  delete m_CountCounter;
  delete m_MaxCountCounter;
  delete m_CoeffCounter;
  m_CountCounter = m_MaxCountCounter = m_CoeffCounter = nullptr;
  FreeCubeSprites();
  delete m_SimBoard;
  m_SimBoard = nullptr;
  delete m_SimScreen;
  m_SimScreen = nullptr;
  delete GameSparkleClip;
  GameSparkleClip = nullptr;
  delete_text(m_MissesTop);
  delete_text(m_MissesBottom);
}

void AVorlixGame::CreateBoard() {
  LoadCubeSprites(m_Skins);
  m_Board = new AGameField(m_Screen, m_Kind, m_Level, m_Mode);
  LoadBorderClips();
  for (auto* list : {&m_RightButtons, &m_LeftButtons, &m_UpButtons, &m_DownButtons}) list->assign(kEdgeSlots, nullptr);
  m_Board->TakeNextColours(BoardSide::All);
  m_CountCounter = new AClipNum(m_Screen, LabelFontClip, m_Board->Count, kCounterDigits, kCountX, kCounterY,
                                kCounterSpacing, kCounterDepth);
  m_MaxCountCounter = new AClipNum(m_Screen, LabelFontClip, m_Board->maxcount, kCounterDigits, kMaxCountX, kCounterY,
                                   kCounterSpacing, kCounterDepth);
  if (m_Mode == PlayMode::Arcade)
    m_CoeffCounter = new AClipNum(m_Screen, LabelFontClip, m_Board->m_ScoreCoeff, kCounterDigits, kCoeffX,
                                  kCoeffBesideCrossY, kCoeffSpacing, kCoeffDepth);
  for (AClipString** warning : {&m_MissesTop, &m_MissesBottom}) {
    *warning = new AClipString(LabelFontClip, m_Screen, kWarningFirstX, kWarningFirstY, " ", kWarningDepth, false,
                               GameSparkleClip);
    (*warning)->m_HoverWobble = false;
  }
}

// The sizes that stay are those of the last colour's clips.
void AVorlixGame::LoadBorderClips() {
  for (int i = 0; i < kColours; ++i) {
    const size_t entry = static_cast<size_t>(i);
    const int skin = entry < m_Skins.size() ? m_Skins[entry] : 0;
    BorderH = load_border(m_HBorderClips, "clp/gbh%d_%d.clp", i, skin)->m_Height;
    BorderW = load_border(m_VBorderClips, "clp/gbv%d_%d.clp", i, skin)->m_Width;
  }
}

void AVorlixGame::FreeBorderClips() {
  for (auto* list : {&m_HBorderClips, &m_VBorderClips}) {
    for (OClip* clip : *list) delete clip;
    list->clear();
  }
}

std::vector<AMyButton*>* AVorlixGame::EdgeList(int side) {
  switch (side) {
    case BoardSide::Up: return &m_UpButtons;
    case BoardSide::Down: return &m_DownButtons;
    case BoardSide::Right: return &m_RightButtons;
    case BoardSide::Left: return &m_LeftButtons;
    default: return nullptr;
  }
}

AMyButton* AVorlixGame::EdgeButton(int side, int position) {
  std::vector<AMyButton*>* list = EdgeList(side);
  if (!list || position < 1 || static_cast<size_t>(position) > list->size()) return nullptr;
  return (*list)[static_cast<size_t>(position - 1)];
}

void AVorlixGame::BuildEdgeButtons() {
  if (!m_Board) return;
  for (int side : {BoardSide::Up, BoardSide::Down, BoardSide::Right, BoardSide::Left}) {
    const bool horizontal = side == BoardSide::Up || side == BoardSide::Down;
    for (int p = FirstInner; p <= LastInner; ++p) {
      if (!m_Board->CanLaunch(side, horizontal ? 0 : p, horizontal ? p : 0)) continue;
      AMyButton* button =
          AMyButton::ForColour(horizontal ? m_HBorderClips : m_VBorderClips, m_Board->CurrentColour(side));
      if (!button) continue;
      button->m_Focused = 0;
      button->m_PreciseHit = 1;
      button->m_VX = button->m_VY = 0;
      button->m_Z = kButtonDepth;
      place_edge_button(*button, side, p);
      (*EdgeList(side))[static_cast<size_t>(p - 1)] = button;
      m_Screen->AddControl(button);
    }
  }
  BuildPreviews();
  EdgeButtonsBuilt = 1;
  if (m_Board->FinalCount >= 0) ShowMissesWarning();
}

// One preview of the bottom side's next colour for the kinds whose sides
// change together, a cross of all four for the others.
void AVorlixGame::BuildPreviews() {
  if (m_Board->Rules == GameRules::Unicolor || m_Board->Rules == GameRules::SmartMix) {
    if (OClip* preview = AddPreview(m_Board->m_NextDown)) {
      preview->m_X = kPreviewX - preview->m_Width / 2.0;
      preview->m_Y = kPreviewY - preview->m_Height / 2.0;
    }
    if (m_CoeffCounter) m_CoeffCounter->MoveTo(kCoeffX, kCoeffBelowPreviewY, kCoeffDepth);
    return;
  }
  struct Arm {
    int colour, dx, dy;
  };
  for (const Arm& arm : {Arm{m_Board->m_NextUp, 0, -1}, Arm{m_Board->m_NextLeft, -1, 0},
                         Arm{m_Board->m_NextRight, 1, 0}, Arm{m_Board->m_NextDown, 0, 1}}) {
    if (OClip* preview = AddPreview(arm.colour)) {
      preview->m_X = kCrossX + arm.dx * preview->m_Width;
      preview->m_Y = kCrossY + arm.dy * preview->m_Height;
    }
  }
  if (m_CoeffCounter) m_CoeffCounter->MoveTo(kCoeffX, kCoeffBesideCrossY, kCoeffDepth);
}

// A still copy of the colour's cube on the host; none for a colour without
// a cube sprite.
OClip* AVorlixGame::AddPreview(int colour) {
  if (!is_cube_colour(colour) || static_cast<size_t>(colour) > CubePrototypes.size()) return nullptr;
  auto* preview = new OClip;
  preview->CopyFrom(CubePrototypes[static_cast<size_t>(colour - 1)]);
  preview->m_Z = kPreviewDepth;
  preview->m_Stopped = 1;
  m_PreviewCubes.push_back(preview);
  m_Screen->AddClip(preview);
  return preview;
}

void AVorlixGame::DropEdgeButton(AMyButton*& slot) {
  if (slot->m_Screen == m_Screen) {
    m_Screen->RemoveControl(slot, true);
  } else {
    delete slot;
  }
  slot = nullptr;
}

void AVorlixGame::RemoveEdgeButtons() {
  while (!m_PreviewCubes.empty()) {
    m_Screen->RemoveClip(m_PreviewCubes.back(), true);
    m_PreviewCubes.pop_back();
  }
  for (auto* list : {&m_LeftButtons, &m_RightButtons, &m_UpButtons, &m_DownButtons}) {
    for (auto slot = list->rbegin(); slot != list->rend(); ++slot) {
      if (*slot) DropEdgeButton(*slot);
    }
  }
  EdgeButtonsBuilt = 0;
}

void AVorlixGame::HideMissesWarnings() {
  if (m_MissesTop) m_MissesTop->SetVisible(false);
  if (m_MissesBottom) m_MissesBottom->SetVisible(false);
}

// In Shootout the warnings wait until one colour is left.
void AVorlixGame::ShowMissesWarning() {
  if (!m_Board || !m_MissesTop || !m_MissesBottom) return;
  if (m_Mode == PlayMode::Shootout && m_Board->CountColoursInPlay() > 1) {
    HideMissesWarnings();
    return;
  }
  if (m_Board->FinalCount >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "You have %d misses only!", m_Board->FinalCount);
    m_MissesTop->Build(CaptionFontClip, m_Screen, kWarningX, kWarningTopY, text, kWarningDepth, false);
    m_MissesBottom->Build(CaptionFontClip, m_Screen, kWarningX, m_Screen->m_Height - kWarningAboveBottom, text,
                          kWarningDepth, false);
    m_MissesTop->SetVisible(true);
    m_MissesBottom->SetVisible(true);
  } else {
    HideMissesWarnings();
  }
  m_Screen->SortByZ();
  m_Screen->RedrawAll();
}

// A skin change rebuilds sprites, border clips, board and buttons without
// changing the board's content. While a move is in flight the rebuild
// would lose its cubes, so it waits for the move to settle.
void AVorlixGame::ApplyOptions() {
  if (m_Board) m_Board->VV = m_Speed * 6 + 6;
  if (!m_SkinsChanged) return;
  if (m_MoveInFlight) {
    m_RebuildPending = 1;
    m_RebuildQuiet = QuietApply;
    return;
  }
  m_RebuildPending = 0;
  m_Screen->m_Present = QuietApply;
  RemoveEdgeButtons();
  FreeBorderClips();
  FreeCubeSprites();
  LoadCubeSprites(m_Skins);
  LoadBorderClips();
  if (m_Board) {
    ReplaceBoardForSkins();
    BuildEdgeButtons();
  }
  m_Screen->SortByZ();
  if (QuietApply) return;
  m_Screen->RedrawDirty();
  m_Screen->m_Present = 1;
}

// The board carried over to the new sprites through its keys. A replay
// board stays one.
void AVorlixGame::ReplaceBoardForSkins() {
  OConfig keys;
  m_Board->SaveState(keys);
  const uint8_t replay_board = m_Board->m_ReplayBoard;
  delete m_Board;
  m_Board = new AGameField(m_Screen, m_Kind, m_Level, m_Mode);
  m_Board->m_ReplayBoard = replay_board;
  m_Board->RestoreState(keys);
}

}  // namespace SpaceVorlix
