/*
 * Checks the list of numbers that records a game, from single values up to whole records. The
 * tests build a header, launches and waves of new cubes as a MoveLog, turn it into text with
 * to_text and read it back in one of two ways: from_text gives a log again, while a MoveLogReader
 * hands out values one by one to the header and record functions. The reader's failed state joins
 * these steps: the first value that is missing or refused sets it, and later reads then fail too,
 * so a damaged log ends its replay at a known place.
 */
#include "game/tables/move_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/tables/replay_header.h"

namespace SpaceVorlix {
namespace {

// A header as a new Strategy board at level 1 would write it.
ReplayHeader sample_header() {
  // These values must pass every check of read_replay_header, because other tests change a single
  // value and expect that one alone to decide the result.
  ReplayHeader h;
  h.Count = 12;
  h.maxcount = 12;
  h.maxcountforlevel = 12;
  h.FinalCount = -10;
  // With Rules 0 the header check wants the same current colour on all four sides, and likewise
  // one next colour.
  h.CurrentRight = h.CurrentLeft = h.CurrentTop = h.CurrentBottom = 3;
  h.NextTop = h.NextBottom = h.NextLeft = h.NextRight = 1;
  h.Rules = 0;
  h.GameMode = 1;
  h.Score = 0;
  h.VV = 24;
  h.NewCubes = 4;
  h.m_ArcadeMs = 0;
  h.m_ScoreCoeff = 10;
  // Fills a chequered inner board: only cells whose row and column add up to an even number get a
  // colour, and the remainder by 6 plus 1 keeps it in 1 to 6. Cell (1, 1) has index 14 and gets 1
  // + 14 % 6 = 3. Cell (1, 2) stays empty, and so does the ring of rows and columns 0 and 12,
  // where a colour would fail the header check.
  for (int r = 1; r <= 11; ++r) {
    for (int c = 1; c <= 11; ++c) {
      if ((r + c) % 2 == 0) h.Cells[r * 13 + c] = 1 + (r * 13 + c) % 6;
    }
  }
  return h;
}

MoveLog header_log(const ReplayHeader& h) {
  MoveLog log;
  h.Append(log);
  return log;
}

// A valid launch from the upper side, so row 0 and a column from 1 to 11. The damaged-record cases
// rely on all its other values being acceptable.
MoveRecord sample_move() {
  MoveRecord m;
  m.Count = 12;
  m.maxcount = 12;
  m.Side = move_log::kSideUp;
  m.Row = 0;
  m.Col = 5;
  m.CurrentTop = m.CurrentBottom = m.CurrentLeft = m.CurrentRight = 3;
  m.NextTop = m.NextBottom = m.NextLeft = m.NextRight = 1;
  m.NewCubesFlag = 0;
  return m;
}

// Stops at the first failed read, so the reader has failed when this returns, even if the text
// simply came to its end.
std::vector<int32_t> read_all(MoveLogReader& reader) {
  std::vector<int32_t> values;
  int32_t value = 0;
  while (reader.Read(value)) values.push_back(value);
  return values;
}

TEST(MoveLog, LaunchRecordText) {
  MoveLog log;
  // A move is written in two steps, the launch first and the flag for new cubes once the board has
  // settled. Together they must give the same fifteen values that Append writes in one go.
  sample_move().AppendLaunch(log);
  MoveRecord::AppendSettled(log, false);
  EXPECT_EQ(move_log::to_text(log), "0 12 12 2 0 5 3 3 3 3 1 1 1 1 0 ");
  EXPECT_EQ(move_log::to_text(MoveLog{}), "");
}

// The order matters because the header uses another one for its current colours: right, left, top,
// bottom. Different values on the four sides make a swapped pair show.
TEST(MoveLog, MoveRecordKeepsTopBottomLeftRightOrder) {
  MoveRecord m = sample_move();
  m.CurrentTop = 1, m.CurrentBottom = 2, m.CurrentLeft = 3, m.CurrentRight = 4;
  m.NextTop = 5, m.NextBottom = 6, m.NextLeft = 1, m.NextRight = 2;
  m.NewCubesFlag = 1;
  MoveLog log;
  m.Append(log);
  EXPECT_EQ(log, (MoveLog{0, 12, 12, 2, 0, 5, 1, 2, 3, 4, 5, 6, 1, 2, 1}));
  EXPECT_EQ(log.size(), MoveRecord::kValues);
}

// Four head values come first: the type 1, the two counts and NewCubes. Three values per cube
// follow. NewCubes is 12 here although only two cubes are listed, so the record itself does not
// tell a reader how many cubes to expect.
TEST(MoveLog, NewCubesRecordLayout) {
  NewCubesRecord wave{7, 11, 12, {{1, 2, 3}, {11, 11, 6}}};
  MoveLog log;
  wave.Append(log);
  EXPECT_EQ(log, (MoveLog{1, 7, 11, 12, 1, 2, 3, 11, 11, 6}));

  MoveLog over;  // a wave that finds the game over places nothing
  NewCubesRecord{7, 11, 12, {}}.Append(over);
  EXPECT_EQ(over.size(), NewCubesRecord::kHeadValues);
}

// Each token is converted by its leading number, so "12x" gives 12 and "x" gives 0. In "1\n2 3 "
// the line feed does not split the first token, which therefore gives 1, and the 2 is lost.
TEST(MoveLog, StoredTextIsReadAtEachBlank) {
  struct Case {
    std::string text;
    MoveLog expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"5 7 12", {5, 7}},  // the last token needs its blank
      {"5 7 12 ", {5, 7, 12}},
      {"-10 3 ", {-10, 3}},  // every new board's FinalCount
      {"+4 ", {4}},
      {"5  7 ", {5, 0, 7}},  // an empty token gives 0
      {"12x x ", {12, 0}},
      {"99999999999 -99999999999 ", {INT32_MAX, INT32_MIN}},
      {"1\n2 3 ", {1, 3}},  // only a blank ends a token
  };
  for (const auto& c : cases) EXPECT_EQ(move_log::from_text(c.text), c.expected) << '"' << c.text << '"';
}

// Unlike from_text, the reader splits at any whitespace, needs no blank after the last number and
// stops where no number starts. "12abc 5" gives 12, then fails at "abc" and never gets to the 5.
TEST(MoveLog, ReaderTakesWhitespaceSeparatedInts) {
  struct Case {
    std::string text;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"1\n\t2  3\r\n", {1, 2, 3}},
      {"-10 +4", {-10, 4}},
      {"12abc 5", {12}},  // the first read that finds no number ends it
      {"- 5", {}},
      {"x 5", {}},
      {"99999999999 -99999999999", {INT32_MAX, INT32_MIN}},
  };
  for (const auto& c : cases) {
    MoveLogReader reader(c.text);
    EXPECT_EQ(read_all(reader), c.expected) << '"' << c.text << '"';
    EXPECT_TRUE(reader.Failed());
    // A failed reader must stay failed; a second try may not pick up a number further on.
    int32_t value = 0;
    EXPECT_FALSE(reader.Read(value));
  }
}

