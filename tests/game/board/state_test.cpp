// The board's keys: a round trip through a settings document, and every
// check that makes a stored board fail.

#include <ostream>
#include <string>

#include "engine/cliptext/clip_string.h"
#include "engine/config/config.h"
#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

// Saves a prepared board into an in-memory settings document, changes or removes single keys, and
// lets a freshly made board read the result. Acceptance is judged by the global NewGameRequested,
// which stays 0 when the document is taken and is set when it is refused. Most tests go through
// saved() and then restore(), which replaces the fixture's board, so pointers into the old one are
// dead afterwards.
std::string key(const std::string& name) { return "Game.GameField." + name; }

class State : public BoardTest {
 protected:
  // A saved mid-game Strategy board of colours 2 and 5.
  OConfig saved(int kind = GameRules::Quadcolor, int mode = PlayMode::Strategy) {
    // Cells are numbered row * 13 + column, with an outer ring at rows and columns 0 and 12. These
    // cubes therefore lie in cells 14, 16 and 44.
    make({"2.5", "", "....5"}, 2, mode, SkillLevel::Expert, kind);
    // The numbers set here all differ, so two keys mixed up on reading would make RoundTrip fail.
    board->Count = 3;
    board->maxcount = 6;
    board->maxcountforlevel = 7;
    board->FinalCount = -10;
    board->m_NextDown = 5;
    board->Score = 1234;
    board->VV = 24;
    board->NewCubes = 10;
    board->m_ScoreCoeff = 8;
    board->m_ArcadeMs = 700;
    OConfig document;
    board->SaveState(document);
    return document;
  }

  // A new board of another kind reads the document.
  void restore(OConfig& document, bool load = false) {
    // The new board differs in kind and level from the saved one, so matching values afterwards
    // must come from the document.
    delete board;
    board = new AGameField(screen.get(), GameRules::Unicolor, SkillLevel::Novice, PlayMode::Strategy);
    // The flag is global and outlives the board. Without this reset, a second restore in the same
    // test would still see the first one's refusal.
    NewGameRequested = 0;
    if (load)
      board->LoadState(document);
    else
      board->RestoreState(document);
  }
};

TEST_F(State, RoundTrip) {
  OConfig document = saved();
  EXPECT_EQ(document.m_Values[key("VV")], "24.000000");
  EXPECT_EQ(document.GetInt(key("pause"), -1), 0);
  restore(document, true);
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(board->Count, 3);
  EXPECT_EQ(board->maxcount, 6);
  EXPECT_EQ(board->maxcountforlevel, 7);
  EXPECT_EQ(board->FinalCount, -10);
  EXPECT_EQ(board->Rules, GameRules::Quadcolor);
  EXPECT_EQ(board->GameMode, SkillLevel::Expert);
  EXPECT_EQ(board->Score, 1234);
  EXPECT_EQ(board->VV, 24);
  EXPECT_EQ(board->NewCubes, 10);
  EXPECT_EQ(board->m_ScoreCoeff, 8);
  // The 700 set before saving is lost, because a Strategy board stores 0 under "pause".
  EXPECT_EQ(board->m_ArcadeMs, 0);
  EXPECT_EQ(board->m_NextDown, 5);
  EXPECT_EQ(board->m_CurrentRight, 2);
  EXPECT_EQ(picture()[0], "2.5........");
  EXPECT_EQ(picture()[2], "....5......");
  expect_cubes_in_place();
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(board->m_InPlay[c] != 0, c == 2 || c == 5) << c;
}

// Absence is tolerated for this key, but a stored colour of 7 is refused, as the table below
// shows.
TEST_F(State, MissingBottomNextColourKeepsTheBoardsOwn) {
  OConfig document = saved();
  document.m_Values.erase(key("nextColorDown"));
  restore(document);
  EXPECT_FALSE(NewGameRequested);
  EXPECT_TRUE(is_cube_colour(board->m_NextDown));
}

