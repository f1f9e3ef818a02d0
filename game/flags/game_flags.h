#pragma once

// The game's program-wide flags: what the cubes, the board, the game
// controller and its screen items tell one another between ticks. They are
// plain bytes and ints: everything that reads or writes them runs on the
// window's thread.

#include <cstdint>

class OClip;
class OEngine;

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

// Ticks of the running game since its last move settled; the demo player
// and the replay act only once more than 45 have passed.
extern int FramesSinceMove;
// A move record's first 14 values are logged; its new-cubes flag follows
// when the move settles.
extern uint8_t MoveLogged;
// The controller rebuilds its sprites for a new, loaded or demo game
// without presenting the half-built screen.
extern uint8_t QuietApply;
// The edge buttons are built and have not been removed since.
extern uint8_t EdgeButtonsBuilt;

// The final miss countdown that the Arcade tick showed last, and whether
// it has been taken yet (once per program run).
struct FinalCountMemo {
  int m_Value = 0;
  uint8_t m_Taken = 0;
};
extern FinalCountMemo ArcadeFinalCountMemo;

// The score the game's score text showed last, shared by every game object.
extern int LastShownScore;

// The running game's options dialog: made and deleted by the game layer,
// null while no game layer has one.
extern OEngine* GameOptionsWnd;
