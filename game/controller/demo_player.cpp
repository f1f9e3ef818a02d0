// The demo plays by itself on a fresh Easyride board of the running kind
// and mode, one launch at a time, until the player clicks or presses a
// key; when its board ends it starts again. Each move is a one-move
// look-ahead: every launch is played out silently on a copy of the board on
// a scratch screen that never draws, and the launch that leaves the best
// value (score minus the number of same-colour groups) is made for real.

#include <climits>
#include <memory>

#include "engine/audio/players.h"
#include "engine/clip/clip_anim.h"
#include "engine/clip/star.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/host/game_host.h"
#include "plat/rand.h"

namespace SpaceVorlix {

namespace {

constexpr double kTrialSpeed = 500.0;
constexpr int kTrialTick = 1550;
// A trial move settles in a few ticks at that speed; the bound only guards
// against a board that never lets its move end.
constexpr int kMostTrialTicks = 200;
constexpr int kHostTickBetweenEdges = 30;
constexpr int kSparkles = 10;
constexpr int kSparkleFadeStep = -20;
constexpr int kSparkleTransparency = 70;
constexpr int kSparkleDepth = -100000;

int board_value(AGameField& board) { return board.Score - board.CountGroups(); }

// The edge position as CanLaunch is asked about it for each side.
bool can_launch(const AGameField& board, const EdgeLaunch& c) {
  switch (c.side) {
    case BoardSide::Up: return board.CanLaunch(c.side, 0, c.col);
    case BoardSide::Down: return board.CanLaunch(c.side, GridRows - 1, c.col);
    case BoardSide::Right: return board.CanLaunch(c.side, c.row, GridColumns - 1);
    case BoardSide::Left: return board.CanLaunch(c.side, c.row, 0);
    default: return false;
  }
}

}  // namespace

void AVorlixGame::StartDemo(bool take_snapshot) {
  // A player's move in flight: the snapshot taken before its launch is the
  // game to come back to; one taken now would hold the move half made.
  if (KeepsPlayersSnapshot()) take_snapshot = false;
  // Nor does that move's record wait for its flag any more: the demo's
  // moves log nothing.
  MoveLogged = 0;
  ShowPanel(false);
  m_MoveInFlight = 0;
  AVorlixWnd::StartDemo(take_snapshot);
  HideMissesWarnings();
  RemoveEdgeButtons();
  NewBoard(SkillLevel::Easyride);
  m_Board->FillInitialCubes();
  if (EdgeButtonsBuilt) RemoveEdgeButtons();
  BuildEdgeButtons();
  if (m_UndoText) m_UndoText->SetVisible(false);
  ShowPanel(false);
  QuietApply = 1;
  ApplyOptions();
  QuietApply = 0;
}

void AVorlixGame::EndDemo(bool restore) {
  NewBoard(m_Level);
  AVorlixWnd::EndDemo(restore);
  RemoveEdgeButtons();
  if (m_Board && !m_Board->IsGameOver() && !m_Board->IsBoardEmpty()) BuildEdgeButtons();
  HideMissesWarnings();
  BoardSettled = 1;
  Tick(10000);
  m_MoveInFlight = 0;
  m_SkinsChanged = 0;
  QuietApply = 1;
  ApplyOptions();
  QuietApply = 0;
  m_ReplayReader.reset();
  if (m_Mode == PlayMode::Arcade) Pause();
}

// One candidate played out on a copy of the board; its value, and whether
// the copy could launch there at all.
int AVorlixGame::TryCandidate(const EdgeLaunch& candidate, bool& launchable) {
  m_SimScreen = new OEngine(m_Screen->m_Window, 0, 0, m_Screen->m_Width, m_Screen->m_Height);
  m_SimScreen->m_Present = 0;
  m_SimScreen->m_DrawMode = EngineDrawMode::None;
  m_SimBoard = AGameField::CopyForSimulation(*m_Board, m_SimScreen);
  m_SimBoard->m_Simulation = 1;
  m_SimBoard->VV = kTrialSpeed;
  launchable = can_launch(*m_SimBoard, candidate);
  int value = 0;
  if (launchable) {
    m_SimBoard->Launch(candidate.side, candidate.row, candidate.col);
    for (int i = 0; i < kMostTrialTicks && m_SimBoard->m_MoveRunning; ++i) {
      m_SimScreen->Tick(kTrialTick);
      m_SimBoard->Tick(kTrialTick);
    }
    value = board_value(*m_SimBoard);
  }
  // The copy's cubes and texts live on the scratch screen: the copy goes
  // first.
  delete m_SimBoard;
  m_SimBoard = nullptr;
  delete m_SimScreen;
  m_SimScreen = nullptr;
  return value;
}

void AVorlixGame::DemoMove() {
  int best = board_value(*m_Board);
  EdgeLaunch choice = EdgeLaunch::Of(BoardSide::Up, 2);
  // The best launchable candidate, for when the choice itself cannot
  // launch (no candidate beat the board as it stands).
  EdgeLaunch fallback;
  int fallback_value = INT_MIN;
  const bool sound = SoundPlayer.m_Enabled;
  SoundPlayer.m_Enabled = false;
  for (int side : {BoardSide::Up, BoardSide::Down, BoardSide::Right, BoardSide::Left}) {
    for (int p = FirstInner; p <= LastInner; ++p) {
      const EdgeLaunch candidate = EdgeLaunch::Of(side, p);
      bool launchable = false;
      const int value = TryCandidate(candidate, launchable);
      if (!launchable) continue;
      if (value >= best) {
        best = value;
        choice = candidate;
      }
      if (value >= fallback_value) {
        fallback_value = value;
        fallback = candidate;
      }
    }
    // The host screen stays alive during the search; its own Tick would
    // tick the game and start the search again.
    m_Screen->OEngine::Tick(kHostTickBetweenEdges);
    m_Screen->RedrawDirty();
  }
  NewCubesDue = 0;
  SoundPlayer.m_Enabled = sound;
  if (!can_launch(*m_Board, choice)) choice = fallback;
  if (choice.side == 0) return;
  m_Board->Launch(choice.side, choice.row, choice.col);
  m_MoveInFlight = 1;
  if (AMyButton* button = EdgeButton(choice.side, choice.Position())) {
    if (m_ExplodeEffect) ThrowLaunchSparkles(*button, m_Board->CurrentColour(choice.side));
    RemoveEdgeButton(choice);
  }
}

// Ten sparkles of the launched colour over the button, as the demo and the
// replay show a launch.
void AVorlixGame::ThrowLaunchSparkles(const AMyButton& button, int colour) {
  if (!GameSparkleClip) return;
  for (int i = 0; i < kSparkles; ++i) {
    auto* star = new AStar;
    star->m_FadeStep = kSparkleFadeStep;
    star->CopyFrom(GameSparkleClip);
    star->SetTransparency(kSparkleTransparency);
    star->m_RandomFrame = 1;
    star->m_X = static_cast<int>(button.m_X) + plat::random_below(button.m_Width) - star->m_Width / 2;
    star->m_Y = static_cast<int>(button.m_Y) + plat::random_below(button.m_Height) - star->m_Height / 2;
    star->m_Z = kSparkleDepth;
    const int animation = colour - 1;
    star->SetFrame(plat::random_below(clip_anim::frame_count(*star, animation)), animation);
    m_Screen->AddClipOrDelete(star);
  }
}

}  // namespace SpaceVorlix
