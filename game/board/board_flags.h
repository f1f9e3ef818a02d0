#pragma once

// The game's program-wide flags and constants that the board, the game
// controller and its screen items share. The two flags that the cubes
// themselves touch (BoardSettled, CubesFadingIn) live with the cubes in
// game_flags.h and are re-exported here, so this is the one header to
// include for all of them.
//
// Everything here is read and written on the window's thread only.

#include <cstdint>

#include "game/game_flags.h"

class OClip;

// A wave of new cubes is to be dropped once the move has settled.
extern uint8_t NewCubesDue;
// The running board is to be replaced by a new game at the next tick (a
// refused saved board, a changed level).
extern uint8_t NewGameRequested;
// Times in a row the side colours were not drawn anew; never saved.
extern int ColourRepeatCount;

// Width of a vertical and height of a horizontal border clip; 0 until the
// controller loads the border clips.
extern int BorderW;
extern int BorderH;

// The sparkle picture of the board and its edge buttons (one animation per
// colour); null until the controller loads it.
extern OClip* GameSparkleClip;

// Whether the running game's explosion effect is on. The game layer points
// this at its own switch; unset, the effect is off, which is what a board
// without a running game (tests, tools) wants.
extern bool (*ExplodeEffectQuery)();
bool ExplodeEffectOn();

// The grid: 13 x 13 cells, the outer ring being the launch edge. Fixed: a
// replay header states the size but never changes it.
inline constexpr int GridColumns = 13;
inline constexpr int GridRows = 13;
inline constexpr int GridCells = GridColumns * GridRows;
inline constexpr int FirstInner = 1;
inline constexpr int LastInner = 11;
inline constexpr int InnerCells = (LastInner - FirstInner + 1) * (LastInner - FirstInner + 1);

// The board area on the main screen.
inline constexpr int BoardLeft = 8;
inline constexpr int BoardTop = 8;
inline constexpr int BoardRight = 591;
inline constexpr int BoardBottom = 592;
// From the inside of the border to the first cell's cube.
inline constexpr int CellInset = 11;
