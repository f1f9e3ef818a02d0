#pragma once

// Helpers for driving the game controller through its host: the edge
// buttons on offer, the "UNDO" text, the counters as numbers, and checks of
// the move log's newest records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "game/host/game_host.h"
#include "game/running/game_state.h"
#include "generated/vorlix_keys.h"

#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/board_types.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/controller/vorlix_game.h"
#include "game/cubes/cube_sprites.h"
#include "game/tables/move_log.h"
#include "tests/game/host/game_host_fixture.h"
#include "tests/support/reference_rng.h"

namespace controller_test {

using SpaceVorlix::AGameField;
using SpaceVorlix::AVorlixGame;
using SpaceVorlix::EdgeLaunch;
using SpaceVorlix::MoveLog;

constexpr size_t kHeaderValues = 190;
constexpr size_t kMoveValues = 15;
constexpr size_t kWaveHeadValues = 4;

// Every edge position that carries a button, in the order top, left, right,
// bottom.
inline std::vector<EdgeLaunch> offered_edges(AVorlixGame& game) {
  std::vector<EdgeLaunch> edges;
  for (int side : {BoardSide::Up, BoardSide::Left, BoardSide::Right, BoardSide::Down})
    for (int p = 1; p <= 11; ++p)
      if (game.EdgeButton(side, p)) edges.push_back(EdgeLaunch::Of(side, p));
  return edges;
}

inline int button_count(AVorlixGame& game) { return static_cast<int>(offered_edges(game).size()); }

// A left click at the centre of a text.
inline void click_text(host_test::HostFixture& f, const AClipString& text) {
  f.Click(text.m_X + text.m_Width / 2, text.m_Y + text.m_Height / 2);
}

inline bool undo_offered(const AVorlixGame& game) {
  return game.m_UndoText && game.m_UndoText->m_Visible && !game.m_UndoText->m_Flying && game.m_SnapshotAvailable;
}

// What a counter shows.
inline int shown(const AClipNum* counter) { return counter ? counter->m_Value : -1; }

// Whatever the player's board holds that a restore must bring back.
struct BoardState {
  std::vector<std::string> picture;
  int count = 0, maxcount = 0, final_count = 0, score = 0, new_cubes = 0;
  int colours[8] = {};
  size_t log_size = 0;
  int new_cubes_due = 0;