TEST(MoveLog, TextRoundTripsThroughBothReaders) {
  MoveLog log = header_log(sample_header());
  sample_move().Append(log);
  // Append and to_text check no ranges, so a negative count passes through unchanged. The range
  // checks belong to the functions that read records.
  NewCubesRecord{-3, 0, 128, {{4, 5, 6}}}.Append(log);
  log.push_back(INT32_MIN);
  log.push_back(INT32_MAX);

  const std::string text = move_log::to_text(log);
  // The closing blank is required: from_text would drop the last number without it.
  EXPECT_EQ(text.back(), ' ');
  EXPECT_EQ(move_log::from_text(text), log);
  MoveLogReader reader(text);
  EXPECT_EQ(read_all(reader), log);
}

TEST(ReplayHeader, NewGameHeaderHoldsItsValuesInOrder) {
  ReplayHeader h = sample_header();
  // Fields set here that lie next to each other in the log get different values, so an exchanged
  // pair changes the result. Some are outside the range a reader accepts, which does not matter
  // because this log is only written.
  h.Count = 101, h.maxcount = 102, h.maxcountforlevel = 103, h.FinalCount = 104;
  h.CurrentRight = 1, h.CurrentLeft = 2, h.CurrentTop = 3, h.CurrentBottom = 4;
  h.NextTop = 5, h.NextBottom = 6, h.NextLeft = 1, h.NextRight = 2;
  h.Rules = 3, h.GameMode = 2, h.Score = 105, h.VV = 30, h.NewCubes = 106;
  h.m_ArcadeMs = 107, h.m_ScoreCoeff = 108;
  h.Columns = h.Rows = 99;  // never written: the grid is fixed
  const MoveLog log = header_log(h);
  // 21 head values and 13 * 13 = 169 cells make 190.
  ASSERT_EQ(log.size(), 190u);
  const MoveLog head(log.begin(), log.begin() + 21);
  EXPECT_EQ(head, (MoveLog{101, 102, 103, 104, 1, 2, 3, 4, 5, 6, 1, 2, 3, 2, 105, 30, 106, 13, 13, 107, 108}));
  // A cell lies at 21 + row * 13 + column, ring included, so (1, 1) is at 35 and (11, 11) at 175.
  // Cell (1, 2) is empty because 1 + 2 is odd.
  EXPECT_EQ(log[21 + 1 * 13 + 1], h.Cells[14]);
  EXPECT_EQ(log[21 + 11 * 13 + 11], h.Cells[154]);
  EXPECT_EQ(log[21 + 1 * 13 + 2], 0);
}

