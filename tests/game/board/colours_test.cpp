// The colour supply of the sides, with the generator seeded so that every
// draw can be named.

#include <algorithm>
#include <array>
#include <ostream>

#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

// The helpers write straight to the board's fields, so make must run first. Arrays of four colours
// run right, left, up, down throughout, the order in which the board draws them.
class Colours : public BoardTest {
 protected:
  void in_play(std::initializer_list<int> colours) {
    std::fill(std::begin(board->m_InPlay), std::end(board->m_InPlay), 0);
    for (int c : colours) board->m_InPlay[c] = 1;
  }
  void set_current(int right, int left, int up, int down) {
    board->m_CurrentRight = right, board->m_CurrentLeft = left, board->m_CurrentUp = up, board->m_CurrentDown = down;
  }
  void set_next(int right, int left, int up, int down) {
    board->m_NextRight = right, board->m_NextLeft = left, board->m_NextUp = up, board->m_NextDown = down;
  }
  std::array<int, 4> current() const {
    return {board->m_CurrentRight, board->m_CurrentLeft, board->m_CurrentUp, board->m_CurrentDown};
  }
  std::array<int, 4> next() const { return {board->m_NextRight, board->m_NextLeft, board->m_NextUp, board->m_NextDown}; }
};

TEST_F(Colours, RandomColourPicksAmongColoursInPlay) {
  make({});
  in_play({2, 5, 6});
  plat::crt_srand(9);
  Rng rng(9);
  // The draw is an index into the colours in play, in ascending order: a draw of 7 gives 7 % 3 =
  // 1, which is colour 5.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(board->RandomColour(), (std::array{2, 5, 6}[rng.next() % 3]));
  in_play({});
  EXPECT_EQ(board->RandomColour(), 0);
  EXPECT_EQ(plat::crt_rand(), rng.next()) << "no colour in play draws nothing";
}

TEST_F(Colours, NewBoardDrawsItsSideColoursInOrder) {
  for (int kind : {GameRules::Unicolor, GameRules::Quadcolor, GameRules::SmartMix, GameRules::AdvancedMix}) {
    plat::crt_srand(5);
    Rng rng(5);
    AGameField b(screen.get(), kind, SkillLevel::Easyride, PlayMode::Strategy);
    const bool one = kind == GameRules::Unicolor || kind == GameRules::SmartMix;
    std::array<int, 8> want{};
    // The four current colours come first, then the four next ones. Unicolor and SmartMix draw
    // once for each group and repeat it: draws of 4 and 8 give 2 on every current side and 3 on
    // every next one. The other kinds draw all eight.
    for (int i = 0; i < 8; ++i) want[i] = one && i % 4 != 0 ? want[i - 1] : 1 + rng.next() % 3;
    EXPECT_EQ((std::array{b.m_CurrentRight, b.m_CurrentLeft, b.m_CurrentUp, b.m_CurrentDown, b.m_NextRight,
                          b.m_NextLeft, b.m_NextUp, b.m_NextDown}),
              want)
        << kind;
  }
}

TEST_F(Colours, NewBoardAtEasyrideUsesThreeColours) {
  make({});
  delete board;
  // Built directly because make overwrites m_InPlay from its picture, which would hide the set the
  // constructor chose.
  board = new AGameField(screen.get(), GameRules::Quadcolor, SkillLevel::Easyride, PlayMode::Strategy);
  board->FillInitialCubes();
  for (const ACube* cube : board->m_Cells) {
    if (!cube) continue;
    EXPECT_LE(cube->m_Colour, 3);
  }
  EXPECT_EQ(board->CountColoursInPlay(), 3);
}

struct TakeCase {
  int kind, side;
  std::array<int, 4> want;  // right, left, up, down
};

// GoogleTest finds this by its name and argument type, and uses it to print the case in failure
// messages.
void PrintTo(const TakeCase& c, std::ostream* os) { *os << "kind " << c.kind << " side " << c.side; }

class TakeNext : public Colours, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakeNext, CurrentColoursTakeTheNextOnes) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GetParam().kind);
  set_current(1, 2, 3, 4);
  // Each next colour differs from the current one on its side, so a side that took its colour can
  // be told from one that did not.
  set_next(5, 6, 5, 6);
  board->TakeNextColours(GetParam().side);
  EXPECT_EQ(current(), GetParam().want);
}

// Quadcolor and Unicolor replace all four sides whatever side is passed. SmartMix and AdvancedMix
// replace only the launched side, or all four for BoardSide::All; a 7 matches no side there and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Table, TakeNext,
                         ::testing::Values(TakeCase{GameRules::Quadcolor, BoardSide::Left, {5, 6, 5, 6}},
                                           TakeCase{GameRules::Unicolor, 7, {5, 6, 5, 6}},
                                           TakeCase{GameRules::SmartMix, BoardSide::Left, {1, 6, 3, 4}},
                                           TakeCase{GameRules::AdvancedMix, BoardSide::Down, {1, 2, 3, 6}},
                                           TakeCase{GameRules::AdvancedMix, BoardSide::Right, {5, 2, 3, 4}},
                                           TakeCase{GameRules::SmartMix, BoardSide::All, {5, 6, 5, 6}},
                                           TakeCase{GameRules::SmartMix, 7, {1, 2, 3, 4}}));

