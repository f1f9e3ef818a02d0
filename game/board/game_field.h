#pragma once

// The board and its rules: a 13 x 13 grid of cube sprites whose outer ring
// is the launch edge, the colours the four sides offer now and next, the
// miss and wave counters, the score, and the one move that may be under
// way. Cubes, sparkles and the board's texts live on the screen given to
// the board; the board takes them off with deletion when it goes.
//
// The controller launches (Launch) and ticks the board once per screen
// tick; the demo player runs trial copies (CopyForSimulation) on a scratch
// screen that never draws.

#include <cstdint>
#include <vector>

#include "game/board/board_geometry.h"
#include "game/board/board_types.h"
#include "game/cubes/cube.h"
#include "game/flags/game_flags.h"
#include "game/tables/move_log.h"

class AClipNum;
class AClipString;
class OConfig;
class OEngine;

namespace SpaceVorlix {

class AGameField {
 public:
  // A fresh board without cubes; FillInitialCubes places the start position.
  AGameField(OEngine* screen, int kind, int level, int mode);
  // A trial copy for the demo player, made while the source runs no move.
  static AGameField* CopyForSimulation(const AGameField& source, OEngine* scratch);
  virtual void Tick(int elapsed);
  virtual ~AGameField();
  AGameField(const AGameField&) = delete;
  AGameField& operator=(const AGameField&) = delete;

  void FillInitialCubes();
  void ClearBoard();

  static int CellIndex(int row, int col) { return row * GridColumns + col; }
  static void CellRowCol(int index, int& row, int& col) {
    row = index / GridColumns;
    col = index % GridColumns;
  }
  // The cube in a cell; null for an empty cell and for any cell off the grid.
  ACube* CubeAt(int row, int col) const;
  // Where a cube resting in a cell stands, from the cube's own size.
  static double CellX(const OClip& cube, int col);
  static double CellY(const OClip& cube, int row);

  // Launch, movement and end test.
  void Launch(int side, int row, int col);
  ACube* FindFirstCube(int side, int& row, int& col) const;
  bool CanLaunch(int side, int row, int col) const;
  bool IsNextCellFree(int side, int row, int col) const;
  bool IsGameOver();

  // Group search and explosion.
  void FloodFill(int row, int col, int colour);
  void MarkAllCubes();
  int CountGroups();
  void ExplodeGroup(int row, int col, int colour);

  int CountEmptyCells() const;
  bool IsBoardEmpty() const;
  int CountCubesOfColour(int colour) const;
  bool HasColour(int colour) const { return CountCubesOfColour(colour) != 0; }

  // Tick rules.
  void OnMiss();
  void OnColourCleared(int side);
  // log: the controller's move log, or null (the demo).
  void DropNewCubes(MoveLog* log);
  void PurgeExploded();
  void SparkleNewCubes();

  // Colour supply of the sides.
  int RandomColour();
  int CountColoursInPlay() const;
  void TakeNextColours(int side);
  void ChooseNextColours(int side);
  // The current or next colour of side 1 to 4; 0 for any other side.
  int CurrentColour(int side) const;
  int NextColour(int side) const;

  // The move log's header: written for every new game, read by the replay
  // board. False when the header was damaged; what was read stays.
  void WriteReplayHeader(MoveLog& log) const;
  bool ReadReplayHeader(MoveLogReader& reader);

  // Board state keys.
  void SaveState(OConfig& document) const;
  void LoadState(OConfig& document);
  void RestoreState(OConfig& document);

  std::vector<ACube*> m_Cells;      // GridCells cells; owned, on m_Screen
  std::vector<ACube*> m_Exploding;  // fading out; owned
  OEngine* m_Screen = nullptr;
  uint8_t m_MoveRunning = 0;
  uint8_t m_Simulation = 0;
  uint8_t m_ReplayBoard = 0;
  ACube* m_Struck = nullptr;
  ACube* m_Launched = nullptr;
  AClipNum* m_ScorePopup = nullptr;
  AClipNum* m_MissPopup = nullptr;
  int m_PopupFade = 255;
  uint8_t m_PushDone = 0;
  uint8_t m_ScoreChanged = 0;
  uint8_t m_CountChanged = 0;
  uint8_t m_MaxCountChanged = 0;
  uint8_t m_InPlay[7] = {};
  int Count = 0;
  int maxcount = 0;
  int maxcountforlevel = 0;
  int FinalCount = -10;
  int m_CurrentRight = 0;
  int m_CurrentLeft = 0;
  int m_CurrentUp = 0;
  int m_CurrentDown = 0;
  int m_NextUp = 0;
  int m_NextDown = 0;
  int m_NextLeft = 0;
  int m_NextRight = 0;
  int Rules = 0;
  int GameMode = 0;  // the level
  int MainMode = 0;  // the mode
  int Score = 0;
  double VV = 9.0;
  int m_GroupCount = 0;
  int m_Side = 0;
  int NewCubes = 0;
  int m_ArcadeMs = 0;
  int m_ScoreCoeff = 10;
  int m_ScoreAtMoveStart = 0;
  AClipString* m_MissesText = nullptr;
  AClipString* m_DoubleText = nullptr;
  AClipString* m_BonusText = nullptr;
  int m_StruckRow = -1;
  int m_StruckCol = -1;
  int m_NextRow = 0;
  int m_NextCol = 0;

 private:
  AGameField() = default;

  ACube* MakeCube(int colour) const;
  ACube* NewCubeAt(int colour, int row, int col, int fade_step);
  // A stored cube put back into its cell, at rest and in play.
  void RestoreCube(int cell, int colour);
  void DiscardCube(ACube* cube);
  int InnerCubeCount() const;

  // Movement of the running move; true on arrival.
  bool RunMove();
  void SetSideVelocity(ACube* cube) const;
  void StartPush();
  void ArriveWithStruck();
  void ArriveAlone();
  void EvaluateMove(bool with_struck, bool pushed, int launched_row, int launched_col, int struck_row, int struck_col);
  bool EvaluateGroup(int row, int col);
  void EndMove();

  void ThrowSparkles(const ACube& cube, int count, int fade_step, bool with_velocity);
  void ShowScorePopup(const ACube& cube);
  void ShowMissPopups(const ACube& cube);
  void TickTexts(int elapsed);
  void TickPopups(int elapsed);
  bool TickArcade(int elapsed);
  void ClearColour(int colour, int side);
  void ShowShootoutTexts(int bonus);
  void ShowDoubleText();
  void ReplaceText(AClipString*& slot, const char* format, int value, int x, int y, bool centre);
  void ReadState(OConfig& document, bool need_cubes);
  bool ReadCells(OConfig& document);

  bool DropOne(std::vector<int>& empty, MoveLog* log);
  void RefillBoard();
  void SetNextColoursFresh();
};

}  // namespace SpaceVorlix
