/*
 * Turns Cairo drawings into the bottom-level data that sprite containers hold: blue, green, red
 * pixels and, where wanted, a plane of inverted alpha. Callers draw through a Canvas context and
 * then pass the canvas to one of the conversions, which flush Cairo before they read pixels. The
 * opaque conversions blend over a background, while the plane conversions undo the
 * premultiplication and spread visible colours under the clear pixels. The keyed variants run the
 * plain conversion first and then separate clear from drawn pixels by colour. Path, gradient and
 * font helpers serve the drawing step.
 */
#include "tools/datagen/canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

namespace datagen {

namespace {

// Below this alpha a pixel's un-premultiplied colour is mostly rounding
// noise; bilinear drawing interpolates raw colours without weighing them by
// alpha, so such pixels take the colour of the nearest solid neighbour.
constexpr int kSolidAlpha = 32;

uint8_t channel(uint32_t argb, int shift) { return static_cast<uint8_t>((argb >> shift) & 0xFF); }

// Adding half of alpha before the division rounds to nearest: value 64 at alpha 128 gives (16320 +
// 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero. The cap at 255
// covers a channel larger than its alpha.
uint8_t unpremultiply(uint8_t value, uint8_t alpha) {
  if (alpha == 0) return 0;
  return static_cast<uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
}

Rgb unpremultiplied_rgb(uint32_t argb) {
  const uint8_t a = channel(argb, 24);
  return static_cast<Rgb>(unpremultiply(channel(argb, 16), a)) << 16 |
         static_cast<Rgb>(unpremultiply(channel(argb, 8), a)) << 8 | unpremultiply(channel(argb, 0), a);
}

void put_bgr(std::vector<uint8_t>& bgr, size_t index, Rgb c) {
  bgr[index * 3 + 0] = static_cast<uint8_t>(c & 0xFF);
  bgr[index * 3 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
  bgr[index * 3 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
}

// Colours of the solid pixels, spread breadth-first over the others; -1
// where no solid pixel exists at all.
std::vector<int64_t> nearest_solid_colours(const Canvas& canvas) {
  canvas.flush();
  const int w = canvas.width();
  const int h = canvas.height();
  // 64-bit entries leave room for -1 beside every 24-bit colour, black included. The same value
  // marks a pixel as not yet visited.
  std::vector<int64_t> colour(static_cast<size_t>(w) * h, -1);
  std::deque<int> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = canvas.pixel(x, y);
      if (channel(p, 24) >= kSolidAlpha) {
        colour[static_cast<size_t>(y) * w + x] = unpremultiplied_rgb(p);
        queue.push_back(y * w + x);
      }
    }
  // All solid pixels are queued before the spread starts, so the rings grow at equal speed and
  // each pixel takes its colour from a solid one with the fewest horizontal and vertical steps. On
  // a tie the one reached first in queue order wins. The spread has no distance limit: a single
  // solid pixel is enough to colour the whole canvas.
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int x = i % w;
    const int y = i / w;
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      // The bounds test must come before the index is formed, or a step left from column 0 would
      // land on the end of the row above.
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
      const int j = ny[k] * w + nx[k];
      if (colour[j] >= 0) continue;
      colour[j] = colour[i];
      queue.push_back(j);
    }
  }
  return colour;
}

clp::Picture blank_picture(const Canvas& canvas) {
  clp::Picture p;
  p.width = canvas.width();
  p.height = canvas.height();
  p.bgr.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
  return p;
}

}  // namespace

// The amount is a fraction of the way to the limit. A channel of 100 becomes 139 at 0.25 (100 +
// 155 x 0.25 = 138.75) and 75 at -0.25. Anything above the low 24 bits is dropped.
Rgb shade(Rgb c, double amount) {
  auto one = [amount](uint32_t v) {
    const double d = amount >= 0 ? v + (255 - v) * amount : v * (1 + amount);
    return static_cast<uint32_t>(std::clamp(std::lround(d), 0L, 255L));
  };
  return one((c >> 16) & 0xFF) << 16 | one((c >> 8) & 0xFF) << 8 | one(c & 0xFF);
}

Rgb mix(Rgb a, Rgb b, double t) {
  auto one = [t](uint32_t x, uint32_t y) {
    // The channels are unsigned, so they are converted to double before the subtraction; going
    // from 200 down to 100 would otherwise wrap. At t = 0 the result is a, at t = 1 it is b.
    return static_cast<uint32_t>(std::clamp(std::lround(x + (double(y) - double(x)) * t), 0L, 255L));
  };
  return one((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16 | one((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8 |
         one(a & 0xFF, b & 0xFF);
}

// surface_ is declared before cr_ in the class and is therefore initialised first, which
// cairo_create needs. Swapping the two members would break this.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::flush() const { cairo_surface_flush(surface_); }

// Does no bounds check and does not flush. Rows are found by the stride, which may be wider than 4
// bytes times the width. Copying the bytes yields Cairo's native-endian pixel without an alignment
// assumption.
uint32_t Canvas::pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  uint32_t v;
  std::copy_n(data + static_cast<ptrdiff_t>(y) * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&v));
  return v;
}

clp::Picture over_colour(const Canvas& canvas, Rgb background) {
  canvas.flush();
  clp::Picture out = blank_picture(canvas);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const uint32_t p = canvas.pixel(x, y);
      const int a = channel(p, 24);
      auto over = [&](int shift) {
        const int b = (background >> shift) & 0xFF;
        // The channel is already multiplied by alpha, so just the background is weighted.
        // Premultiplied 64 at alpha 128 over 200 gives 64 + (200 x 127 + 127) / 255 = 164. The
        // background part cannot exceed 255 - a, so the sum stays within a byte.
        return static_cast<uint32_t>(channel(p, shift) + (b * (255 - a) + 127) / 255);
      };
      put_bgr(out.bgr, static_cast<size_t>(y) * canvas.width() + x, over(16) << 16 | over(8) << 8 | over(0));
    }
  return out;
}

clp::Picture over_colour_keyed(const Canvas& canvas, Rgb background, Rgb key) {
  clp::Picture out = over_colour(canvas, background);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const size_t i = static_cast<size_t>(y) * canvas.width() + x;
      Rgb c = static_cast<Rgb>(out.bgr[i * 3 + 2]) << 16 | static_cast<Rgb>(out.bgr[i * 3 + 1]) << 8 | out.bgr[i * 3];
      // The decision rests on alpha, not on the blended colour, because a clear pixel and a drawn
      // one can blend to the same value. Reading is valid here since over_colour has flushed the
      // canvas.
      if (channel(canvas.pixel(x, y), 24) == 0)
        c = key;
      else if (c == key)
        c ^= 1;  // one step of blue: a drawn pixel must not turn into a hole
      put_bgr(out.bgr, i, c);
    }
  return out;
}