TEST(ReplayHeader, ValidHeaderReadsBackAndLeavesTheRecordsToFollow) {
  const ReplayHeader written = sample_header();
  MoveLog log = header_log(written);
  sample_move().Append(log);
  MoveLogReader reader(move_log::to_text(log));

  ReplayHeader read;
  const ReplayHeaderRead result = move_log::read_replay_header(reader, read);
  EXPECT_TRUE(result.m_Valid);
  EXPECT_EQ(result.m_ValuesTaken, ReplayHeader::kValues);
  // The headers are compared through the logs they write, which covers every written value at
  // once.
  EXPECT_EQ(header_log(read), header_log(written));
  EXPECT_EQ(read.FinalCount, -10);

  // The header reading must leave the reader exactly at the next record. The head gives the type
  // and both counts, and the body the remaining twelve of the fifteen values.
  MoveLogRecord type{};
  MoveRecord move;
  ASSERT_TRUE(move_log::read_record_head(reader, type, move.Count, move.maxcount));
  EXPECT_EQ(type, MoveLogRecord::Move);
  ASSERT_TRUE(move_log::read_move_body(reader, move));
  MoveLog again;
  move.Append(again);
  EXPECT_EQ(again, MoveLog(log.end() - 15, log.end()));
}

// Each case changes one value of a valid header; the reading stops at the
// first bad value, takes what it read, and fails the reader.
TEST(ReplayHeader, ChecksEachValue) {
  struct Case {
    const char* label;
    int index;
    int32_t value;
    bool valid;
    int taken;  // when not valid
  };
  constexpr int kCell = ReplayHeader::kFirstCell;
  // The count taken shows when a value is checked. Side colours are checked as they are read, so a
  // bad one at index 9 gives 10. Most other head values are judged only when the whole head is in,
  // which gives kCell. Cells are checked one by one again: index 14 gives kCell + 15.
  const std::vector<Case> cases = {
      {"bottom next colour 7", ReplayHeader::kNextBottom, 7, false, 10},
      {"right current colour 0", ReplayHeader::kCurrentRight, 0, false, 5},
      {"NewCubes 200", ReplayHeader::kNewCubes, 200, false, kCell},
      {"NewCubes 3", ReplayHeader::kNewCubes, 3, false, kCell},
      {"NewCubes 128", ReplayHeader::kNewCubes, 128, true, 0},
      {"Score -1", ReplayHeader::kScore, -1, false, kCell},
      {"Score 10000000", ReplayHeader::kScore, 10000000, false, kCell},
      {"Score 9999999", ReplayHeader::kScore, 9999999, true, 0},
      {"level 4", ReplayHeader::kGameMode, 4, false, kCell},
      {"level 3", ReplayHeader::kGameMode, 3, true, 0},
      {"VV 0", ReplayHeader::kVV, 0, false, kCell},
      {"VV 37", ReplayHeader::kVV, 37, false, kCell},
      {"VV 36", ReplayHeader::kVV, 36, true, 0},
      {"12 columns", ReplayHeader::kColumns, 12, false, kCell},
      {"1 row", ReplayHeader::kRows, 1, false, kCell},
      {"Unicolor with a different current colour", ReplayHeader::kCurrentTop, 4, false, kCell},
      {"Unicolor with a different next colour", ReplayHeader::kNextRight, 4, false, kCell},
      {"Rules taken as read", ReplayHeader::kRules, 7, true, 0},
      {"counters taken as read", ReplayHeader::kCount, -5, true, 0},
      {"inner cell 7", kCell + 14, 7, false, kCell + 15},
      {"inner cell -1", kCell + 154, -1, false, kCell + 155},
      {"ring cell (0, 5)", kCell + 5, 3, false, kCell + 6},
      {"ring cell (1, 0)", kCell + 13, 1, false, kCell + 14},
      {"ring cell (1, 12)", kCell + 25, 6, false, kCell + 26},
      {"ring cell (12, 12)", kCell + 168, 2, false, kCell + 169},
      {"empty inner cell gets a cube", kCell + 15, 6, true, 0},
  };
  for (const auto& c : cases) {
    MoveLog log = header_log(sample_header());
    log[c.index] = c.value;
    // Without a further value, the read after a bad last cell would fail for lack of text and
    // prove nothing about the check.
    log.push_back(0);  // a record follows
    MoveLogReader reader(move_log::to_text(log));
    ReplayHeader read;
    const ReplayHeaderRead result = move_log::read_replay_header(reader, read);
    EXPECT_EQ(result.m_Valid, c.valid) << c.label;
    EXPECT_EQ(reader.Failed(), !c.valid) << c.label;
    if (c.valid) continue;
    EXPECT_EQ(result.m_ValuesTaken, c.taken) << c.label;
    int32_t value = 0;
    EXPECT_FALSE(reader.Read(value)) << c.label << ": the replay must end at its next read";
    // A refused cell must stay empty in the header rather than keep the bad value.
    if (c.index >= kCell) {
      EXPECT_EQ(read.Cells[c.index - kCell], 0) << c.label;
    }
  }
}

