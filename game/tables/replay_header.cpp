#include "game/tables/replay_header.h"

namespace SpaceVorlix {

namespace {

using Field = int32_t ReplayHeader::*;

// The values before the cells, in header order: one table for writing and
// reading, so the two cannot drift apart.
constexpr std::array<Field, ReplayHeader::kFirstCell> kFields = {
    &ReplayHeader::Count,        &ReplayHeader::maxcount,     &ReplayHeader::maxcountforlevel,
    &ReplayHeader::FinalCount,   &ReplayHeader::CurrentRight, &ReplayHeader::CurrentLeft,
    &ReplayHeader::CurrentTop,   &ReplayHeader::CurrentBottom, &ReplayHeader::NextTop,
    &ReplayHeader::NextBottom,   &ReplayHeader::NextLeft,     &ReplayHeader::NextRight,
    &ReplayHeader::Rules,        &ReplayHeader::GameMode,     &ReplayHeader::Score,
    &ReplayHeader::VV,           &ReplayHeader::NewCubes,     &ReplayHeader::Columns,
    &ReplayHeader::Rows,         &ReplayHeader::m_ArcadeMs,   &ReplayHeader::m_ScoreCoeff,
};

constexpr int32_t kMaxScore = 9999999;
constexpr int32_t kMinNewCubes = 4;
constexpr int32_t kMaxNewCubes = 128;
constexpr int32_t kMinSpeed = 1;
constexpr int32_t kMaxSpeed = 36;
constexpr int32_t kMaxLevel = 3;
constexpr int32_t kUnicolor = 0;
constexpr int32_t kMaxColour = 6;

bool in_range(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool is_colour_index(int index) {
  return index >= ReplayHeader::kCurrentRight && index <= ReplayHeader::kNextRight;
}

// The checks once every value before the cells has been read. The grid
// dimensions are only checked: a header cannot change the board's geometry.
bool head_values_valid(const ReplayHeader& h) {
  if (!in_range(h.GameMode, 0, kMaxLevel)) return false;
  if (!in_range(h.Score, 0, kMaxScore)) return false;
  if (!in_range(h.NewCubes, kMinNewCubes, kMaxNewCubes)) return false;
  if (!in_range(h.VV, kMinSpeed, kMaxSpeed)) return false;
  if (h.Columns != move_log::kGridSize || h.Rows != move_log::kGridSize) return false;
  if (h.Rules != kUnicolor) return true;
  const bool current_same = h.CurrentRight == h.CurrentLeft && h.CurrentLeft == h.CurrentTop &&
                            h.CurrentTop == h.CurrentBottom;
  const bool next_same =
      h.NextTop == h.NextBottom && h.NextBottom == h.NextLeft && h.NextLeft == h.NextRight;
  return current_same && next_same;
}

// A cube on the launch ring would be read outside the grid by the group
// search and the launch, so the ring must be empty like the writer leaves it.
bool cell_value_valid(int index, int32_t value) {
  if (value == 0) return true;
  return in_range(value, 1, kMaxColour) && !move_log::is_ring_cell(index);
}

ReplayHeaderRead refuse(MoveLogReader& reader, ReplayHeaderRead read) {
  reader.Fail();
  read.m_Valid = false;
  return read;
}

}  // namespace

void ReplayHeader::Append(MoveLog& log) const {
  for (int index = 0; index < kFirstCell; ++index) {
    // Whatever was read into them, the grid is 13 × 13.
    const bool dimension = index == kColumns || index == kRows;
    log.push_back(dimension ? move_log::kGridSize : this->*kFields[index]);
  }
  log.insert(log.end(), Cells.begin(), Cells.end());
}

namespace move_log {

ReplayHeaderRead read_replay_header(MoveLogReader& reader, ReplayHeader& header) {
  ReplayHeaderRead read;
  for (int index = 0; index < ReplayHeader::kFirstCell; ++index) {
    int32_t& value = header.*kFields[index];
    if (!reader.Read(value)) return refuse(reader, read);
    ++read.m_ValuesTaken;
    if (is_colour_index(index) && !is_colour(value)) return refuse(reader, read);
  }
  if (!head_values_valid(header)) return refuse(reader, read);
  for (int index = 0; index < kCellCount; ++index) {
    header.Cells[index] = 0;
    ++read.m_ValuesTaken;
    int32_t value = 0;
    if (!reader.Read(value) || !cell_value_valid(index, value)) return refuse(reader, read);
    header.Cells[index] = value;
  }
  read.m_Valid = true;
  return read;
}

}  // namespace move_log

}  // namespace SpaceVorlix
