// The board as keys of a settings document: written for saved games, undo
// snapshots and skin changes, and read back with every value checked.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/config/config.h"
#include "engine/screen/engine.h"
#include "game/board/game_field.h"

namespace SpaceVorlix {

namespace {

constexpr const char* kPrefix = "Game.GameField.";
// The limits below reject and do not clamp: one value outside its inclusive range makes ReadState
// give up the whole document.
constexpr int kHighestScore = 9999999;
constexpr int kFewestNewCubes = 4;
constexpr int kMostNewCubes = 128;
constexpr int kSlowest = 1;
constexpr int kFastest = 36;

std::string key(const char* name) { return std::string(kPrefix) + name; }

// Index 168, the last cell of the 13 x 13 grid, becomes "Game.GameField.Cube_168". SaveState and
// ReadCells must both build their keys here to find each other's cells.
std::string cell_key(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Cube_%d", index);
  return key(name);
}

// The index is split back into row and column: 25 is row 1, column 12 and lies on the ring, while
// 14 is row 1, column 1 and does not.
bool on_ring(int index) {
  const int row = index / GridColumns, col = index % GridColumns;
  return row < FirstInner || row > LastInner || col < FirstInner || col > LastInner;
}

bool in_range(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

void AGameField::SaveState(OConfig& document) const {
  document.SetInt(key("Count"), Count);
  document.SetInt(key("maxcount"), maxcount);
  document.SetInt(key("maxcountforlevel"), maxcountforlevel);
  document.SetInt(key("FinalCount"), FinalCount);
  document.SetInt(key("currentColorRigth"), m_CurrentRight);
  document.SetInt(key("currentColorLeft"), m_CurrentLeft);
  document.SetInt(key("currentColorUp"), m_CurrentUp);
  document.SetInt(key("currentColorDown"), m_CurrentDown);
  document.SetInt(key("nextColorRigth"), m_NextRight);
  document.SetInt(key("nextColorLeft"), m_NextLeft);
  document.SetInt(key("nextColorUp"), m_NextUp);
  document.SetInt(key("nextColorDown"), m_NextDown);
  document.SetInt(key("Rules"), Rules);
  document.SetInt(key("GameMode"), GameMode);
  document.SetInt(key("MainMode"), MainMode);
  document.SetInt(key("Score"), Score);
  document.SetDouble(key("VV"), VV);
  document.SetInt(key("NewCubes"), NewCubes);
  // ReadState loads this key into m_ArcadeMs, so a restored board starts its Arcade step from
  // zero.
  document.SetInt(key("pause"), 0);
  document.SetInt(key("m_ScoreCoeff"), m_ScoreCoeff);
  // Empty cells are written too, as 0, because ReadCells takes a missing key as a failure.
  for (int i = 0; i < GridCells; ++i) document.SetInt(cell_key(i), m_Cells[i] ? m_Cells[i]->m_Colour : 0);
}

// A continued game needs a cube to play on; undo and skin changes restore
// boards whose last cubes are still fading out, and those end as cleared.
void AGameField::LoadState(OConfig& document) { ReadState(document, true); }

void AGameField::RestoreState(OConfig& document) { ReadState(document, false); }

// Reads in stages and sets NewGameRequested when one fails: counters and colours first, then rules
// and numbers, and the cells last, so that a bad value in the earlier stages leaves the cubes
// untouched. Fields read before a failure keep their new values.
void AGameField::ReadState(OConfig& document, bool need_cubes) {
  bool failed = false;
  // The field's current value is the default, so a missing optional key changes nothing.
  // m_NotFound is tested straight after GetInt, before another lookup can change it.
  const auto read = [&](const char* name, int& value, bool required) {
    value = document.GetInt(key(name), value);
    if (required) failed = failed || document.m_NotFound;
  };
  read("Count", Count, true);
  read("maxcount", maxcount, true);
  read("maxcountforlevel", maxcountforlevel, true);
  read("FinalCount", FinalCount, true);
  read("currentColorRigth", m_CurrentRight, true);
  read("currentColorLeft", m_CurrentLeft, true);
  read("currentColorUp", m_CurrentUp, true);
  read("currentColorDown", m_CurrentDown, true);
  read("nextColorRigth", m_NextRight, true);
  read("nextColorLeft", m_NextLeft, true);
  read("nextColorUp", m_NextUp, true);
  read("nextColorDown", m_NextDown, false);
  bool colours_ok = !failed;
  for (int c : {m_CurrentRight, m_CurrentLeft, m_CurrentUp, m_CurrentDown, m_NextRight, m_NextLeft, m_NextUp,
                m_NextDown})
    colours_ok = colours_ok && is_cube_colour(c);
  if (!colours_ok) {
    NewGameRequested = 1;
    return;
  }
  read("Rules", Rules, true);
  read("GameMode", GameMode, true);
  read("MainMode", MainMode, true);
  read("Score", Score, true);
  int speed = static_cast<int>(VV);
  read("VV", speed, true);
  VV = speed;
  read("NewCubes", NewCubes, false);
  read("pause", m_ArcadeMs, false);
  read("m_ScoreCoeff", m_ScoreCoeff, false);
  // Under Unicolor the four sides share one current colour and one next colour; the two may differ
  // from each other.
  const bool unicolor_ok = Rules != GameRules::Unicolor ||
                           (m_CurrentRight == m_CurrentLeft && m_CurrentLeft == m_CurrentUp &&
                            m_CurrentUp == m_CurrentDown && m_NextRight == m_NextLeft &&
                            m_NextLeft == m_NextUp && m_NextUp == m_NextDown);
  if (failed || !in_range(Rules, 0, 3) || !in_range(GameMode, 0, 3) || !in_range(Score, 0, kHighestScore) ||
      !in_range(NewCubes, kFewestNewCubes, kMostNewCubes) || !in_range(speed, kSlowest, kFastest) || !unicolor_ok) {
    NewGameRequested = 1;
    return;
  }
  // Cleared first, since RestoreCube marks a colour as in play for each cube it puts back. A
  // colour without a stored cube stays out of play.
  std::fill(std::begin(m_InPlay), std::end(m_InPlay), 0);
  if (!ReadCells(document) || (need_cubes && IsBoardEmpty())) {
    NewGameRequested = 1;
    return;
  }
  if (MainMode == PlayMode::Shootout && !m_Simulation) {
    ReplaceText(m_MissesText, "You have %d misses", Count, 120, 290, false);
    if (m_Screen) m_Screen->SortByZ();
  }
}

// False at the first cell whose value is missing or not a colour, or that
// puts a cube on the launch ring, which no board ever holds.
bool AGameField::ReadCells(OConfig& document) {
  for (int i = 0; i < GridCells; ++i) {
    // The old cube goes and the cell is nulled before the stored value is checked, so that a
    // return below leaves no pointer to a deleted cube. A failure at cell 20 leaves restored cubes
    // before it and the old ones after it.
    if (m_Cells[i]) DiscardCube(m_Cells[i]);
    m_Cells[i] = nullptr;
    const int c = document.GetInt(cell_key(i), -1);
    if (document.m_NotFound || !in_range(c, CubeColour::Empty, CubeColour::Last)) return false;
    // Tested before the ring, because ring cells are stored as empty and have to pass.
    if (c == CubeColour::Empty) continue;
    if (on_ring(i)) return false;
    RestoreCube(i, c);
  }
  return true;
}

}  // namespace SpaceVorlix
