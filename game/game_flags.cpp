/*
 * Both flags start at zero and are set elsewhere at run time.
 */
#include "game/game_flags.h"

uint8_t BoardSettled = 0;
uint8_t CubesFadingIn = 0;
