#pragma once

// The game's program-wide flags: what the cubes, the board, the game
// controller and its screen items tell one another between ticks. They are
// plain bytes and ints: everything that reads or writes them runs on the
// window's thread.

#include <cstdint>

class OClip;

// No exploded cube is still fading out.
extern uint8_t BoardSettled;
// Some cube is still fading in; every cube's tick ORs itself in.
extern uint8_t CubesFadingIn;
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
