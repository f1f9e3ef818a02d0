#pragma once

// The opening of every move log: the board as it was when the game began,
// 190 values. The board fills one from its members for a new game and, for
// the replay, takes over what read_replay_header read.

#include <array>
#include <cstdint>

#include "game/tables/move_log.h"

namespace SpaceVorlix {

struct ReplayHeader {
  // Header positions, for a board that takes over a partly read header.
  enum Index : int {
    kCount = 0,
    kMaxCount = 1,
    kMaxCountForLevel = 2,
    kFinalCount = 3,
    kCurrentRight = 4,
    kCurrentLeft = 5,
    kCurrentTop = 6,
    kCurrentBottom = 7,
    kNextTop = 8,
    kNextBottom = 9,
    kNextLeft = 10,
    kNextRight = 11,
    kRules = 12,
    kGameMode = 13,
    kScore = 14,
    kVV = 15,
    kNewCubes = 16,
    kColumns = 17,
    kRows = 18,
    kArcadeMs = 19,
    kScoreCoeff = 20,
    kFirstCell = 21,
    kValues = kFirstCell + move_log::kCellCount,
  };

  int32_t Count = 0;
  int32_t maxcount = 0;
  int32_t maxcountforlevel = 0;
  int32_t FinalCount = 0;
  int32_t CurrentRight = 0, CurrentLeft = 0, CurrentTop = 0, CurrentBottom = 0;
  int32_t NextTop = 0, NextBottom = 0, NextLeft = 0, NextRight = 0;
  int32_t Rules = 0;
  int32_t GameMode = 0;  // the level, named as the board names it
  int32_t Score = 0;
  int32_t VV = 0;        // the board's speed, truncated
  int32_t NewCubes = 0;
  // The grid is fixed: a writer always puts 13, and a reader only checks them.
  int32_t Columns = move_log::kGridSize;
  int32_t Rows = move_log::kGridSize;
  int32_t m_ArcadeMs = 0;
  int32_t m_ScoreCoeff = 0;
  std::array<int32_t, move_log::kCellCount> Cells{};  // colour per cell index, 0 empty

  void Append(MoveLog& log) const;
};

// How far read_replay_header got. The board takes over every header value
// whose index is below m_ValuesTaken, as if it had read straight into its
// members: values read before a failure stay, an out-of-range colour too (it
// was read before it was checked). Once the cells are reached (m_ValuesTaken
// above kFirstCell) the board clears its in-play marks first; the cell that
// failed counts as taken with the value 0, since each cell is emptied before
// its value is read.
struct ReplayHeaderRead {
  bool m_Valid = false;
  int m_ValuesTaken = 0;

  bool Took(int index) const { return index < m_ValuesTaken; }
};

namespace move_log {

// Reads and checks a header: colours 1 to 6; level 0 to 3; Score 0 to
// 9999999; NewCubes 4 to 128; VV 1 to 36; both grid dimensions exactly 13;
// in Unicolor the four current colours equal and the four next colours
// equal; every cell 0 to 6, and 0 on the ring. The first failure ends the
// reading and fails the reader, so the replay ends at its next read.
ReplayHeaderRead read_replay_header(MoveLogReader& reader, ReplayHeader& header);

}  // namespace move_log

}  // namespace SpaceVorlix
