#pragma once

// What only the X server can tell about a native window: where it really
// is and what it really shows. SDL reports the size it asked for, which a
// display without a window manager may never have granted.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "plat/types.h"

namespace plat::sdl {

// The window's place on the root window and its size, as the server has
// them now; false when it is not an X11 window.
bool x11_geometry(SDL_Window* window, Rect& out);

// Where the pointer is on the desktop and whether its left button is held,
// asked of the server; false when the window is not an X11 window.
bool x11_query_pointer(SDL_Window* window, Point& desktop, bool& left_held);

// The window's pixels as the server shows them, 0xRRGGBB rows from the top;
// false when they cannot be read.
bool x11_read_pixels(SDL_Window* window, int& width, int& height, std::vector<uint32_t>& rgb);

// What the server paints by itself where the window has no picture of its
// own: when it appears, when its size changes (the old picture is
// forgotten, not kept in the corner) and where it is uncovered. With a
// frame (0xRRGGBB rows from the top, the window's new size) that is the
// frame itself, so that a window put on the screen or resized together
// with its first frame never shows anything else, whenever that frame's own
// copy arrives; without one, black, the colour around a full-screen frame.
// False when it is not an X11 window.
bool x11_background_frame(SDL_Window* window, const uint32_t* rgb, int width, int height);
bool x11_background_black(SDL_Window* window);

// Another client of the display takes the window manager's part and grants
// nothing: every move, size and map of a top-level window is asked of it
// and never done, as under a window manager that keeps a window's size.
// False when it cannot (a window manager runs, or there is no X server);
// off gives the part back.
bool x11_hold_top_level_windows(bool on);

}  // namespace plat::sdl
