/*
 * Launches one cube from the top edge and checks log and move count once it settles.
 */
#include <gtest/gtest.h>

#include "game/board/board_types.h"
#include "tests/game/host/game_host_fixture.h"

namespace {

TEST(Smoke, AFirstLaunchSettlesAndIsLogged) {
  host_test::HostFixture f;
  ASSERT_TRUE(f.StartGame(GameRules::Unicolor, PlayMode::Strategy));
  f.Tick(60);
  bool launched = false;
  // A blocked position has no button, so the next one is tried.
  for (int p = 1; p <= 11 && !launched; ++p) launched = f.ClickEdge(BoardSide::Up, p);
  ASSERT_TRUE(launched);
  EXPECT_TRUE(f.Game()->m_MoveInFlight);
  EXPECT_TRUE(f.TickUntilSettled());
  // A move's record gets its last value only on settling.
  EXPECT_EQ(f.Game()->m_MoveLog.size(), 190u + 15u);
  EXPECT_EQ(f.Game()->GetMoveCount(), 1);
}

}  // namespace
