#pragma once

// The program's sound-effect and music players: built before the entry
// function runs (the music player's worker starts then) and destroyed after
// it returns, the music player first.

#include "engine/audio/music.h"
#include "engine/audio/sound.h"

extern OSound SoundPlayer;
extern OMusic MusicPlayer;

// The "Music" setting: non-zero while background music is on. The window
// starts a track when it is in front, and a resumed game starts one.
extern int MusicOn;
