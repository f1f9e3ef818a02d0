#pragma once

// The lines the runner prints about the program's state.

#include <string>

class OEngine;

namespace runner {

// "intro", "main", "menu", "options", … for the screens the program knows;
// "none" without a current screen.
std::string screen_name(const OEngine* screen);

// "screen=… main=… pending=… kind=… mode=… level=… score=… moves=…
// paused=… demo=… replay=… music=… sounds=…" (sounds: the sound effects
// loaded)
std::string state_fields();

// "x=… y=… w=… h=… fullscreen=… minimised=…"
std::string window_fields();

}  // namespace runner
