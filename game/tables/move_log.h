#pragma once

// The move log: everything needed to play a game again, as a flat sequence
// of ints. A replay header (replay_header.h) opens it; then one record per
// event in the order the events happened, each led by its type. Records
// carry no length: a reader mirrors the board to know how many cubes a wave
// placed.
//
// The log is stored as text, every value followed by exactly one blank.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SpaceVorlix {

using MoveLog = std::vector<int32_t>;

namespace move_log {

// The board's grid as the log addresses it. The ring (rows and columns 0
// and 12) is the launch edge; no cube is ever logged there.
constexpr int kGridSize = 13;
constexpr int kCellCount = kGridSize * kGridSize;
constexpr int kFirstInner = 1;
constexpr int kLastInner = kGridSize - 2;
// Launches from the right and the bottom name the line one past the grid.
constexpr int kFarEdge = kGridSize;

constexpr bool is_inner(int row, int col) {
  return row >= kFirstInner && row <= kLastInner && col >= kFirstInner && col <= kLastInner;
}
constexpr bool is_ring_cell(int index) {
  return !is_inner(index / kGridSize, index % kGridSize);
}
constexpr bool is_colour(int32_t value) { return value >= 1 && value <= 6; }

// BoardSide values as the log holds them.
constexpr int32_t kSideDown = 1;
constexpr int32_t kSideUp = 2;
constexpr int32_t kSideRight = 3;
constexpr int32_t kSideLeft = 4;

// Whether (side, row, col) is a launch from an edge position 1 to 11: top
// (Up, 0, p), left (Left, p, 0), right (Right, p, 13), bottom (Down, 13, p).
bool is_launch_position(int32_t side, int32_t row, int32_t col);

// "%d " for every value, nothing else; an empty log is the empty text.
std::string to_text(const MoveLog& log);

// The save file's reading of a stored log: each run of characters before a
// blank is converted the way atol does (leading white space, an optional
// sign, digits up to the first other character; none give 0; beyond the int
// range saturated). Characters after the last blank are not taken.
MoveLog from_text(std::string_view text);

}  // namespace move_log

// The replay's reading of a log text: whitespace-separated decimal ints.
// The first read that finds no number (or a caller's Fail) puts the reader
// into its failed state, and every later read fails too.
class MoveLogReader {
 public:
  explicit MoveLogReader(std::string text) : m_Text(std::move(text)) {}

  bool Read(int32_t& value);
  bool Failed() const { return m_Failed; }
  // Nothing but white space is left to read.
  bool AtEnd() const;
  // Marks the log damaged: a record or header value out of range ends the
  // reading as a missing value would.
  void Fail() { m_Failed = true; }

 private:
  std::string m_Text;
  size_t m_Pos = 0;
  bool m_Failed = false;
};

enum class MoveLogRecord : int32_t { Move = 0, NewCubes = 1 };

// One launch of the player. The first 14 values are logged right after the
// launch; the new-cubes flag follows once the move has settled, so a wave's
// record comes after the move that caused it.
struct MoveRecord {
  int32_t Count = 0;
  int32_t maxcount = 0;
  int32_t Side = 0;
  int32_t Row = 0;  // as passed to Launch: 0 top, 13 bottom, else the edge position
  int32_t Col = 0;  // as passed to Launch: 0 left, 13 right, else the edge position
  // Note the order: top, bottom, left, right, unlike the replay header's
  // current colours.
  int32_t CurrentTop = 0, CurrentBottom = 0, CurrentLeft = 0, CurrentRight = 0;
  int32_t NextTop = 0, NextBottom = 0, NextLeft = 0, NextRight = 0;
  int32_t NewCubesFlag = 0;  // NewCubesDue when the move had settled

  static constexpr size_t kValues = 15;

  // Values 0 to 13.
  void AppendLaunch(MoveLog& log) const;
  static void AppendSettled(MoveLog& log, bool new_cubes_due) { log.push_back(new_cubes_due ? 1 : 0); }
  // All 15 values at once.
  void Append(MoveLog& log) const;
};

// One cube of a wave, in placing order.
struct NewCube {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t Colour = 0;
};

// One wave. The record holds no cube count: it is the smaller of NewCubes
// and the empty inner cells before the wave, or 0 when the game was over.
struct NewCubesRecord {
  int32_t Count = 0;
  int32_t maxcount = 0;
  int32_t NewCubes = 0;
  std::vector<NewCube> Cubes;

  static constexpr size_t kHeadValues = 4;

  // The four head values; the board appends each cube as it places it.
  void AppendHead(MoveLog& log) const;
  static void AppendCube(MoveLog& log, const NewCube& cube);
  void Append(MoveLog& log) const;
};

namespace move_log {

// The reading side, in the order a replay step reads. A value outside the
// ranges a writer produces (type 0 or 1, side 1 to 4, a launch position on
// its side's edge, colours 1 to 6, cubes in inner cells, the flag 0 or 1)
// can only come from a damaged or hand-made log: it fails the reader, so
// the replay ends there as it does at a missing value.
bool read_record_head(MoveLogReader& reader, MoveLogRecord& type, int32_t& count, int32_t& maxcount);
// Side to the new-cubes flag; Count and maxcount come from the head.
bool read_move_body(MoveLogReader& reader, MoveRecord& rec);
bool read_new_cubes_count(MoveLogReader& reader, int32_t& new_cubes);
bool read_new_cube(MoveLogReader& reader, NewCube& cube);

}  // namespace move_log

}  // namespace SpaceVorlix
