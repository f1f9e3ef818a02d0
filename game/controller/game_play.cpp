// Play: clicks on the edge buttons become launches, the host's tick runs the
// board and settles each move, the game ends, a new game starts, and the
// last move can be undone once. Arcade pauses with a frozen board.

#include <algorithm>
#include <cstdio>

#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/flags/game_flags.h"
#include "game/host/game_host.h"

namespace SpaceVorlix {

namespace {

constexpr const char* kNewCubesNeededKey = "NewCubesNeeded";
constexpr const char* kLogLengthKey = "ReplayBufferSize";
constexpr const char* kSnapshotScoreKey = "Score";
constexpr int kLabelsOnlyTick = 10000;
constexpr int kShootoutTextX = 120;
constexpr int kShootoutTextY = 290;
constexpr int kShootoutTextDepth = -10000;

bool is_edge_control(const std::vector<AMyButton*>& list, const OClipControl* control, size_t& slot) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i] == control) {
      slot = i;
      return true;
    }
  }
  return false;
}

}  // namespace

// --- clicks -----------------------------------------------------------------------

// Refused while anything moves or fades in, so that at most one move is in
// flight. Controls that are not edge buttons (the frame buttons) are not
// the game's.
void AVorlixGame::OnButtonClick(OClipControl* control) {
  if (m_MoveInFlight || CubesFadingIn || m_Demo || !m_Board) return;
  EdgeLaunch launch;
  for (int side : {BoardSide::Up, BoardSide::Left, BoardSide::Right, BoardSide::Down}) {
    size_t slot = 0;
    if (!is_edge_control(*EdgeList(side), control, slot)) continue;
    launch = EdgeLaunch::Of(side, static_cast<int>(slot) + 1);
    break;
  }
  if (launch.side == 0) return;
  if (!m_Replaying) TakeSnapshot();
  m_Board->Launch(launch.side, launch.row, launch.col);
  // The board refuses a launch where nothing can move; then nothing is
  // under way and nothing is logged.
  if (!m_Board->m_MoveRunning) return;
  RemoveEdgeButton(launch);
  m_MoveInFlight = 1;
  if (m_Replaying) return;
  if (m_Mode != PlayMode::Arcade) {
    if (m_UndoText) m_UndoText->Restore();
    ShowPanel(false);
  }
  ++m_MoveCount;
  MoveRecord record;
  record.Count = m_Board->Count;
  record.maxcount = m_Board->maxcount;
  record.Side = launch.side;
  record.Row = launch.row;
  record.Col = launch.col;
  record.CurrentTop = m_Board->m_CurrentUp;
  record.CurrentBottom = m_Board->m_CurrentDown;
  record.CurrentLeft = m_Board->m_CurrentLeft;
  record.CurrentRight = m_Board->m_CurrentRight;
  record.NextTop = m_Board->m_NextUp;
  record.NextBottom = m_Board->m_NextDown;
  record.NextLeft = m_Board->m_NextLeft;
  record.NextRight = m_Board->m_NextRight;
  record.AppendLaunch(m_MoveLog);
  MoveLogged = 1;
}

void AVorlixGame::RemoveEdgeButton(const EdgeLaunch& launch) {
  std::vector<AMyButton*>* list = EdgeList(launch.side);
  const int p = launch.Position();
  if (!list || p < 1 || static_cast<size_t>(p) > list->size()) return;
  AMyButton*& slot = (*list)[static_cast<size_t>(p - 1)];
  if (slot) DropEdgeButton(slot);
}

// The board's popups leave with any click.
OClipControl* AVorlixGame::OnLButtonUp(int x, int y) {
  if (m_Board) {
    for (AClipString* text : {m_Board->m_MissesText, m_Board->m_DoubleText, m_Board->m_BonusText})
      if (text && !text->IsGone()) text->FlyOut();
  }
  return AVorlixWnd::OnLButtonUp(x, y);
}

void AVorlixGame::OnChildClosed(OEngine* child, int result) {
  AVorlixWnd::OnChildClosed(child, result);
  if (child && child == m_Screen->m_MenuWnd && m_Mode == PlayMode::Shootout && m_Board) ShowMissesText();
}

// --- the tick ----------------------------------------------------------------------

