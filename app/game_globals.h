#pragma once

// What the shell shares with the running game: the music switch (F1 and
// the "Music" setting) and the game's options dialog, which the game makes
// and deletes itself; null while there is none.

class OEngine;

extern int MusicOn;
extern OEngine* GameOptionsWnd;
