// A library for LD_PRELOAD that refuses every SDL window, so that a test
// meets a program whose window cannot be made on a display that works,
// where the program's error box is then shown. It takes SDL's headers for
// the declaration it replaces but does not link SDL.

#include <SDL.h>

extern "C" SDL_Window* SDL_CreateWindow(const char* /*title*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                                        Uint32 /*flags*/) {
  return nullptr;
}