void AVorlixGame::Tick(int elapsed) {
  if (m_CoeffCounter && m_Board) m_CoeffCounter->SetValue(m_Board->m_ScoreCoeff, true);
  if ((NewGameRequested || m_Paused || elapsed > kLongestTick) && !m_Demo) {
    AVorlixWnd::Tick(elapsed);
    return;
  }
  AVorlixWnd::Tick(elapsed);
  if (!m_Board) return;
  m_Board->Tick(elapsed);
  m_Score = m_Board->Score;
  ++FramesSinceMove;
  if (m_MoveInFlight && !m_Board->m_MoveRunning && BoardSettled && !SettleMove()) return;
  if (m_Screen->m_GameMode == PlayMode::Arcade && !TickArcade()) return;
  const bool still =
      m_Board && !m_MoveInFlight && BoardSettled && !CubesFadingIn && FramesSinceMove > kTicksBetweenMoves;
  if (still && m_Demo) {
    DemoMove();
  } else if (still && m_Replaying) {
    ReplayStep();
  }
}

bool AVorlixGame::SettleMove() {
  if (!m_Replaying && MoveLogged) {
    MoveRecord::AppendSettled(m_MoveLog, NewCubesDue != 0);
    MoveLogged = 0;
  }
  if (NewCubesDue && GetGameState() == GameState::Playing && !m_Replaying) DropWave();
  FramesSinceMove = 0;
  if (!m_Replaying) {
    RemoveEdgeButtons();
    TakeTurnColours();
  }
  if (CheckGameEnd()) return false;
  if (!m_Replaying) BuildEdgeButtons();
  m_MoveInFlight = 0;
  ShowChangedValues();
  if (m_RebuildPending) {
    const uint8_t quiet = QuietApply;
    QuietApply = m_RebuildQuiet;
    ApplyOptions();
    QuietApply = quiet;
  }
  return true;
}

// The demo's waves are not logged.
void AVorlixGame::DropWave() { m_Board->DropNewCubes(m_Demo ? nullptr : &m_MoveLog); }

void AVorlixGame::TakeTurnColours() {
  m_Board->TakeNextColours(m_Board->m_Side);
  m_Board->ChooseNextColours(m_Board->m_Side);
}

void AVorlixGame::ShowChangedValues() {
  if (m_Board->m_ScoreChanged) {
    m_Board->m_ScoreChanged = 0;
    ShowScore(m_Board->Score);
  }
  if (m_Board->m_CountChanged) {
    m_Board->m_CountChanged = 0;
    if (m_CountCounter) m_CountCounter->SetValue(m_Board->Count, true);
  }
  if (m_Board->m_MaxCountChanged) {
    m_Board->m_MaxCountChanged = 0;
    if (m_MaxCountCounter) m_MaxCountCounter->SetValue(m_Board->maxcount, true);
  }
}

void AVorlixGame::ShowCounters(bool animated) {
  if (!m_Board) return;
  if (m_CountCounter) m_CountCounter->SetValue(m_Board->Count, animated);
  if (m_MaxCountCounter) m_MaxCountCounter->SetValue(m_Board->maxcount, animated);
}

// The Arcade board runs against the clock: the end test, the counters and
// a due wave are looked at on every tick, not only when a move settles.
bool AVorlixGame::TickArcade() {
  if (CheckGameEnd()) return false;
  if (!ArcadeFinalCountMemo.m_Taken) {
    ArcadeFinalCountMemo.m_Value = m_Board->FinalCount;
    ArcadeFinalCountMemo.m_Taken = 1;
  }
  ShowScore(m_Board->Score);
  ShowCounters(true);
  if (m_Board->FinalCount != ArcadeFinalCountMemo.m_Value) {
    ShowMissesWarning();
    ArcadeFinalCountMemo.m_Value = m_Board->FinalCount;
  }
  if (NewCubesDue && GetGameState() == GameState::Playing && !m_MoveInFlight && BoardSettled) {
    if (m_Replaying) return true;
    DropWave();
    RemoveEdgeButtons();
    TakeTurnColours();
    BuildEdgeButtons();
    return true;
  }
  CheckGameEnd();
  return true;
}

// --- the end of a game ---------------------------------------------------------------

// Cleared is answered as soon as the board is empty; Over only once every
// exploded cube has faded.
int AVorlixGame::GetGameState() {
  if (!m_Board) return m_StoredState;
  const bool empty = m_Board->IsBoardEmpty();
  const bool ended = (m_Board->IsGameOver() || empty) && BoardSettled;
  if (ended) m_MoveInFlight = 0;
  if (empty) return GameState::Cleared;
  return ended ? GameState::Over : GameState::Playing;
}

