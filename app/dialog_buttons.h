#pragma once

// What several screens share besides the sound and music players: the
// eight buttons the dialogs copy theirs from, and the music folder scan
// that fills the music player's track list.

#include <vector>

class OClipButton;

// Button i comes from "clp/bt<i>.clp", i from 0 to 7. The dialogs' copies
// share their pixels, so the buttons live until the window goes.
extern std::vector<OClipButton*> DialogButtons;

// A button file that cannot be loaded is reported and ends the program
// (exit code 255) before any dialog exists.
void LoadDialogButtons();
void FreeDialogButtons();

// Every "*.mid" of the "music" folder of the working directory becomes a
// track, numbered from 0 in the order of their names folded to capitals;
// then, with music on, a random track starts.
void ScanMusicFolder();
