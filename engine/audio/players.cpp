#include "engine/audio/players.h"

// In this order: destroyed in reverse, the music player's worker has ended
// before the sound player puts its line back.
OSound SoundPlayer;
OMusic MusicPlayer;

int MusicOn = 1;