TEST(ReplayHeader, AShortLogStopsAtItsEnd) {
  const MoveLog full = header_log(sample_header());
  struct Case {
    size_t values;
    int taken;
  };
  // Every value present is taken; once the cells are reached, the cell
  // whose value is missing counts too (it was emptied before the read).
  for (const Case c : {Case{0, 0}, Case{10, 10}, Case{20, 20}, Case{21, 22}, Case{100, 101}, Case{189, 190}}) {
    // With 21 values the head is complete and valid, so the reading goes on to the first cell and
    // counts it: 22. With 20 the head itself is short, and the count stays at 20.
    MoveLogReader reader(move_log::to_text(MoveLog(full.begin(), full.begin() + c.values)));
    ReplayHeader read;
    const ReplayHeaderRead result = move_log::read_replay_header(reader, read);
    EXPECT_FALSE(result.m_Valid) << c.values;
    EXPECT_EQ(result.m_ValuesTaken, c.taken) << c.values;
    // Took goes by index, so the last value taken is taken - 1. With nothing taken there is no
    // such index to ask for.
    if (c.taken > 0) {
      EXPECT_TRUE(result.Took(c.taken - 1)) << c.values;
    }
    EXPECT_FALSE(result.Took(c.taken));
  }
}

// A saved game's log goes through the save file's reading before it
// becomes the old game that the replay reads: the sign of FinalCount must
// survive both.
TEST(ReplayHeader, NegativeValuesSurviveSaveLoadAndReplay) {
  const MoveLog log = header_log(sample_header());
  const MoveLog loaded = move_log::from_text(move_log::to_text(log));
  MoveLogReader reader(move_log::to_text(loaded));
  ReplayHeader read;
  ASSERT_TRUE(move_log::read_replay_header(reader, read).m_Valid);
  EXPECT_EQ(read.FinalCount, -10);
}

