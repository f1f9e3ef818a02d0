/*
 * Builds, copies and tears down the board, and looks after the grid of cube pointers that the
 * rules work on. A new board gets its counters, its colours and two hidden popups; cubes come
 * later, from FillInitialCubes or, for a stored board, from RestoreCube. Both build on MakeCube,
 * then enter the cube in its cell and add it to the screen. The board owns its cubes although a
 * screen may list them, so they are removed through DiscardCube, and the caller has to null the
 * cell. The counting methods look at the inner cells only.
 */
#include "game/board/game_field.h"

#include <algorithm>

#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/engine.h"
#include "game/cubes/cube_sprites.h"

namespace SpaceVorlix {

namespace {

// Start counters by level (every kind starts alike).
constexpr int kStartMaxCount[4] = {12, 12, 8, 4};
constexpr int kStartNewCubes = 4;
// Shootout misses per colour in play, by level.
constexpr int kShootoutMissesPerColour[4] = {14, 7, 5, 3};
constexpr int kStartScoreCoeff = 10;

constexpr int kFillTransparency = 250;
constexpr int kFillFadeStep = -10;
constexpr int kPopupDigits = 8;
constexpr int kPopupSpacing = -6;
constexpr int kPopupDepth = -100000;
constexpr int kMissesTextX = 120;
constexpr int kMissesTextY = 290;

int level_index(int level) { return std::clamp(level, 0, 3); }

AClipNum* make_popup(OEngine* screen, const OClip* digits) {
  auto* popup = new AClipNum(screen, digits, 0, kPopupDigits, 0, 0, kPopupSpacing, kPopupDepth);
  popup->SetVisible(false);
  return popup;
}

}  // namespace

AGameField::AGameField(OEngine* screen, int kind, int level, int mode) : m_Screen(screen) {
  CubesFadingIn = 0;
  const int colours = level == SkillLevel::Easyride ? CubeColour::LastEasy : CubeColour::Last;
  // Marked before the first RandomColour call below, so that the colours in play are settled when
  // the sides get theirs.
  for (int c = CubeColour::First; c <= colours; ++c) m_InPlay[c] = 1;
  Rules = kind;
  GameMode = level;
  MainMode = mode;
  maxcount = maxcountforlevel = kStartMaxCount[level_index(level)];
  NewCubes = kStartNewCubes;
  m_ScoreCoeff = kStartScoreCoeff;
  Count = maxcount;
  if (mode == PlayMode::Shootout) {
    // The allowance depends on the colours in play: six colours at level 2 give 6 x 5 = 30 misses.
    maxcountforlevel = colours * kShootoutMissesPerColour[level_index(level)];
    maxcount = Count = maxcountforlevel;
    ReplaceText(m_MissesText, "You have %d misses", maxcountforlevel, kMissesTextX, kMissesTextY, false);
    if (m_Screen) m_Screen->SortByZ();
  }
  // Both kinds start with one colour on all four sides and one next colour for all. The other
  // kinds draw each of the eight separately.
  if (kind == GameRules::Unicolor || kind == GameRules::SmartMix) {
    m_CurrentRight = m_CurrentLeft = m_CurrentUp = m_CurrentDown = RandomColour();
    m_NextUp = m_NextDown = m_NextLeft = m_NextRight = RandomColour();
  } else {
    m_CurrentRight = RandomColour();
    m_CurrentLeft = RandomColour();
    m_CurrentUp = RandomColour();
    m_CurrentDown = RandomColour();
    m_NextRight = RandomColour();
    m_NextLeft = RandomColour();
    m_NextUp = RandomColour();
    m_NextDown = RandomColour();
  }
  // The grid has its full size from here on, because CubeAt checks row and column against the grid
  // constants and not against the vector.
  m_Cells.assign(GridCells, nullptr);
  m_ScorePopup = make_popup(m_Screen, LabelFontClip);
  m_MissPopup = make_popup(m_Screen, CaptionFontClip);
}

// The copy gets its own cubes, so moves on it leave the source's grid alone. Popups, texts, the
// launched and struck cubes and the exploding list are not taken over. Fields not assigned here
// keep their defaults from the class, m_Simulation at 0 among them, so a new field that affects
// the rules has to be added to this list.
AGameField* AGameField::CopyForSimulation(const AGameField& source, OEngine* scratch) {
  auto* copy = new AGameField;
  AGameField& b = *copy;
  b.m_Screen = scratch;
  b.m_MoveRunning = source.m_MoveRunning;
  b.m_ReplayBoard = source.m_ReplayBoard;
  b.m_PushDone = source.m_PushDone;
  b.m_Side = source.m_Side;
  b.m_ScoreChanged = source.m_ScoreChanged;
  b.m_CountChanged = source.m_CountChanged;
  b.m_MaxCountChanged = source.m_MaxCountChanged;
  b.NewCubes = source.NewCubes;
  b.FinalCount = source.FinalCount;
  b.m_ScoreCoeff = source.m_ScoreCoeff;
  b.VV = source.VV;
  b.Rules = source.Rules;
  b.GameMode = source.GameMode;
  b.MainMode = source.MainMode;
  b.Score = source.Score;
  b.m_GroupCount = source.m_GroupCount;
  std::copy(std::begin(source.m_InPlay), std::end(source.m_InPlay), std::begin(b.m_InPlay));
  b.Count = source.Count;
  b.maxcount = source.maxcount;
  b.maxcountforlevel = source.maxcountforlevel;
  b.m_CurrentRight = source.m_CurrentRight;
  b.m_CurrentLeft = source.m_CurrentLeft;
  b.m_CurrentUp = source.m_CurrentUp;
  b.m_CurrentDown = source.m_CurrentDown;
  b.m_NextUp = source.m_NextUp;
  b.m_NextDown = source.m_NextDown;
  b.m_NextLeft = source.m_NextLeft;
  b.m_NextRight = source.m_NextRight;
  b.m_ArcadeMs = source.m_ArcadeMs;
  b.m_Cells.assign(GridCells, nullptr);
  for (int i = 0; i < GridCells; ++i) {
    const ACube* from = source.m_Cells[i];
    if (!from) continue;
    auto* cube = new ACube;
    cube->CopyFrom(from);
    cube->m_X = from->m_X;
    cube->m_Y = from->m_Y;
    cube->m_Z = from->m_Z;
    b.m_Cells[i] = cube;
    if (scratch) scratch->AddClip(cube);
  }
  return copy;
}

AGameField::~AGameField() {
  delete m_MissesText;
  delete m_DoubleText;
  delete m_BonusText;
  // The launched cube may also sit in a cell, and discarding it twice would delete it twice. The
  // search has to come before the loop, which nulls the cells.
  const bool launched_on_grid = std::find(m_Cells.begin(), m_Cells.end(), m_Launched) != m_Cells.end();
  for (ACube*& cube : m_Cells) {
    if (cube) DiscardCube(cube);
    cube = nullptr;
  }
  if (m_Launched && !launched_on_grid) DiscardCube(m_Launched);
  for (ACube* cube : m_Exploding) DiscardCube(cube);
  delete m_ScorePopup;
  delete m_MissPopup;
}

// Both coordinates are checked because a bad column would otherwise reach a different cell: row 0,
// column 13 gives index 13, which is row 1, column 0.
ACube* AGameField::CubeAt(int row, int col) const {
  if (row < 0 || row >= GridRows || col < 0 || col >= GridColumns) return nullptr;
  return m_Cells[CellIndex(row, col)];
}

// The cube's own width is the column pitch: with cubes 40 wide, column 3 starts 120 to the right
// of column 0.
double AGameField::CellX(const OClip& cube, int col) {
  return BoardLeft + BorderW + CellInset + static_cast<double>(cube.m_Width) * col;
}

double AGameField::CellY(const OClip& cube, int row) {
  return BoardTop + BorderH + CellInset + static_cast<double>(cube.m_Height) * row;
}

// A copy of the colour's cube sprite. Without a prototype for the colour
// (no skins loaded, or a colour outside 1 to 6) the cube has no picture but
// still takes its place on the grid.
ACube* AGameField::MakeCube(int colour) const {
  auto* cube = new ACube;
  // The second test covers a list with fewer prototypes than colours; the index is colour - 1
  // because colours start at 1.
  if (is_cube_colour(colour) && static_cast<size_t>(colour) <= CubePrototypes.size())
    cube->CopyFrom(CubePrototypes[colour - 1]);
  // Set after CopyFrom, so the cube has the requested colour with or without a prototype.
  cube->m_Colour = colour;
  return cube;
}

// A new cube resting in a cell, fading in from nearly transparent.
ACube* AGameField::NewCubeAt(int colour, int row, int col, int fade_step) {
  ACube* cube = MakeCube(colour);
  cube->m_X = CellX(*cube, col);
  cube->m_Y = CellY(*cube, row);
  cube->m_VX = cube->m_VY = 0;
  cube->m_Moving = 0;
  // A fade step of -25 covers the 250 in ten steps, the -10 of the start position in twenty-five.
  cube->SetTransparency(kFillTransparency);
  cube->m_FadeStep = fade_step;
  return cube;
}

// Expects an empty cell, since the pointer there is overwritten without a discard, and a colour
// that ReadCells has checked, since it indexes m_InPlay.
void AGameField::RestoreCube(int cell, int colour) {
  int row = 0, col = 0;
  CellRowCol(cell, row, col);
  ACube* cube = MakeCube(colour);
  cube->m_X = CellX(*cube, col);
  cube->m_Y = CellY(*cube, row);
  cube->m_VX = cube->m_VY = 0;
  m_Cells[cell] = cube;
  if (m_Screen) m_Screen->AddClip(cube);
  m_InPlay[colour] = 1;
}

// A screen only deletes what it lists, and a cube without a picture is
// never listed.
void AGameField::DiscardCube(ACube* cube) {
  if (cube->m_Screen)
    cube->m_Screen->RemoveClip(cube, true);
  else
    delete cube;
}

// Fills the inner cells like the dark squares of a chessboard, so no two cubes share an edge: row
// 1 gets columns 1, 3, 5 and so on, 61 cubes in all. Expects an empty board, because cells are
// overwritten without discarding what they hold.
void AGameField::FillInitialCubes() {
  for (int row = FirstInner; row <= LastInner; ++row) {
    for (int col = FirstInner; col <= LastInner; ++col) {
      if ((row + col) % 2 != 0) continue;
      ACube* cube = NewCubeAt(RandomColour(), row, col, kFillFadeStep);
      if (m_Screen) m_Screen->AddClip(cube);
      m_Cells[CellIndex(row, col)] = cube;
    }
  }
  SparkleNewCubes();
}

// Empties the grid and drops the running move's cubes, the launched one just once even if it also
// has a cell. Exploding cubes, popups and texts stay.
void AGameField::ClearBoard() {
  m_Struck = nullptr;
  bool launched_on_grid = false;
  for (ACube*& cube : m_Cells) {
    if (!cube) continue;
    if (cube == m_Launched) launched_on_grid = true;
    DiscardCube(cube);
    cube = nullptr;
  }
  if (m_Launched && !launched_on_grid) DiscardCube(m_Launched);
  m_Launched = nullptr;
}

// A cube on the launch ring is not counted, so a board whose only cube is still on the ring is
// empty for IsBoardEmpty.
int AGameField::InnerCubeCount() const {
  int count = 0;
  for (int row = FirstInner; row <= LastInner; ++row)
    for (int col = FirstInner; col <= LastInner; ++col) count += m_Cells[CellIndex(row, col)] != nullptr;
  return count;
}

int AGameField::CountEmptyCells() const { return InnerCells - InnerCubeCount(); }

bool AGameField::IsBoardEmpty() const { return InnerCubeCount() == 0; }

// Only cells are searched, so a cube that is in m_Exploding and no longer in a cell does not keep
// its colour on the board.
int AGameField::CountCubesOfColour(int colour) const {
  int count = 0;
  for (int row = FirstInner; row <= LastInner; ++row) {
    for (int col = FirstInner; col <= LastInner; ++col) {
      const ACube* cube = m_Cells[CellIndex(row, col)];
      count += cube && cube->m_Colour == colour;
    }
  }
  return count;
}

}  // namespace SpaceVorlix
