// The board's header in the move log: written for a new game, read back by
// a replay board, and refused where damaged.

#include "game/tables/replay_header.h"
#include "tests/game/board/board_test_util.h"

namespace board_test {
namespace {

using SpaceVorlix::MoveLog;
using SpaceVorlix::MoveLogReader;
using SpaceVorlix::ReplayHeader;

class ReplayHeaderTest : public BoardTest {
 protected:
  // The two colours are set by hand to known values on different sides, so that a mix-up of sides
  // or of current and next would show after reading.
  MoveLog header_of_new_board() {
    make({}, 1, PlayMode::Strategy, SkillLevel::Expert, GameRules::Quadcolor);
    board->FillInitialCubes();
    board->m_CurrentRight = 4;
    board->m_NextDown = 6;
    MoveLog log;
    board->WriteReplayHeader(log);
    return log;
  }

  // A fresh Unicolor board reads the text of the log.
  bool read_back(const MoveLog& log) {
    delete board;
    // Rules and level differ from those of the written board, so matching values afterwards can
    // only have come from the log.
    board = new AGameField(screen.get(), GameRules::Unicolor, SkillLevel::Novice, PlayMode::Strategy);
    MoveLogReader reader(SpaceVorlix::move_log::to_text(log));
    return board->ReadReplayHeader(reader);
  }
};

TEST_F(ReplayHeaderTest, NewBoardRoundTripsThroughText) {
  const MoveLog log = header_of_new_board();
  // 13 x 13 = 169 cells, ring included, and 21 values besides.
  ASSERT_EQ(log.size(), 190u);
  EXPECT_EQ(log[ReplayHeader::kFinalCount], -10);
  EXPECT_EQ(log[ReplayHeader::kColumns], 13);
  EXPECT_EQ(log[ReplayHeader::kRows], 13);
  const std::vector<std::string> before = picture();
  ASSERT_TRUE(read_back(log));
  EXPECT_EQ(board->FinalCount, -10) << "the sign survives the text";
  EXPECT_EQ(board->Rules, GameRules::Quadcolor);
  EXPECT_EQ(board->GameMode, SkillLevel::Expert);
  EXPECT_EQ(board->m_CurrentRight, 4);
  EXPECT_EQ(board->m_NextDown, 6);
  EXPECT_EQ(board->VV, 24);
  EXPECT_EQ(board->Count, 8);
  EXPECT_EQ(picture(), before);
  expect_cubes_in_place();
  // Writing the restored board again covers the fields not compared one by one above.
  MoveLog again;
  board->WriteReplayHeader(again);
  EXPECT_EQ(again, log);
}

struct Damage {
  const char* name;
  int index;
  int32_t value;
  // Cells are read in order, so a bad value late in the grid leaves the cubes before it on the
  // board, while one ahead of the first inner cell leaves none.
  bool cells_read;  // the reading got as far as the cells
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedHeader : public ReplayHeaderTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedHeader, StopsReadingThere) {
  MoveLog log = header_of_new_board();
  log[GetParam().index] = GetParam().value;
  EXPECT_FALSE(read_back(log));
  int cubes = 0;
  for (const ACube* cube : board->m_Cells) cubes += cube != nullptr;
  if (GetParam().cells_read) {
    EXPECT_GT(cubes, 0);
  } else {
    EXPECT_EQ(cubes, 0);
  }
  // Whatever was read, no cube may have reached the top or bottom ring row.
  for (int r : {0, 12})
    for (int c = 0; c < 13; ++c) EXPECT_EQ(board->CubeAt(r, c), nullptr) << "ring " << r << "," << c;
}

// Cells lie 13 to a row from kFirstCell. Offset 5 is (0,5), on the ring ahead of all inner cells;
// 5 * 13 + 12 is (5,12), on the right ring; 100 is (7,9), an inner cell where 7 is wrong because
// colours end at 6.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedHeader,
    ::testing::Values(Damage{"TwelveColumns", ReplayHeader::kColumns, 12, false},
                      Damage{"FourteenRows", ReplayHeader::kRows, 14, false},
                      Damage{"BottomNextSeven", ReplayHeader::kNextBottom, 7, false},
                      Damage{"NewCubes200", ReplayHeader::kNewCubes, 200, false},
                      Damage{"CubeOnTopRing", ReplayHeader::kFirstCell + 5, 3, false},
                      Damage{"CubeOnRightRing", ReplayHeader::kFirstCell + 5 * 13 + 12, 3, true},
                      Damage{"CellSeven", ReplayHeader::kFirstCell + 100, 7, true}));

// CellIndex is static and serves all boards. If the refused width of 12 were kept, (1,1) would
// land on index 13 instead of 14 in the boards made afterwards.
TEST_F(ReplayHeaderTest, TwelveColumnsLeaveTheGridAlone) {
  MoveLog log = header_of_new_board();
  log[ReplayHeader::kColumns] = 12;
  EXPECT_FALSE(read_back(log));
  // A later board still puts cubes where a 13-column grid has them.
  make({".....111"}, 1);
  put(1, 1, 2);
  ASSERT_TRUE(launch(BoardSide::Down, 13, 5));
  EXPECT_EQ(board->Score, 100);
  EXPECT_EQ(picture()[0], "2..........");
}

}  // namespace
}  // namespace board_test
