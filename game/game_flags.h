#pragma once

// Program-wide flags of the running game. They are plain bytes: everything
// that reads or writes them runs on the window's thread.

#include <cstdint>

// No exploded cube is still fading out.
extern uint8_t BoardSettled;
// Some cube is still fading in; every cube's tick ORs itself in.
extern uint8_t CubesFadingIn;