bool AVorlixGame::CheckGameEnd() {
  if (GetGameState() == GameState::Playing) return false;
  m_Board->m_ScoreChanged = 0;
  m_Score = m_Board->Score;
  ShowScore(m_Score);
  m_Board->m_MaxCountChanged = 0;
  m_Board->m_CountChanged = 0;
  for (AClipNum* counter : {m_MaxCountCounter, m_CountCounter}) {
    if (!counter) continue;
    counter->SetValue(counter == m_CountCounter ? m_Board->Count : m_Board->maxcount, false);
    counter->SetRolling(false);
  }
  if (m_Board->m_ScorePopup) m_Board->m_ScorePopup->SetVisible(false);
  if (m_Board->IsBoardEmpty()) {
    m_StoredState = GameState::Cleared;
    delete m_Board;
    m_Board = nullptr;
    // Arcade ends a cleared board before its last cubes have faded; no move
    // is under way on a board that is gone.
    m_MoveInFlight = 0;
  }
  RemoveEdgeButtons();
  if (m_Demo) {
    // The demo starts again on a fresh board.
    EndDemo(false);
    StartDemo(false);
    m_Screen->m_DemoRequested = 0;
  } else if (m_Replaying) {
    EndReplay(false);
    StartReplay(false);
  } else {
    OnGameOver();
  }
  NewCubesDue = 0;
  return true;
}

void AVorlixGame::OnGameOver() {
  m_OldGame = move_log::to_text(m_MoveLog);
  m_OldGameAvailable = 1;
  AVorlixWnd::OnGameOver();
}

// --- a new game -----------------------------------------------------------------------

void AVorlixGame::NewBoard(int level) {
  delete m_Board;
  m_Board = new AGameField(m_Screen, m_Kind, level, m_Mode);
}

// A new game leaves a running demo or replay behind without restoring it:
// the new board replaces whatever it would restore.
void AVorlixGame::DropDemoOrReplay() {
  if (!m_Demo && !m_Replaying) return;
  DropOverlay();
  m_ReplayReader.reset();
}

void AVorlixGame::NewGame() {
  DropDemoOrReplay();
  // A wave earned in the game before is not this game's.
  NewCubesDue = 0;
  MoveLogged = 0;
  m_StoredState = GameState::Playing;
  HideMissesWarnings();
  NewBoard(m_Level);
  m_Board->FillInitialCubes();
  m_Board->TakeNextColours(BoardSide::All);
  if (EdgeButtonsBuilt) RemoveEdgeButtons();
  BuildEdgeButtons();
  ShowScore(0);
  ShowCounters(true);
  m_Board->VV = m_Speed * 6 + 6;
  NewGameRequested = 0;
  m_SnapshotAvailable = 0;
  m_MoveInFlight = 0;
  m_MoveLog.clear();
  m_Board->WriteReplayHeader(m_MoveLog);
  QuietApply = 1;
  ApplyOptions();
  QuietApply = 0;
  if (m_UndoText) m_UndoText->FlyOut();
  if (!m_Demo) ShowPanel(true);
  AVorlixWnd::NewGame();
  if (m_Mode == PlayMode::Arcade) {
    // A new Arcade game waits behind "Paused", "Click to", "start".
    m_PauseWord = "start";
    if (!m_Demo && !m_Screen->m_DemoRequested) Pause();
    m_PauseWord = "play";
  }
  m_MoveCount = 0;
}

// --- undo ------------------------------------------------------------------------------

// The snapshot holds everything a save writes of the running game: the
// demo and the replay play on in between, and a save made then ends them
// and writes the game the snapshot brings back.
void AVorlixGame::TakeSnapshot() {
  if (m_Demo) return;
  m_Snapshot.m_Values.clear();
  m_SnapshotAvailable = 1;
  if (m_Board) m_Board->SaveState(m_Snapshot);
  m_Snapshot.SetInt(kNewCubesNeededKey, NewCubesDue);
  m_Snapshot.SetInt(kLogLengthKey, static_cast<int>(m_MoveLog.size()));
  m_Snapshot.SetInt(kSnapshotScoreKey, m_Score);
}

int AVorlixGame::SnapshotScore() { return m_Snapshot.GetInt(kSnapshotScoreKey, m_Score); }

