// The board's part of the move log: the header that opens every log, and
// the replay board taking over a header read back.

#include <algorithm>

#include "engine/screen/engine.h"
#include "game/board/game_field.h"
#include "game/tables/replay_header.h"

namespace SpaceVorlix {

namespace {

using Field = int ReplayHeader::*;

// Header values in header order, beside the board member each belongs to.
// The grid size is not among them: the header states it, the board's grid
// is fixed.
struct HeaderField {
  int index;
  Field header;
  int AGameField::*board;
};

constexpr HeaderField kFields[] = {
    {ReplayHeader::kCount, &ReplayHeader::Count, &AGameField::Count},
    {ReplayHeader::kMaxCount, &ReplayHeader::maxcount, &AGameField::maxcount},
    {ReplayHeader::kMaxCountForLevel, &ReplayHeader::maxcountforlevel, &AGameField::maxcountforlevel},
    {ReplayHeader::kFinalCount, &ReplayHeader::FinalCount, &AGameField::FinalCount},
    {ReplayHeader::kCurrentRight, &ReplayHeader::CurrentRight, &AGameField::m_CurrentRight},
    {ReplayHeader::kCurrentLeft, &ReplayHeader::CurrentLeft, &AGameField::m_CurrentLeft},
    {ReplayHeader::kCurrentTop, &ReplayHeader::CurrentTop, &AGameField::m_CurrentUp},
    {ReplayHeader::kCurrentBottom, &ReplayHeader::CurrentBottom, &AGameField::m_CurrentDown},
    {ReplayHeader::kNextTop, &ReplayHeader::NextTop, &AGameField::m_NextUp},
    {ReplayHeader::kNextBottom, &ReplayHeader::NextBottom, &AGameField::m_NextDown},
    {ReplayHeader::kNextLeft, &ReplayHeader::NextLeft, &AGameField::m_NextLeft},
    {ReplayHeader::kNextRight, &ReplayHeader::NextRight, &AGameField::m_NextRight},
    {ReplayHeader::kRules, &ReplayHeader::Rules, &AGameField::Rules},
    {ReplayHeader::kGameMode, &ReplayHeader::GameMode, &AGameField::GameMode},
    {ReplayHeader::kScore, &ReplayHeader::Score, &AGameField::Score},
    {ReplayHeader::kNewCubes, &ReplayHeader::NewCubes, &AGameField::NewCubes},
    {ReplayHeader::kArcadeMs, &ReplayHeader::m_ArcadeMs, &AGameField::m_ArcadeMs},
    {ReplayHeader::kScoreCoeff, &ReplayHeader::m_ScoreCoeff, &AGameField::m_ScoreCoeff},
};

}  // namespace

void AGameField::WriteReplayHeader(MoveLog& log) const {
  ReplayHeader header;
  for (const HeaderField& f : kFields) header.*f.header = this->*f.board;
  header.VV = static_cast<int>(VV);
  for (int i = 0; i < GridCells; ++i) header.Cells[i] = m_Cells[i] ? m_Cells[i]->m_Colour : 0;
  header.Append(log);
}

// What was read before a failure stays on the board, as if read straight
// into it; the replay then ends at its next read.
bool AGameField::ReadReplayHeader(MoveLogReader& reader) {
  ReplayHeader header;
  const ReplayHeaderRead read = move_log::read_replay_header(reader, header);
  for (const HeaderField& f : kFields)
    if (read.Took(f.index)) this->*f.board = header.*f.header;
  if (read.Took(ReplayHeader::kVV)) VV = header.VV;
  if (!read.Took(ReplayHeader::kFirstCell)) return read.m_Valid;
  std::fill(std::begin(m_InPlay), std::end(m_InPlay), 0);
  for (int i = 0; i < GridCells && read.Took(ReplayHeader::kFirstCell + i); ++i) {
    if (m_Cells[i]) DiscardCube(m_Cells[i]);
    m_Cells[i] = nullptr;
    const int c = header.Cells[i];
    if (!is_cube_colour(c)) continue;
    RestoreCube(i, c);
  }
  return read.m_Valid;
}

}  // namespace SpaceVorlix
