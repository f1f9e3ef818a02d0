#pragma once

// Drawing surfaces for the data-set builder: a Cairo image surface with its
// context, the font face every clip-drawn letter and painted caption uses,
// and the conversions from Cairo's premultiplied pixels to the pictures and
// transparency planes that sprite containers store.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/clp/clp_writer.h"

namespace datagen {

// 0xRRGGBB.
using Rgb = uint32_t;

inline double red_of(Rgb c) { return ((c >> 16) & 0xFF) / 255.0; }
inline double green_of(Rgb c) { return ((c >> 8) & 0xFF) / 255.0; }
inline double blue_of(Rgb c) { return (c & 0xFF) / 255.0; }
// Each channel moved toward white (amount > 0) or black (amount < 0).
Rgb shade(Rgb c, double amount);
Rgb mix(Rgb a, Rgb b, double t);

// An ARGB surface, fully clear when made.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Hands Cairo's pending drawing to the pixels; call before reading them.
  void flush() const;
  // Premultiplied 0xAARRGGBB of one pixel.
  uint32_t pixel(int x, int y) const;
  uint8_t alpha(int x, int y) const { return static_cast<uint8_t>(pixel(x, y) >> 24); }

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The surface composited over one colour: an opaque picture.
clp::Picture over_colour(const Canvas& canvas, Rgb background);

// The surface composited over `background`, with every fully clear pixel
// exactly `key` and no other pixel so: for pictures drawn onto a surface
// keyed on that colour, through which a `background` shows.
clp::Picture over_colour_keyed(const Canvas& canvas, Rgb background, Rgb key);

// A picture with its transparency plane (0 opaque, 255 clear).
struct PlanePicture {
  clp::Picture picture;
  std::vector<uint8_t> plane;
};

// Colours un-premultiplied; under fully clear pixels the colour of the
// nearest visible pixel (grown outward a few pixels), and `fill` beyond
// that, so that bilinear reads across an edge never pick up a foreign
// colour.
PlanePicture with_plane(const Canvas& canvas, Rgb fill);

// As with_plane, but every fully clear pixel holds exactly `key` and no
// other pixel does: the program's precise hit test counts only pixels that
// differ from the frame's colour key.
PlanePicture with_plane_keyed(const Canvas& canvas, Rgb key);

// An all-zero plane for an opaque picture: a frame with a plane ignores its
// colour key, so no pixel can turn into a hole.
std::vector<uint8_t> opaque_plane(const clp::Picture& picture);

// Path helpers.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// A vertical two-colour gradient over [y0, y1]; the caller destroys it.
cairo_pattern_t* vertical_gradient(double y0, double y1, Rgb top, Rgb bottom);

// The display face (a rounded heavy sans) through FreeType, for letters and
// painted captions. Found once through fontconfig; a machine without it
// falls back to the closest face fontconfig offers.
cairo_font_face_t* display_face();
// The file the display face was loaded from, for the report.
std::string display_face_file();

// Text centred on (cx, baseline y) as a path in the current font.
void centred_text_path(cairo_t* cr, const char* text, double cx, double baseline);

}  // namespace datagen