// Launch places lie outside the inner board: row 0 or 13 for up and down, column 0 or 13 for left
// and right, with the other coordinate from 1 to 11. The far edge is 13 and not 12, although the
// stored grid ends at index 12.
TEST(MoveLogRecords, LaunchPositionsFollowTheirSide) {
  struct Case {
    int32_t side, row, col;
    bool valid;
  };
  const std::vector<Case> cases = {
      {move_log::kSideUp, 0, 1, true},     {move_log::kSideUp, 0, 11, true},
      {move_log::kSideDown, 13, 1, true},  {move_log::kSideDown, 13, 11, true},
      {move_log::kSideLeft, 1, 0, true},   {move_log::kSideLeft, 11, 0, true},
      {move_log::kSideRight, 1, 13, true}, {move_log::kSideRight, 11, 13, true},
      {move_log::kSideUp, 0, 0, false},    {move_log::kSideUp, 0, 12, false},
      {move_log::kSideUp, 13, 5, false},   {move_log::kSideDown, 12, 5, false},
      {move_log::kSideLeft, 5, 13, false}, {move_log::kSideRight, 5, 12, false},
      {move_log::kSideRight, 0, 13, false}, {0, 0, 5, false},
      {5, 0, 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(move_log::is_launch_position(c.side, c.row, c.col), c.valid)
        << c.side << ' ' << c.row << ' ' << c.col;
  }
}

// A record value no writer produces ends the reading like a missing one.
TEST(MoveLogRecords, DamagedRecordsFailTheReader) {
  struct Case {
    const char* label;
    int index;  // into the move record, or -1 for none
    int32_t value;
  };
  const std::vector<Case> cases = {
      {"record type 2", 0, 2},   {"side 5", 3, 5},          {"row off the edge", 4, 13},
      {"column on the ring", 5, 12}, {"current colour 0", 6, 0}, {"next colour 7", 13, 7},
      {"flag 2", 14, 2},
  };
  for (const auto& c : cases) {
    MoveLog log;
    sample_move().Append(log);
    // The index is the place in the written record: 0 type, 3 side, 4 row, 5 column, 6 to 9
    // current colours, 10 to 13 next colours, 14 flag. Row 13 is refused because this launch comes
    // from the upper side.
    log[c.index] = c.value;
    log.push_back(0);
    MoveLogReader reader(move_log::to_text(log));
    MoveLogRecord type{};
    MoveRecord move;
    const bool ok = move_log::read_record_head(reader, type, move.Count, move.maxcount) &&
                    move_log::read_move_body(reader, move);
    EXPECT_FALSE(ok) << c.label;
    EXPECT_TRUE(reader.Failed()) << c.label;
  }
}

TEST(MoveLogRecords, WaveCubesReadUntilTheBoardSaysEnough) {
  MoveLog log;
  NewCubesRecord{5, 9, 12, {{1, 1, 1}, {11, 11, 6}}}.Append(log);
  sample_move().Append(log);
  MoveLogReader reader(move_log::to_text(log));

  MoveLogRecord type{};
  NewCubesRecord wave;
  ASSERT_TRUE(move_log::read_record_head(reader, type, wave.Count, wave.maxcount));
  EXPECT_EQ(type, MoveLogRecord::NewCubes);
  ASSERT_TRUE(move_log::read_new_cubes_count(reader, wave.NewCubes));
  EXPECT_EQ(wave.NewCubes, 12);
  // The caller has to stop by itself. A third read would take the following move's first values
  // for a cube.
  for (int i = 0; i < 2; ++i) {  // the board had two empty cells
    NewCube cube;
    ASSERT_TRUE(move_log::read_new_cube(reader, cube));
    wave.Cubes.push_back(cube);
  }
  MoveLog again;
  wave.Append(again);
  // Four head values and two cubes of three make ten.
  EXPECT_EQ(again, MoveLog(log.begin(), log.begin() + 10));

  // Reading the move proves that the wave's reading consumed neither too much nor too little.
  MoveRecord move;
  ASSERT_TRUE(move_log::read_record_head(reader, type, move.Count, move.maxcount));
  EXPECT_EQ(type, MoveLogRecord::Move);
  EXPECT_TRUE(move_log::read_move_body(reader, move));
}

TEST(MoveLogRecords, DamagedWaveCubesFailTheReader) {
  // Each cube breaks one limit: a coordinate below 1 or above 11, or a colour below 1 or above 6.
  for (const NewCube bad : {NewCube{0, 5, 1}, NewCube{5, 12, 1}, NewCube{5, 5, 0}, NewCube{5, 5, 7}}) {
    MoveLog log;
    NewCubesRecord::AppendCube(log, bad);
    log.push_back(0);
    MoveLogReader reader(move_log::to_text(log));
    NewCube cube;
    EXPECT_FALSE(move_log::read_new_cube(reader, cube));
    EXPECT_TRUE(reader.Failed());
  }
}

}  // namespace
}  // namespace SpaceVorlix
