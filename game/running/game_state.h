#pragma once

// What GetGameState answers: the game-over dialog reads it, and the
// controller ends the game on anything but Playing.
struct GameState {
  static constexpr int Playing = 0;
  // No launch is possible or the final miss countdown ran out, and every
  // exploded cube has faded.
  static constexpr int Over = 1;
  // Every inner cell of the board is empty.
  static constexpr int Cleared = 2;
};
