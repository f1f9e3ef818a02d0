#pragma once

// What the shell shares with the running game: the music switch (F1 and
// the "Music" setting), kept beside the sound and music players, and the
// game's options dialog, which the game makes and deletes itself (null
// while there is none), kept with the game's flags.

#include "engine/audio/players.h"
#include "game/flags/game_flags.h"