  bool operator==(const BoardState&) const = default;
};

inline BoardState state_of(host_test::HostFixture& f) {
  BoardState s;
  AVorlixGame& game = *f.Game();
  s.picture = f.Picture();
  s.log_size = game.m_MoveLog.size();
  s.new_cubes_due = NewCubesDue;
  if (const AGameField* b = game.m_Board) {
    s.count = b->Count;
    s.maxcount = b->maxcount;
    s.final_count = b->FinalCount;
    s.score = b->Score;
    s.new_cubes = b->NewCubes;
    const int colours[8] = {b->m_CurrentUp, b->m_CurrentDown, b->m_CurrentLeft, b->m_CurrentRight,
                            b->m_NextUp,    b->m_NextDown,    b->m_NextLeft,    b->m_NextRight};
    std::copy(std::begin(colours), std::end(colours), std::begin(s.colours));
  }
  return s;
}

inline std::string picture_text(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The log's values from `from` on are one move's record, followed by the
// wave it brought, if any. A wave places one cube per cell until NewCubes
// are placed or the play area is full; none when the game was over. Each
// placed cube stands on the board now.
inline void expect_move_records(const MoveLog& log, size_t from, AVorlixGame& game, bool game_ended) {
  ASSERT_GE(log.size(), from + kMoveValues);
  EXPECT_EQ(log[from], 0);
  const int32_t flag = log[from + kMoveValues - 1];
  EXPECT_TRUE(flag == 0 || flag == 1);
  const size_t after = from + kMoveValues;
  if (log.size() == after) return;
  ASSERT_EQ(flag, 1) << "a wave follows only a move that brought one";
  ASSERT_GE(log.size(), after + kWaveHeadValues);
  EXPECT_EQ(log[after], 1);
  const size_t tail = log.size() - after - kWaveHeadValues;
  ASSERT_EQ(tail % 3, 0u);
  const int placed = static_cast<int>(tail / 3);
  const int new_cubes = log[after + 3];
  const AGameField* board = game.m_Board;
  const int empty_now = board ? board->CountEmptyCells() : 121;
  if (!(placed == 0 && game_ended)) {
    EXPECT_EQ(placed, std::min(new_cubes, empty_now + placed));
  }
  for (int i = 0; i < placed && board; ++i) {
    const size_t at = after + kWaveHeadValues + 3 * static_cast<size_t>(i);
    const SpaceVorlix::ACube* cube = board->CubeAt(log[at], log[at + 1]);
    ASSERT_NE(cube, nullptr) << "wave cube " << i;
  }
}

// Replaces the running board's cubes by the picture's (rows 1 to 11 top
// down, '1' to '6' a colour, anything else empty), every side offering
// `colour` now and next; the colours in play are those of the picture and
// the sides; the edge buttons are built anew and nothing fades.
inline void set_board(AVorlixGame& game, const std::vector<std::string>& picture, int colour) {
  AGameField& b = *game.m_Board;
  b.ClearBoard();
  std::fill(std::begin(b.m_InPlay), std::end(b.m_InPlay), 0);
  for (size_t r = 0; r < picture.size(); ++r) {
    for (size_t c = 0; c < picture[r].size(); ++c) {
      const char ch = picture[r][c];
      if (ch < '1' || ch > '6') continue;
      const int row = static_cast<int>(r) + 1, col = static_cast<int>(c) + 1, colour_here = ch - '0';
      auto* cube = new SpaceVorlix::ACube;
      cube->CopyFrom(CubePrototypes[static_cast<size_t>(colour_here - 1)]);
      cube->m_Colour = colour_here;
      cube->m_X = AGameField::CellX(*cube, col);
      cube->m_Y = AGameField::CellY(*cube, row);
      cube->m_VX = cube->m_VY = 0;
      cube->m_Moving = 0;
      b.m_Cells[static_cast<size_t>(AGameField::CellIndex(row, col))] = cube;
      game.m_Screen->AddClip(cube);
      b.m_InPlay[colour_here] = 1;
    }
  }
  b.m_CurrentRight = b.m_CurrentLeft = b.m_CurrentUp = b.m_CurrentDown = colour;
  b.m_NextRight = b.m_NextLeft = b.m_NextUp = b.m_NextDown = colour;
  b.m_InPlay[colour] = 1;
  game.RemoveEdgeButtons();
  game.BuildEdgeButtons();
  CubesFadingIn = 0;
  BoardSettled = 1;
}

// A launch at a random offered edge, run until the move has settled; false
// when no button is offered.
inline bool play_move(host_test::HostFixture& f, test_rng::Rng& rng) {
  const std::vector<EdgeLaunch> edges = offered_edges(*f.Game());
  if (edges.empty()) return false;
  const EdgeLaunch pick = edges[static_cast<size_t>(rng.below(static_cast<int>(edges.size())))];
  if (!f.ClickEdge(pick.side, pick.Position())) return false;
  return f.TickUntilSettled();
}

inline bool game_over_shown(host_test::HostFixture& f) { return f.Host().m_State == MainScreenState::GameOverShown; }

// Plays random moves until the game-over text shows; the moves made.
inline int play_to_game_over(host_test::HostFixture& f, test_rng::Rng& rng, int most_moves = 3000) {
  int moves = 0;
  while (moves < most_moves && !game_over_shown(f) && play_move(f, rng)) ++moves;
  return moves;
}

// Starts the replay of the finished game and runs it until its last record
// has been applied and that move has arrived (run by hand: the replayed
// game's end starts the replay again in the tick where it settles). The
// pause between records is skipped: each record comes as soon as the board
// is still. False when the replay stopped or never got there.
inline bool replay_to_last_record(host_test::HostFixture& f, int most_ticks = 400000) {
  AVorlixGame& game = *f.Game();
  f.Host().m_State = MainScreenState::Playing;
  game.StartReplay(true);
  for (int i = 0; i < most_ticks && game.m_Replaying; ++i) {
    FramesSinceMove = std::max(FramesSinceMove, AVorlixGame::kTicksBetweenMoves + 1);
    f.Tick();
    AGameField* board = game.m_Board;
    if (!game.m_Replaying || !game.m_ReplayReader || !game.m_ReplayReader->AtEnd() || !board) continue;
    for (int t = 0; t < 1000 && board->m_MoveRunning; ++t) {
      board->Tick(host_test::kTick);
      f.Host().OEngine::Tick(host_test::kTick);
    }
    return true;
  }
  return false;
}

// The save file of a kind and mode as a document; empty when unreadable.
inline OConfig read_save(const std::string& path) {
  OConfig document;
  std::string text;
  if (ReadKeyedFile(path, text, vorlix_keys::kSettings)) document.Parse(text);
  return document;
}

inline bool write_save(const std::string& path, const std::string& text) {
  return WriteKeyedFile(path, text, vorlix_keys::kSettings);
}

}  // namespace controller_test
