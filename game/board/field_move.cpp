// Launch, the movement of a move up to the cells where its cubes rest, and
// the end test.

#include <algorithm>

#include "engine/audio/players.h"
#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/engine.h"
#include "game/board/game_field.h"

namespace SpaceVorlix {

namespace {

constexpr int kEdgeNear = 0;
constexpr int kEdgeFar = GridRows - 1;  // 12: the ring beyond the last inner cell
constexpr int kLaunchOffGrid = GridRows;  // 13: what the controller passes for the right and bottom edges

// One cell in the travel direction of a side.
struct Step {
  int dr = 0;
  int dc = 0;
};

// Rows grow downwards and columns to the right. An unknown side gives a zero step, which
// IsNextCellFree tests for.
Step travel(int side) {
  switch (side) {
    case BoardSide::Down: return {-1, 0};
    case BoardSide::Up: return {1, 0};
    case BoardSide::Right: return {0, -1};
    case BoardSide::Left: return {0, 1};
    default: return {};
  }
}

bool is_edge_position(int p) { return p >= FirstInner && p <= LastInner; }

// Brings a launch position just outside the grid onto the ring: 13 becomes 12 and -1 becomes 0.
// Other values pass unchanged.
int clamp_scan_start(int v) {
  if (v == kLaunchOffGrid) return kEdgeFar;
  if (v == -1) return kEdgeNear;
  return v;
}

}  // namespace

// Scans along the travel direction, the start cell included. row and col are both input and
// output: on a hit they become the cube's cell, and on null they keep what the caller passed, so
// Launch and StartPush set them themselves in that case.
ACube* AGameField::FindFirstCube(int side, int& row, int& col) const {
  const int r0 = clamp_scan_start(row);
  const int c0 = clamp_scan_start(col);
  switch (side) {
    case BoardSide::Down:
      for (int r = r0; r >= FirstInner; --r)
        if (ACube* cube = CubeAt(r, c0)) return row = r, col = c0, cube;
      break;
    case BoardSide::Up:
      for (int r = r0; r <= kEdgeFar; ++r)
        if (ACube* cube = CubeAt(r, c0)) return row = r, col = c0, cube;
      break;
    case BoardSide::Right:
      for (int c = c0; c >= FirstInner; --c)
        if (ACube* cube = CubeAt(r0, c)) return row = r0, col = c, cube;
      break;
    case BoardSide::Left:
      for (int c = c0; c <= kEdgeFar; ++c)
        if (ACube* cube = CubeAt(r0, c)) return row = r0, col = c, cube;
      break;
    default: break;
  }
  return nullptr;
}

// The edge position is col for the top and bottom, row for the sides. Only
// positions 1 to 11 carry a launch; any other would start a cube in a
// corner of the ring.
bool AGameField::CanLaunch(int side, int row, int col) const {
  // A cube in the first cell alone is no obstacle, as it can be pushed into the second. For the
  // bottom edge at column 5 the launch is refused only when (11, 5) and (10, 5) are both occupied.
  const auto free_or_pushable = [&](int r1, int c1, int r2, int c2) {
    return !CubeAt(r1, c1) || !CubeAt(r2, c2);
  };
  switch (side) {
    case BoardSide::Down: return is_edge_position(col) && free_or_pushable(11, col, 10, col);
    case BoardSide::Up: return is_edge_position(col) && free_or_pushable(1, col, 2, col);
    case BoardSide::Right: return is_edge_position(row) && free_or_pushable(row, 11, row, 10);
    case BoardSide::Left: return is_edge_position(row) && free_or_pushable(row, 1, row, 2);
    default: return false;
  }
}

bool AGameField::IsNextCellFree(int side, int row, int col) const {
  const Step s = travel(side);
  if (s.dr == 0 && s.dc == 0) return true;
  return !CubeAt(row + s.dr, col + s.dc);
}

// Not a pure query: when the game is over it also clears m_MoveRunning. The 0 and 12 passed to
// CanLaunch play no part in its answer, which rests on the side and the position p.
bool AGameField::IsGameOver() {
  bool possible = false;
  for (int p = FirstInner; p <= LastInner && !possible; ++p)
    possible = CanLaunch(BoardSide::Up, 0, p) || CanLaunch(BoardSide::Down, 12, p);
  for (int p = FirstInner; p <= LastInner && !possible; ++p)
    possible = CanLaunch(BoardSide::Left, p, 0) || CanLaunch(BoardSide::Right, p, 12);
  const bool over = !possible || IsBoardEmpty() || FinalCount == -1;
  if (over) m_MoveRunning = 0;
  return over;
}

// Sets both axes, so the one across the travel direction becomes 0: side Right gives m_VX = -VV
// and m_VY = 0.
void AGameField::SetSideVelocity(ACube* cube) const {
  const Step s = travel(m_Side);
  cube->m_VX = s.dc * VV;
  cube->m_VY = s.dr * VV;
}

int AGameField::CurrentColour(int side) const {
  switch (side) {
    case BoardSide::Down: return m_CurrentDown;
    case BoardSide::Up: return m_CurrentUp;
    case BoardSide::Right: return m_CurrentRight;
    case BoardSide::Left: return m_CurrentLeft;
    default: return 0;
  }
}

int AGameField::NextColour(int side) const {
  switch (side) {
    case BoardSide::Down: return m_NextDown;
    case BoardSide::Up: return m_NextUp;
    case BoardSide::Right: return m_NextRight;
    case BoardSide::Left: return m_NextLeft;
    default: return 0;
  }
}

// A position where both first cells of the line are occupied is refused
// like a launch during a move: it would leave the cube on the ring.
void AGameField::Launch(int side, int row, int col) {
  // Played before the test below, so a refused launch sounds as well.
  SoundPlayer.Play(SoundId::Launch, false);
  if (m_MoveRunning || !CanLaunch(side, row, col)) return;
  // Taken before Sniper adds its point for the launch, so that point lies on top of this value.
  m_ScoreAtMoveStart = Score;
  for (AClipString* text : {m_MissesText, m_DoubleText, m_BonusText})
    if (text) text->FlyOut();
  if (!m_Simulation) {
    if (m_ScorePopup) m_ScorePopup->SetVisible(false);
    if (m_MissPopup) m_MissPopup->SetVisible(false);
  }
  if (MainMode == PlayMode::Sniper) {
    Score = Score < INT32_MAX ? Score + 1 : Score;
    m_ScoreChanged = 1;
  }
  m_MoveRunning = 1;
  m_PushDone = 0;
  m_StruckRow = row;
  m_StruckCol = col;
  m_Side = side;
  m_Struck = FindFirstCube(side, m_StruckRow, m_StruckCol);

  // The bottom and right edges are passed as 13, so one is taken off to start the cube on the ring
  // at 12. The top and left positions are used as given.
  int start_row = row, start_col = col;
  if (side == BoardSide::Down) start_row = row - 1;
  if (side == BoardSide::Right) start_col = col - 1;
  m_Launched = MakeCube(CurrentColour(side));
  ACube* launched = m_Launched;
  launched->m_X = CellX(*launched, start_col);
  launched->m_Y = CellY(*launched, start_row);
  SetSideVelocity(launched);
  launched->m_TargetX = launched->m_TargetY = ACube::kNoTarget;
  // The launched cube stops edge to edge with the struck one, on its near side: launched upwards
  // at a cube in row 6, it gets the y of row 7. Only the axis of travel has a target.
  if (m_Struck) {
    const ACube& s = *m_Struck;
    switch (side) {
      case BoardSide::Down: launched->m_TargetY = s.m_Y + s.m_Height; break;
      case BoardSide::Up: launched->m_TargetY = s.m_Y - s.m_Height; break;
      case BoardSide::Right: launched->m_TargetX = s.m_X + s.m_Width; break;
      case BoardSide::Left: launched->m_TargetX = s.m_X - s.m_Width; break;
    }
    m_Struck->m_Moving = 1;
  } else {
    // An empty line is crossed to its last inner cell. The struck position is set to the ring cell
    // beyond it, so that ArriveAlone finds the resting cell one step back: travelling up, 0 - (-1)
    // = row 1.
    switch (side) {
      case BoardSide::Down: launched->m_TargetY = CellY(*launched, FirstInner), m_StruckRow = kEdgeNear; break;
      case BoardSide::Up: launched->m_TargetY = CellY(*launched, LastInner), m_StruckRow = kEdgeFar; break;
      case BoardSide::Right: launched->m_TargetX = CellX(*launched, FirstInner), m_StruckCol = kEdgeNear; break;
      case BoardSide::Left: launched->m_TargetX = CellX(*launched, LastInner), m_StruckCol = kEdgeFar; break;
    }
  }
  if (m_Screen) m_Screen->AddClip(launched);
  launched->m_Moving = 1;
}

// The struck cube has a free cell behind it: it and the launched cube slide
// on together until the next cube or the far inner cell.
void AGameField::StartPush() {
  // The search for the next cube starts one cell behind the struck one, so that it does not find
  // the struck cube itself.
  const Step s = travel(m_Side);
  m_NextRow = m_StruckRow + s.dr;
  m_NextCol = m_StruckCol + s.dc;
  ACube* next = FindFirstCube(m_Side, m_NextRow, m_NextCol);
  SetSideVelocity(m_Struck);
  SetSideVelocity(m_Launched);
  const bool vertical = s.dr != 0;
  for (ACube* cube : {m_Struck, m_Launched}) (vertical ? cube->m_TargetX : cube->m_TargetY) = ACube::kNoTarget;
  if (next) {
    // One and two cells before the next cube, seen from where they come.
    if (vertical) {
      m_Struck->m_TargetY = next->m_Y - s.dr * next->m_Height;
      m_Launched->m_TargetY = next->m_Y - 2.0 * s.dr * next->m_Height;
    } else {
      m_Struck->m_TargetX = next->m_X - s.dc * next->m_Width;
      m_Launched->m_TargetX = next->m_X - 2.0 * s.dc * next->m_Width;
    }
  } else {
    // Nothing lies ahead, so the ring cell stands in for the next cube and ArriveWithStruck can
    // step back from it in the same way. Travelling right, m_NextCol is 12, the struck cube goes
    // to column 11 and the launched one to 10.
    if (vertical) {
      m_NextRow = s.dr > 0 ? kEdgeFar : kEdgeNear;
      m_NextCol = m_StruckCol;
      const int far_row = s.dr > 0 ? LastInner : FirstInner;
      m_Struck->m_TargetY = CellY(*m_Struck, far_row);
      m_Launched->m_TargetY = CellY(*m_Launched, far_row - s.dr);
    } else {
      m_NextRow = m_StruckRow;
      m_NextCol = s.dc > 0 ? kEdgeFar : kEdgeNear;
      const int far_col = s.dc > 0 ? LastInner : FirstInner;
      m_Struck->m_TargetX = CellX(*m_Struck, far_col);
      m_Launched->m_TargetX = CellX(*m_Launched, far_col - s.dc);
    }
  }
  // m_Cells keeps the struck cube in its old cell while it slides, so the cell behind it still
  // reads as free. Without this flag RunMove would start the push again instead of ending the
  // move.
  m_PushDone = 1;
}

void AGameField::ArriveWithStruck() {
  m_Struck->m_TargetX = m_Struck->m_TargetY = ACube::kNoTarget;
  m_Launched->m_TargetX = m_Launched->m_TargetY = ACube::kNoTarget;
  const Step s = travel(m_Side);
  // Answers whether there was a push, because the grid still shows the cells as they were before
  // it. This must be asked before the writes to m_Cells below.
  const bool pushed = IsNextCellFree(m_Side, m_StruckRow, m_StruckCol);
  int struck_row = m_StruckRow, struck_col = m_StruckCol;
  // Travelling right with the struck cube at column 5 and the next at 9, the two rest at 8 and 7.
  // Without a push they rest at 5 and 4.
  if (pushed) {
    struck_row = m_NextRow - s.dr;
    struck_col = m_NextCol - s.dc;
  }
  const int launched_row = struck_row - s.dr;
  const int launched_col = struck_col - s.dc;
  // The old cell must be cleared first: after a push of one cell the launched cube lands in it,
  // and without a push the struck cube is written back to it.
  m_Cells[CellIndex(m_StruckRow, m_StruckCol)] = nullptr;
  m_Cells[CellIndex(launched_row, launched_col)] = m_Launched;
  m_Cells[CellIndex(struck_row, struck_col)] = m_Struck;
  EvaluateMove(true, pushed, launched_row, launched_col, struck_row, struck_col);
}

void AGameField::ArriveAlone() {
  m_Launched->m_TargetX = m_Launched->m_TargetY = ACube::kNoTarget;
  const Step s = travel(m_Side);
  const int row = m_StruckRow - s.dr;
  const int col = m_StruckCol - s.dc;
  m_Cells[CellIndex(row, col)] = m_Launched;
  EvaluateMove(false, false, row, col, 0, 0);
}

// Advances the move and returns true once the cubes are in the grid and EvaluateMove has been
// called. With a struck cube there can be two stretches, the approach and then the push, and false
// is returned between them. Needs a launched cube, so it must not be called after EndMove has
// cleared m_Launched.
bool AGameField::RunMove() {
  if (m_Struck) {
    m_Struck->m_Moving = 1;
    m_Launched->m_Moving = 1;
    if (m_Launched->IsMoving()) return false;
    if (!m_PushDone && IsNextCellFree(m_Side, m_StruckRow, m_StruckCol)) {
      StartPush();
      return false;
    }
    ArriveWithStruck();
    return true;
  }
  if (m_Launched->IsMoving()) return false;
  ArriveAlone();
  return true;
}

// Drops the pointers without deleting the cubes, which the arrival has already entered in m_Cells.
void AGameField::EndMove() {
  m_MoveRunning = 0;
  m_PushDone = 0;
  m_Launched = nullptr;
  m_Struck = nullptr;
  m_StruckRow = m_StruckCol = -1;
}

}  // namespace SpaceVorlix