TEST_F(Colours, AdvancedMixRedrawsOnlyTheUsedSide) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GameRules::AdvancedMix);
  // With a single colour in play the redraw can only give 4, so no seed is needed.
  in_play({4});
  set_next(1, 2, 3, 5);
  ColourRepeatCount = 2;
  board->ChooseNextColours(BoardSide::Left);
  EXPECT_EQ(next(), (std::array{1, 4, 3, 5}));
  // BoardSide::All redraws nothing here; otherwise the other sides would turn to 4 as well.
  board->ChooseNextColours(BoardSide::All);
  EXPECT_EQ(next(), (std::array{1, 4, 3, 5}));
  EXPECT_EQ(ColourRepeatCount, 2);
}

TEST_F(Colours, QuadcolorDrawsFreshOrDealsTheCurrentColours) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GameRules::Quadcolor);
  in_play({1, 2, 3, 4, 5, 6});
  plat::crt_srand(3);
  Rng rng(3);
  // Both generators run on through all the moves, so one draw too many or too few in any move puts
  // the later ones out of step.
  for (int move = 0; move < 200; ++move) {
    set_current(1, 2, 3, 4);
    const int repeats = ColourRepeatCount;
    board->ChooseNextColours(BoardSide::Down);
    std::array<int, 4> want{};
    // The first draw is used up even when the repeat count alone forces fresh colours, so it has
    // to stay on the left of the ||.
    if (rng.next() % 101 > 50 || repeats > 3) {
      for (int& c : want) c = 1 + rng.next() % 6;
      EXPECT_EQ(ColourRepeatCount, 0);
    } else {
      // Dealing takes the current colours without putting any back, and draws even for the last
      // one. Draws 6, 1, 3, 5 pick index 2 of {1,2,3,4}, 1 of {1,2,4}, 1 of {1,4} and 0 of {1},
      // giving 3, 2, 4, 1.
      std::vector<int> deck = {1, 2, 3, 4};
      for (int& c : want) {
        const size_t i = static_cast<size_t>(rng.next()) % deck.size();
        c = deck[i];
        deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(i));
      }
      EXPECT_EQ(ColourRepeatCount, repeats + 1);
    }
    ASSERT_EQ(next(), want) << "move " << move;
  }
}

// A fresh colour equal to the right side's stays and counts as a repeat;
// any other is drawn once more without the right side's colour.
TEST_F(Colours, FifthMoveAfterFourRepeatsDrawsFresh) {
  for (int kind : {GameRules::Unicolor, GameRules::SmartMix}) {
    make({}, 1, PlayMode::Strategy, SkillLevel::Novice, kind);
    in_play({1, 2, 3});
    for (unsigned seed = 1; seed <= 60; ++seed) {
      plat::crt_srand(seed);
      Rng rng(seed);
      set_current(2, 2, 2, 2);
      set_next(2, 2, 2, 2);
      // A count above 3 forces the fresh draw, whatever the first number says.
      ColourRepeatCount = 4;
      board->ChooseNextColours(BoardSide::Up);
      rng.next();  // the fresh-or-not draw, unused here
      int want = 1 + rng.next() % 3;
      const int repeats = want == 2 ? 5 : 0;
      // With the 2 left out, the second draw picks between 1 and 3. For example, a first draw of 5
      // gives 3, which is not 2, so an even number next makes it 1 and an odd one 3.
      if (want != 2) want = (std::array{1, 3}[rng.next() % 2]);
      EXPECT_EQ(next(), (std::array{want, want, want, want})) << kind << " seed " << seed;
      EXPECT_EQ(ColourRepeatCount, repeats);
      EXPECT_TRUE(board->m_InPlay[2]) << "taken out for one draw only";
      // Checks the number of draws too: two when the colour stays, three when it is drawn again.
      EXPECT_EQ(plat::crt_rand(), rng.next());
    }
  }
}

TEST_F(Colours, UnicolorKeepsTheColourWhenNotDrawingFresh) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GameRules::Unicolor);
  in_play({1, 2, 3});
  for (unsigned seed = 1; seed <= 40; ++seed) {
    plat::crt_srand(seed);
    Rng rng(seed);
    set_current(3, 3, 3, 3);
    set_next(1, 1, 1, 1);
    ColourRepeatCount = 0;
    board->ChooseNextColours(BoardSide::Up);
    // Seeds that lead to a fresh draw are skipped; only the keeping branch is checked here.
    if (rng.next() % 101 > 50) continue;
    // The kept colour comes from the current sides (3), not from the earlier next ones (1).
    EXPECT_EQ(next(), (std::array{3, 3, 3, 3}));
    EXPECT_EQ(ColourRepeatCount, 1);
  }
}

// Leaving out the right side's colour would empty the choice here, and RandomColour gives 0 when
// nothing is in play. The sides must keep 3 instead.
TEST_F(Colours, OneColourInPlayStaysOnEverySide) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GameRules::SmartMix);
  in_play({3});
  set_current(3, 3, 3, 3);
  for (int move = 0; move < 20; ++move) {
    board->ChooseNextColours(BoardSide::Up);
    board->TakeNextColours(BoardSide::Up);
    EXPECT_EQ(next(), (std::array{3, 3, 3, 3}));
  }
  EXPECT_GT(ColourRepeatCount, 0);
}

TEST_F(Colours, RightSideColourOutOfRangeIsNoIndex) {
  make({}, 1, PlayMode::Strategy, SkillLevel::Novice, GameRules::SmartMix);
  in_play({2, 5});
  // Colour 0 stands for no colour, so it must not be taken out of play and put back like a real
  // one: that would leave m_InPlay[0] set.
  set_current(0, 0, 0, 0);
  board->ChooseNextColours(BoardSide::Up);
  const int c = board->m_NextUp;
  // The generator is not seeded here, so either colour in play is accepted.
  EXPECT_TRUE(c == 2 || c == 5);
  EXPECT_FALSE(board->m_InPlay[0]);
}

}  // namespace
}  // namespace board_test
