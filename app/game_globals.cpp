/*
 * Music starts switched on, and the options dialog starts out absent.
 */
#include "app/game_globals.h"

int MusicOn = 1;
OEngine* GameOptionsWnd = nullptr;
