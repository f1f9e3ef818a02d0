// The replay shows the last finished game again, move by move, from its
// move log: the header rebuilds the first board, then each launch and each
// wave of the log is performed on a board whose misses change nothing, the
// ordinary board rules doing the rest. It repeats until the player stops
// it, and the player's game comes back from the undo snapshot.
//
// A log is read a whole record at a time and checked before anything is
// placed, rebuilt or launched: a damaged or hand-made log ends the replay
// at that record, as the end of the log does.

#include <algorithm>
#include <set>
#include <vector>

#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/cubes/cube_sprites.h"
#include "game/host/game_host.h"

namespace SpaceVorlix {

namespace {

constexpr int kLabelsOnlyTick = 1000;
constexpr int kFewestNewCubes = 4;
constexpr int kMostNewCubes = 128;
// A wave of this many refills the board, and its cubes are not logged.
constexpr int kRefillAt = 121;
constexpr int kWaveCubeTransparency = 150;
constexpr int kWaveCubeFadeStep = -10;

}  // namespace

void AVorlixGame::StartReplay(bool take_snapshot) {
  if (KeepsPlayersSnapshot()) take_snapshot = false;
  m_MoveInFlight = 0;
  AVorlixWnd::StartReplay(take_snapshot);
  HideMissesWarnings();
  RemoveEdgeButtons();
  NewBoard(m_Level);
  m_Board->m_ReplayBoard = 1;
  // The reader keeps its own copy of the text, whatever its length.
  m_ReplayReader = std::make_unique<MoveLogReader>(m_OldGame);
  // A damaged header leaves the reader failed: the first step ends the
  // replay.
  m_Board->ReadReplayHeader(*m_ReplayReader);
  m_Score = m_Board->Score;
  m_Board->m_ScoreChanged = 1;
  ShowCounters(true);
  if (EdgeButtonsBuilt) RemoveEdgeButtons();
  BuildEdgeButtons();
  // The player's present speed, whatever the header says.
  m_Board->VV = m_Speed * 6 + 6;
  if (m_UndoText) m_UndoText->SetVisible(false);
  ShowPanel(false);
}

void AVorlixGame::EndReplay(bool restore) {
  NewBoard(m_Level);
  AVorlixWnd::EndReplay(restore);
  RemoveEdgeButtons();
  BuildEdgeButtons();
  m_MoveInFlight = 0;
  HideMissesWarnings();
  Tick(kLabelsOnlyTick);
  m_ReplayReader.reset();
  if (m_Mode == PlayMode::Arcade) Pause();
}

void AVorlixGame::ReplayStep() {
  MoveLogRecord type = MoveLogRecord::Move;
  int32_t count = 0, maxcount = 0;
  const bool read = m_ReplayReader && move_log::read_record_head(*m_ReplayReader, type, count, maxcount);
  const bool done =
      read && (type == MoveLogRecord::NewCubes ? ReplayWave(count, maxcount) : ReplayMove(count, maxcount));
  if (!done) EndReplay(true);
}

void AVorlixGame::ShowReplayValues() {
  ShowScore(m_Board->Score);
  ShowCounters(true);
  if (m_CoeffCounter) m_CoeffCounter->SetValue(m_Board->m_ScoreCoeff, true);
}

// A wave: one cube per empty inner cell the drop filled, as many as the
// smaller of NewCubes and the empty cells. Every cube must name an empty
// inner cell; a refill cannot be rebuilt from the log.
bool AVorlixGame::ReplayWave(int32_t count, int32_t maxcount) {
  int32_t new_cubes = 0;
  if (!move_log::read_new_cubes_count(*m_ReplayReader, new_cubes)) return false;
  if (new_cubes < kFewestNewCubes || new_cubes > kMostNewCubes || new_cubes >= kRefillAt) return false;
  const int placed = std::min(new_cubes, m_Board->CountEmptyCells());
  std::vector<NewCube> cubes(static_cast<size_t>(placed));
  std::set<int> cells;
  for (NewCube& cube : cubes) {
    if (!move_log::read_new_cube(*m_ReplayReader, cube)) return false;
    const int cell = AGameField::CellIndex(cube.Row, cube.Col);
    if (m_Board->m_Cells[static_cast<size_t>(cell)] || !cells.insert(cell).second) return false;
  }
  m_Board->Count = count;
  m_Board->maxcount = maxcount;
  m_Board->NewCubes = new_cubes;
  ShowReplayValues();
  for (const NewCube& c : cubes) {
    auto* cube = new ACube;
    if (static_cast<size_t>(c.Colour) <= CubePrototypes.size())
      cube->CopyFrom(CubePrototypes[static_cast<size_t>(c.Colour - 1)]);
    cube->m_Colour = c.Colour;
    cube->m_X = c.Col * cube->m_Width + BoardLeft + BorderW + CellInset;
    cube->m_Y = c.Row * cube->m_Height + BoardTop + BorderH + CellInset;
    cube->m_VX = cube->m_VY = 0;
    cube->m_Moving = 0;
    m_Board->m_Cells[static_cast<size_t>(AGameField::CellIndex(c.Row, c.Col))] = cube;
    cube->SetTransparency(kWaveCubeTransparency);
    cube->m_FadeStep = kWaveCubeFadeStep;
    m_Screen->AddClip(cube);
  }
  m_Board->SparkleNewCubes();
  return true;
}

// A launch with the side colours it used; the recorded position must carry
// a button on the replay board.
bool AVorlixGame::ReplayMove(int32_t count, int32_t maxcount) {
  MoveRecord rec;
  if (!move_log::read_move_body(*m_ReplayReader, rec)) return false;
  if (!m_Board->CanLaunch(rec.Side, rec.Row, rec.Col)) return false;
  m_Board->Count = count;
  m_Board->maxcount = maxcount;
  ShowReplayValues();
  m_Board->m_CurrentUp = rec.CurrentTop;
  m_Board->m_CurrentDown = rec.CurrentBottom;
  m_Board->m_CurrentLeft = rec.CurrentLeft;
  m_Board->m_CurrentRight = rec.CurrentRight;
  m_Board->m_NextUp = rec.NextTop;
  m_Board->m_NextDown = rec.NextBottom;
  m_Board->m_NextLeft = rec.NextLeft;
  m_Board->m_NextRight = rec.NextRight;
  NewCubesDue = static_cast<uint8_t>(rec.NewCubesFlag);
  RemoveEdgeButtons();
  BuildEdgeButtons();
  const EdgeLaunch launch{rec.Side, rec.Row, rec.Col};
  AMyButton* button = EdgeButton(launch.side, launch.Position());
  if (!button) return false;
  if (m_ExplodeEffect) ThrowLaunchSparkles(*button, m_Board->CurrentColour(launch.side));
  RemoveEdgeButton(launch);
  m_Board->Launch(launch.side, launch.row, launch.col);
  m_MoveInFlight = 1;
  return true;
}

}  // namespace SpaceVorlix
