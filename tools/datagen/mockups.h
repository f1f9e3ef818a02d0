#pragma once

// Scenes for the contact sheet: the main screen and some dialogs put
// together from the data folder's own containers, laid out at the
// program's coordinates, so the set can be judged as a whole.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

class OBitmap;

namespace datagen {

// A frame as the program holds it, with its plane as alpha (or its colour
// key as a hole when it has none). The caller destroys the surface.
cairo_surface_t* bitmap_surface(const OBitmap& frame);

struct Mockup {
  std::string title;
  cairo_surface_t* surface;  // owned by the caller
};

std::vector<Mockup> draw_mockups(const std::string& data_dir);

}  // namespace datagen