PlanePicture with_plane(const Canvas& canvas, Rgb fill) {
  PlanePicture out{blank_picture(canvas), std::vector<uint8_t>(static_cast<size_t>(canvas.width()) * canvas.height())};
  const std::vector<int64_t> nearest = nearest_solid_colours(canvas);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const size_t i = static_cast<size_t>(y) * canvas.width() + x;
      const uint32_t p = canvas.pixel(x, y);
      const int a = channel(p, 24);
      out.plane[i] = static_cast<uint8_t>(255 - a);
      // Faint pixels keep their own transparency in the plane but borrow a colour: alpha 31 stores
      // 224 with the neighbour's colour, alpha 32 stores 223 with its own. The fill is reached
      // when the canvas has no solid pixel at all.
      Rgb c = a >= kSolidAlpha ? unpremultiplied_rgb(p) : (nearest[i] >= 0 ? static_cast<Rgb>(nearest[i]) : fill);
      put_bgr(out.picture.bgr, i, c);
    }
  return out;
}

PlanePicture with_plane_keyed(const Canvas& canvas, Rgb key) {
  PlanePicture out = with_plane(canvas, key);
  for (size_t i = 0; i < out.plane.size(); ++i) {
    uint8_t* px = &out.picture.bgr[i * 3];
    const Rgb c = static_cast<Rgb>(px[2]) << 16 | static_cast<Rgb>(px[1]) << 8 | px[0];
    // A plane value of 255 means alpha 0. Those pixels hold spread colours from with_plane and are
    // overwritten here, so this pass has to come second.
    if (out.plane[i] == 255) {
      put_bgr(out.picture.bgr, i, key);
    } else if (c == key) {
      // One step of blue is invisible and keeps the pixel clickable.
      px[0] = static_cast<uint8_t>(px[0] > 0 ? px[0] - 1 : 1);
    }
  }
  return out;
}

std::vector<uint8_t> opaque_plane(const clp::Picture& picture) {
  return std::vector<uint8_t>(static_cast<size_t>(picture.width) * picture.height, 0);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half of either side would make the corner arcs overlap. The four arcs run
  // clockwise on screen, and Cairo joins them with straight edges.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void set_rgb(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, red_of(c), green_of(c), blue_of(c), alpha);
}

void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, red_of(c), green_of(c), blue_of(c), alpha);
}

cairo_pattern_t* vertical_gradient(double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  add_stop(p, 0, top);
  add_stop(p, 1, bottom);
  return p;
}

namespace {

struct DisplayFace {
  std::string file;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;

  DisplayFace() {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Dosis:style=ExtraBold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied into file before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    FcChar8* family = nullptr;
    // fontconfig answers with its closest face when the requested one is missing, so a successful
    // match proves nothing; the family name has to be compared.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)) != "Dosis")
      std::fprintf(stderr, "datagen: the Dosis face is not installed (fonts-dosis); using %s\n", file.c_str());
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FT_Init_FreeType(&library);
    if (!file.empty() && FT_New_Face(library, file.c_str(), 0, &face) == 0) {
      // Cairo uses the FreeType face without copying it, so face and library must live as long as
      // cairo_face does.
      cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    } else {
      std::fprintf(stderr, "datagen: no font file found; letters fall back to Cairo's toy face\n");
      cairo_face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
  }
};

DisplayFace& display() {
  // Made on first use and kept for the run: Cairo may hold the face in its
  // caches until exit.
  static DisplayFace* face = new DisplayFace;
  return *face;
}

}  // namespace

// The face stays owned by the shared object. cairo_set_font_face takes its own reference, and
// callers must not destroy what they get here.
cairo_font_face_t* display_face() { return display().cairo_face; }
std::string display_face_file() { return display().file; }

void centred_text_path(cairo_t* cr, const char* text, double cx, double baseline) {
  // The extents follow the font and size set at this moment, so set both first. Subtracting the
  // bearing centres the ink rather than the advance: bearing 1, width 10 and cx 13 start the text
  // at 7, and the ink covers 8 to 18.
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, baseline);
  cairo_text_path(cr, text);
}

}  // namespace datagen
