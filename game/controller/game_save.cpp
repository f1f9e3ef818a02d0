// The controller's part of the save file: the running game's move log, the
// last finished game's log and the board's keys.

#include <string>
#include <string_view>

#include "engine/cliptext/clip_string.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"

namespace SpaceVorlix {

namespace {

constexpr const char* kLogKey = "Game.CurrentGameReplay";
constexpr const char* kOldGameKey = "Game.OldGame";
constexpr const char* kLogLengthKey = "ReplayBufferSize";
constexpr std::string_view kBoardPrefix = "Game.GameField.";

}  // namespace

// A player's move still in flight has changed nothing on the grid yet and
// logged only part of its record; the snapshot taken before its launch
// holds the game as it stands.
bool AVorlixGame::KeepsPlayersSnapshot() const {
  return m_MoveInFlight && m_SnapshotAvailable && !m_Demo && !m_Replaying;
}

// A running demo or replay ends first (the player's game comes back), so
// that what is written is the player's game.
void AVorlixGame::SaveGame() {
  EndDemoOrReplay();
  m_GameConfig.m_Values.clear();
  const bool before_launch = KeepsPlayersSnapshot();
  MoveLog log = m_MoveLog;
  int score = m_Score;
  if (before_launch) {
    const int length = m_Snapshot.GetInt(kLogLengthKey, 0);
    if (length >= 0 && static_cast<size_t>(length) < log.size()) log.resize(static_cast<size_t>(length));
    score = SnapshotScore();
  }
  m_GameConfig.SetString(kLogKey, move_log::to_text(log));
  m_GameConfig.SetString(kOldGameKey, m_OldGame);
  if (before_launch) {
    for (const auto& [key, value] : m_Snapshot.m_Values)
      if (std::string_view(key).starts_with(kBoardPrefix)) m_GameConfig.m_Values[key] = value;
  } else if (m_Board) {
    m_Board->SaveState(m_GameConfig);
  }
  WriteSaveFiles(score);
}

void AVorlixGame::LoadGame(bool options_only) {
  AVorlixWnd::LoadGame(options_only);
  if (options_only) return;
  m_SnapshotAvailable = 0;
  m_MoveLog = move_log::from_text(m_GameConfig.GetRawText(kLogKey).get());
  m_OldGame = m_GameConfig.GetRawText(kOldGameKey).get();
  m_OldGameAvailable = !m_GameConfig.m_NotFound && !m_OldGame.empty() ? 1 : 0;
  if (m_Autosave && !NewGameRequested && m_Board) {
    m_Board->ClearBoard();
    m_Board->LoadState(m_GameConfig);
    ShowCounters(true);
    if (m_UndoText) m_UndoText->FlyOut();
    // A continued game counts as started: a demo ended later returns to it.
    if (!NewGameRequested) m_GameStarted = 1;
    // A wave due in the game before belongs to no continued board.
    NewCubesDue = 0;
  }
  QuietApply = 1;
  ApplyOptions();
  QuietApply = 0;
}

}  // namespace SpaceVorlix
