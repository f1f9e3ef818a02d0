#pragma once

// The game object the host makes for a picked kind and mode. It owns the
// board, turns clicks on the edge buttons into launches, runs the board
// from the host's tick and settles each move (new cubes, next colours, the
// end test, new edge buttons, counters), keeps the move log of the running
// game and a one-step undo snapshot, and hosts the demo player and the
// replay of the last finished game.
//
// What it shows around the board (edge buttons, border clips, previews,
// counters, misses warnings) lives on the host screen; see
// screen_items.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "game/controller/vorlix_wnd.h"
#include "game/running/game_state.h"
#include "game/tables/move_log.h"

class AClipNum;
class AClipString;
class OClip;
class OEngine;

namespace SpaceVorlix {

class AGameField;
class AMyButton;

// An edge launch as AGameField::Launch takes it: top (Up, 0, p), left
// (Left, p, 0), right (Right, p, 13), bottom (Down, 13, p).
struct EdgeLaunch {
  int side = 0;
  int row = 0;
  int col = 0;

  static EdgeLaunch Of(int side, int position);
  // The edge position 1 to 11.
  int Position() const;
};

class AVorlixGame : public AVorlixWnd {
 public:
  // Slots of each edge list: position p sits in slot p - 1.
  static constexpr size_t kEdgeSlots = 13;
  // The demo player and the replay wait this many ticks after a move.
  static constexpr int kTicksBetweenMoves = 45;
  // A host tick longer than this advances only the labels.
  static constexpr int kLongestTick = 900;

  explicit AVorlixGame(AGameHost* screen);
  ~AVorlixGame() override;

  void Tick(int elapsed) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  void OnButtonClick(OClipControl* control) override;
  void OnChildClosed(OEngine* child, int result) override;
  void NewGame() override;
  void SaveGame() override;
  void LoadGame(bool options_only) override;
  void TakeSnapshot() override;
  void RestoreSnapshot() override;
  void StartDemo(bool take_snapshot) override;
  void EndDemo(bool restore) override;
  void OnGameOver() override;
  void ApplyOptions() override;
  void Pause() override;
  void Resume() override;
  void CreateBoard() override;
  void StartReplay(bool take_snapshot) override;
  void EndReplay(bool restore) override;
  int GetGameState() override;
  int GetMoveCount() override { return m_MoveCount; }

  // True when the game ended (and was handed on: game over, or the demo or
  // the replay started again).
  bool CheckGameEnd();
  void FreezeBoard();
  void ThawBoard();
  void BuildEdgeButtons();
  void RemoveEdgeButtons();
  void ShowMissesWarning();
  void LoadBorderClips();
  void FreeBorderClips();
  void DemoMove();
  void ReplayStep();

  // The edge list of a side (BoardSide 1 to 4); null for any other side.
  std::vector<AMyButton*>* EdgeList(int side);
  // The button of an edge position, or null.
  AMyButton* EdgeButton(int side, int position);

  OConfig m_Snapshot;
  AGameField* m_Board = nullptr;     // null after a cleared board until the next NewGame
  AGameField* m_SimBoard = nullptr;  // the demo player's trial copy
  OEngine* m_SimScreen = nullptr;    // its scratch screen
  std::vector<AMyButton*> m_RightButtons;
  std::vector<AMyButton*> m_LeftButtons;
  std::vector<AMyButton*> m_UpButtons;
  std::vector<AMyButton*> m_DownButtons;
  // Border clips by colour - 1 (push buttons, copied into the edge buttons).
  std::vector<OClip*> m_VBorderClips;
  std::vector<OClip*> m_HBorderClips;
  std::vector<OClip*> m_PreviewCubes;
  uint8_t m_MoveInFlight = 0;
  std::string m_OldGame;
  MoveLog m_MoveLog;
  // Reads its own copy of the old game while the replay runs.
  std::unique_ptr<MoveLogReader> m_ReplayReader;
  AClipNum* m_CountCounter = nullptr;
  AClipNum* m_MaxCountCounter = nullptr;
  AClipNum* m_CoeffCounter = nullptr;  // Arcade only
  AClipString* m_MissesTop = nullptr;
  AClipString* m_MissesBottom = nullptr;
  int m_MoveCount = 0;
  int m_StoredState = GameState::Playing;  // answered while no board exists
  int m_KeptVelocities[4] = {};            // launched x, y, struck x, y over an Arcade pause
  // A skin change that came while a move was in flight waits for the move
  // to settle; the rebuild would lose the cubes in flight.
  uint8_t m_RebuildPending = 0;
  uint8_t m_RebuildQuiet = 0;

 private:
  // Settles a move whose cubes have come to rest; false when the game
  // ended there.
  bool SettleMove();
  // Arcade's part of the tick; false when the game ended at its start and
  // the rest of the tick is to be skipped.
  bool TickArcade();
  void DropWave();
  void TakeTurnColours();
  void ShowChangedValues();
  void ShowCounters(bool animated);
  void ShowMissesText();
  void HideMissesWarnings();
  void NewBoard(int level);
  void ReplaceBoardForSkins();
  void BuildPreviews();
  OClip* AddPreview(int colour);
  void ThrowLaunchSparkles(const AMyButton& button, int colour);
  void RemoveEdgeButton(const EdgeLaunch& launch);
  // Takes the button off the screen and deletes it, also one the screen
  // never took (an empty picture: it stays in its slot, where the demo and
  // the replay still find it, but is the game's to delete); the slot empties.
  void DropEdgeButton(AMyButton*& slot);
  bool KeepsPlayersSnapshot() const;
  int SnapshotScore();
  void DropDemoOrReplay();

  // Demo player.
  int TryCandidate(const EdgeLaunch& candidate, bool& launchable);
  // Replay.
  bool ReplayWave(int32_t count, int32_t maxcount);
  bool ReplayMove(int32_t count, int32_t maxcount);
  void ShowReplayValues();
};

}  // namespace SpaceVorlix