// A snapshot whose board keys fail their checks leads to a new game.
void AVorlixGame::RestoreSnapshot() {
  if (!m_SnapshotAvailable || NewGameRequested) {
    NewGameRequested = 1;
    return;
  }
  // Cleared first: the rebuild below must not wait for a move that the
  // restored board never had.
  m_MoveInFlight = 0;
  NewBoard(m_Level);
  ApplyOptions();
  RemoveEdgeButtons();
  m_Board->RestoreState(m_Snapshot);
  BuildEdgeButtons();
  ShowCounters(true);
  NewCubesDue = m_Snapshot.GetInt(kNewCubesNeededKey, 0) != 0 ? 1 : 0;
  const int length = m_Snapshot.GetInt(kLogLengthKey, 0);
  if (length >= 0 && static_cast<size_t>(length) < m_MoveLog.size()) m_MoveLog.resize(static_cast<size_t>(length));
  MoveLogged = 0;
  m_MoveInFlight = 0;
  // The score the demo or the replay left is not the game's: shown at once
  // and saved as the game's own.
  m_Score = SnapshotScore();
  LastShownScore = m_Score;
  ShowScore(m_Score);
  Tick(kLabelsOnlyTick);
  ShowMissesWarning();
  if (m_Mode == PlayMode::Shootout && m_Board) ShowMissesText();
  m_Screen->SortByZ();
}

// The Shootout board's "You have n misses" again.
void AVorlixGame::ShowMissesText() {
  delete m_Board->m_MissesText;
  char text[64];
  std::snprintf(text, sizeof text, "You have %d misses", m_Board->Count);
  m_Board->m_MissesText = new AClipString(LabelFontClip, m_Screen, kShootoutTextX, kShootoutTextY, text,
                                          kShootoutTextDepth, true, GameSparkleClip);
  m_Board->m_MissesText->m_HoverWobble = false;
  m_Board->m_MissesText->m_IdleWobble = true;
}

// --- Arcade's pause ----------------------------------------------------------------------

// Only Arcade pauses, and never the demo or the replay.
void AVorlixGame::Pause() {
  if (m_Mode != PlayMode::Arcade || m_Demo || m_Replaying) return;
  AVorlixWnd::Pause();
  FreezeBoard();
}

void AVorlixGame::Resume() {
  ThawBoard();
  AVorlixWnd::Resume();
}

// A paused Arcade board shows no cubes and no buttons; the cubes in flight
// keep their velocities as whole numbers.
void AVorlixGame::FreezeBoard() {
  for (auto* list : {&m_RightButtons, &m_LeftButtons, &m_UpButtons, &m_DownButtons})
    for (AMyButton* button : *list)
      if (button) button->m_Visible = 0;
  HideMissesWarnings();
  if (m_Board) {
    for (ACube* cube : m_Board->m_Cells)
      if (cube) cube->m_Visible = 0;
    ACube* moving[2] = {m_Board->m_Launched, m_Board->m_Struck};
    for (int i = 0; i < 2; ++i) {
      if (!moving[i]) continue;
      moving[i]->m_Visible = 0;
      m_KeptVelocities[2 * i] = static_cast<int>(moving[i]->m_VX);
      m_KeptVelocities[2 * i + 1] = static_cast<int>(moving[i]->m_VY);
      moving[i]->m_VX = moving[i]->m_VY = 0;
    }
  }
  m_Screen->RedrawAll();
}

void AVorlixGame::ThawBoard() {
  for (auto* list : {&m_RightButtons, &m_LeftButtons, &m_UpButtons, &m_DownButtons})
    for (AMyButton* button : *list)
      if (button) button->m_Visible = 1;
  if (m_MissesTop) m_MissesTop->SetVisible(true);
  if (m_MissesBottom) m_MissesBottom->SetVisible(true);
  if (m_Board) {
    for (ACube* cube : m_Board->m_Cells)
      if (cube) cube->m_Visible = 1;
    ACube* moving[2] = {m_Board->m_Launched, m_Board->m_Struck};
    for (int i = 0; i < 2; ++i) {
      if (!moving[i]) continue;
      moving[i]->m_Visible = 1;
      moving[i]->m_VX = m_KeptVelocities[2 * i];
      moving[i]->m_VY = m_KeptVelocities[2 * i + 1];
    }
  }
  ShowMissesWarning();
  m_Screen->RedrawAll();
}

}  // namespace SpaceVorlix