struct BadValue {
  const char* name;
  std::string key;     // without the prefix
  std::string value;   // empty: the key is removed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadValue. Failures then print the row's name.
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class Refused : public State, public ::testing::WithParamInterface<BadValue> {};

TEST_P(Refused, RequestsANewGame) {
  OConfig document = saved();
  // An empty value stands for removal, so the table cannot express a key stored with empty text.
  if (GetParam().value.empty())
    document.m_Values.erase(key(GetParam().key));
  else
    document.m_Values[key(GetParam().key)] = GetParam().value;
  restore(document);
  EXPECT_TRUE(NewGameRequested);
}

// Cube_70 is row 5, column 5 (5 * 13 + 5), inside the play area. Cube_5 is row 0, Cube_160 row 12,
// Cube_65 column 0 and Cube_64 column 12, where even a valid colour is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(BadValue{"NewCubesBelow", "NewCubes", "3"}, BadValue{"NewCubesAbove", "NewCubes", "129"},
                      BadValue{"SpeedZero", "VV", "0.5"}, BadValue{"SpeedAbove", "VV", "37.000000"},
                      BadValue{"ScoreAbove", "Score", "10000000"}, BadValue{"ScoreNegative", "Score", "-1"},
                      BadValue{"ColourZero", "currentColorUp", "0"}, BadValue{"ColourSeven", "nextColorLeft", "7"},
                      BadValue{"BottomNextSeven", "nextColorDown", "7"}, BadValue{"RulesFour", "Rules", "4"},
                      BadValue{"LevelFour", "GameMode", "4"}, BadValue{"CellSeven", "Cube_70", "7"},
                      BadValue{"CellNegative", "Cube_70", "-1"}, BadValue{"MissingCount", "Count", ""},
                      BadValue{"MissingMainMode", "MainMode", ""}, BadValue{"MissingSpeed", "VV", ""},
                      BadValue{"MissingCell", "Cube_100", ""},
                      BadValue{"CubeOnTopRing", "Cube_5", "3"}, BadValue{"CubeOnBottomRing", "Cube_160", "2"},
                      BadValue{"CubeOnLeftRing", "Cube_65", "2"}, BadValue{"CubeOnRightRing", "Cube_64", "5"}));

TEST_F(State, UnicolorNeedsOneColourPerRow) {
  OConfig document = saved(GameRules::Unicolor);
  restore(document);
  EXPECT_TRUE(NewGameRequested) << "current colours 2, next 2, 2, 2, 5";
  // Only the kind changes, which shows that the colours were refused because of the Unicolor rule.
  document.SetInt(key("Rules"), GameRules::Quadcolor);
  restore(document);
  EXPECT_FALSE(NewGameRequested);
}

TEST_F(State, MissingCellStopsAfterTheEarlierCells) {
  OConfig document = saved();
  // Cell 40 is row 3, column 1, between the cubes in cells 14 and 44. A refused read leaves the
  // cubes placed so far on the board.
  document.m_Values.erase(key("Cube_40"));
  restore(document);
  EXPECT_TRUE(NewGameRequested);
  EXPECT_NE(board->CubeAt(1, 1), nullptr) << "cell 14 was read";
  EXPECT_EQ(board->CubeAt(3, 5), nullptr) << "cell 44 was not";
}

TEST_F(State, UncheckedValuesAreTakenAsStored) {
  OConfig document = saved();
  document.SetInt(key("m_ScoreCoeff"), 300000000);
  document.SetInt(key("pause"), 2147483647);
  // The count is not compared with the three cubes actually stored.
  document.SetInt(key("Count"), -5);
  restore(document);
  EXPECT_FALSE(NewGameRequested);
  EXPECT_EQ(board->m_ScoreCoeff, 300000000);
  EXPECT_EQ(board->m_ArcadeMs, 2147483647);
  EXPECT_EQ(board->Count, -5);
}

TEST_F(State, BoardWithoutCubesIsNoGameToContinue) {
  make({});
  OConfig document;
  board->SaveState(document);
  restore(document, true);
  EXPECT_TRUE(NewGameRequested) << "a continued game needs cubes";
  restore(document, false);
  EXPECT_FALSE(NewGameRequested) << "undo of the last explosion ends as cleared";
  EXPECT_TRUE(board->IsBoardEmpty());
}

TEST_F(State, ShootoutRebuildsItsMissesText) {
  OConfig document = saved(GameRules::Quadcolor, PlayMode::Shootout);
  // restore() would make a Strategy board, so the Shootout board is built here by hand.
  delete board;
  board = new AGameField(screen.get(), GameRules::Quadcolor, SkillLevel::Novice, PlayMode::Shootout);
  board->RestoreState(document);
  ASSERT_NE(board->m_MissesText, nullptr);
  EXPECT_EQ(board->m_MissesText->m_Text, "You have 3 misses");
}

}  // namespace
}  // namespace board_test
