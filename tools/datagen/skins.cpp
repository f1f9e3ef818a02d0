/*
 * Paints one cube in a chosen skin and colour with cairo vector drawing. draw_skin derives the
 * base colour, lays an optional glow under the box and hands over to one painter per skin. Each
 * painter works from back to front: body, then highlights or symbol, then a dark outline, with
 * most measures taken from the box's shorter side so that a skin keeps its look at different
 * sizes. The path helpers only add to cairo's current path and leave filling or stroking to their
 * caller. Since filling consumes the path, a shape needed twice is built twice or kept with a
 * preserve call.
 */
#include "tools/datagen/skins.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/palette.h"

namespace datagen {

namespace {

// m() is the shorter side, the unit for radii, insets and cuts, so an oblong box gets the same
// corner size on both axes.
struct Box {
  double x, y, w, h;
  double m() const { return std::min(w, h); }
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};

// Light falls from the top left.
double facing(double nx, double ny) {
  // A unit vector towards the light, with y growing downwards. For a unit normal the result lies
  // between -1 and 1: a top edge (0, -1) gives 0.8, a left edge 0.6, a bottom edge -0.8.
  const double lx = -0.6, ly = -0.8;
  return nx * lx + ny * ly;
}

// Builds a raised block from a body, four sloping faces, a top face and a shine. With a shorter
// side of 40 the bevel is 6 wide and the corner radius 5.6.
void bevel_block(cairo_t* cr, Rgb c, const Box& b) {
  const double r = b.m() * 0.14;
  const double bv = b.m() * 0.15;
  rounded_rect(cr, b.x, b.y, b.w, b.h, r);
  cairo_save(cr);
  // The faces have square outer corners; this clip keeps them inside the rounded outline. The
  // preserved path is then filled as the body.
  cairo_clip_preserve(cr);
  cairo_pattern_t* body = vertical_gradient(b.y, b.y + b.h, shade(c, 0.12), shade(c, -0.2));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  // The context holds its own reference to the source, so dropping ours here frees nothing still
  // in use. The same holds for the other patterns below.
  cairo_pattern_destroy(body);
  // Four bevel faces around the top face.
  const double x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
  const double ix0 = x0 + bv, iy0 = y0 + bv, ix1 = x1 - bv, iy1 = y1 - bv;
  // A trapezoid as four x, y pairs, followed by its shade amount. The points must go round the
  // edge in order, or the closed path would cross itself. Amounts fall from 0.5 on top to -0.45 at
  // the bottom, in line with the light.
  struct Face {
    double pts[8];
    double amount;
  } faces[] = {
      {{x0, y0, x1, y0, ix1, iy0, ix0, iy0}, 0.5},
      {{x0, y0, ix0, iy0, ix0, iy1, x0, y1}, 0.28},
      {{x1, y0, x1, y1, ix1, iy1, ix1, iy0}, -0.25},
      {{x0, y1, ix0, iy1, ix1, iy1, x1, y1}, -0.45},
  };
  for (const Face& f : faces) {
    cairo_move_to(cr, f.pts[0], f.pts[1]);
    for (int i = 2; i < 8; i += 2) cairo_line_to(cr, f.pts[i], f.pts[i + 1]);
    cairo_close_path(cr);
    set_rgb(cr, shade(c, f.amount), 0.85);
    cairo_fill(cr);
  }
  cairo_pattern_t* top = vertical_gradient(iy0, iy1, shade(c, 0.22), shade(c, -0.06));
  rounded_rect(cr, ix0, iy0, ix1 - ix0, iy1 - iy0, r * 0.4);
  cairo_set_source(cr, top);
  cairo_fill(cr);
  cairo_pattern_destroy(top);
  // A soft shine on the upper half of the top face.
  cairo_pattern_t* shine = cairo_pattern_create_linear(0, iy0, 0, iy0 + (iy1 - iy0) * 0.55);
  add_stop(shine, 0, 0xFFFFFF, 0.38);
  add_stop(shine, 1, 0xFFFFFF, 0.0);
  rounded_rect(cr, ix0 + 1, iy0 + 1, ix1 - ix0 - 2, (iy1 - iy0) * 0.55, r * 0.4);
  cairo_set_source(cr, shine);
  cairo_fill(cr);
  cairo_pattern_destroy(shine);
  cairo_restore(cr);
  // The clip is gone by now, so the stroke is drawn whole. An inset of 0.75, half the line width,
  // puts its outer edge on the box edge.
  rounded_rect(cr, b.x + 0.75, b.y + 0.75, b.w - 1.5, b.h - 1.5, r);
  set_rgb(cr, shade(c, -0.6), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Adds a closed octagon without clearing the path, so it can join lines already there. The cut
// must not exceed half the shorter side.
void octagon(cairo_t* cr, const Box& b, double cut) {
  cairo_move_to(cr, b.x + cut, b.y);
  cairo_line_to(cr, b.x + b.w - cut, b.y);
  cairo_line_to(cr, b.x + b.w, b.y + cut);
  cairo_line_to(cr, b.x + b.w, b.y + b.h - cut);
  cairo_line_to(cr, b.x + b.w - cut, b.y + b.h);
  cairo_line_to(cr, b.x + cut, b.y + b.h);
  cairo_line_to(cr, b.x, b.y + b.h - cut);
  cairo_line_to(cr, b.x, b.y + cut);
  cairo_close_path(cr);
}

// Gives the corners in the same order as octagon, clockwise from the left end of the top edge. Two
// calls with different boxes therefore yield corners that pair up by index.
void octagon_points(const Box& b, double cut, double out[16]) {
  const double p[16] = {b.x + cut,       b.y,          b.x + b.w - cut, b.y,           b.x + b.w, b.y + cut,
                        b.x + b.w,       b.y + b.h - cut, b.x + b.w - cut, b.y + b.h,  b.x + cut, b.y + b.h,
                        b.x,             b.y + b.h - cut, b.x,             b.y + cut};
  std::copy(p, p + 16, out);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  set_rgb(cr, 0xFFFFFF, alpha);
  cairo_fill(cr);
}

// Draws a ring of eight facets around a flat octagonal table. The table lies 0.24 of the shorter
// side inside the box, and its own cut is scaled down to suit its smaller size.
void faceted_gem(cairo_t* cr, Rgb c, const Box& b) {
  const double cut = b.m() * 0.3;
  const double inset = b.m() * 0.24;
  const Box table{b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset};
  double outer[16], inner[16];
  octagon_points(b, cut, outer);
  octagon_points(table, cut * 0.55, inner);
  // Facet k joins outer edge k to inner edge k; its normal points outward.
  for (int k = 0; k < 8; ++k) {
    // Offsets of corner k and the next one in the x, y arrays; the modulo joins facet 7 back to
    // corner 0.
    const int a = 2 * k, n = 2 * ((k + 1) % 8);
    const double mx = (outer[a] + outer[n]) / 2 - b.cx(), my = (outer[a + 1] + outer[n + 1]) / 2 - b.cy();
    const double len = std::hypot(mx, my);
    // The direction from the centre to the edge's middle serves as the normal. In a square box the
    // top facet has lit 0.8 and shade 0.35, the bottom one -0.8 and -0.45, the top-left one about
    // 0.99 and 0.44.
    const double lit = facing(mx / len, my / len);
    cairo_move_to(cr, outer[a], outer[a + 1]);
    cairo_line_to(cr, outer[n], outer[n + 1]);
    cairo_line_to(cr, inner[n], inner[n + 1]);
    cairo_line_to(cr, inner[a], inner[a + 1]);
    cairo_close_path(cr);
    set_rgb(cr, shade(c, lit * 0.5 - 0.05));
    // The path is kept so that a thin stroke in the same colour can cover the antialiased seams
    // between neighbouring facets.
    cairo_fill_preserve(cr);
    set_rgb(cr, shade(c, lit * 0.5 - 0.05));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  octagon(cr, table, cut * 0.55);
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(table.x + table.w * 0.35, table.y + table.h * 0.3, 0, table.cx(), table.cy(), table.m() * 0.8);
  add_stop(glow, 0, shade(c, 0.55));
  add_stop(glow, 0.6, shade(c, 0.1));
  add_stop(glow, 1, shade(c, -0.1));
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // Facet edges catch the light.
  for (int k = 0; k < 8; ++k) {
    cairo_move_to(cr, outer[2 * k], outer[2 * k + 1]);
    cairo_line_to(cr, inner[2 * k], inner[2 * k + 1]);
  }
  // Joins the eight spokes in the current path, so a single stroke draws both. The line width
  // grows with the gem once the shorter side passes about 53.
  octagon(cr, table, cut * 0.55);
  set_rgb(cr, 0xFFFFFF, 0.28);
  cairo_set_line_width(cr, std::max(0.8, b.m() * 0.015));
  cairo_stroke(cr);
  octagon(cr, Box{b.x + 0.75, b.y + 0.75, b.w - 1.5, b.h - 1.5}, cut);
  set_rgb(cr, shade(c, -0.65), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  sparkle(cr, table.x + table.w * 0.28, table.y + table.h * 0.28, b.m() * 0.12, 0.85);
}

// A corner radius of half the shorter side makes a square box a circle and an oblong one a
// capsule.
void glossy_ball(cairo_t* cr, Rgb c, const Box& b) {
  const double r = b.m() / 2;
  rounded_rect(cr, b.x, b.y, b.w, b.h, r);
  cairo_pattern_t* body = cairo_pattern_create_radial(b.x + b.w * 0.36, b.y + b.h * 0.3, 0, b.cx(), b.cy(),
                                                      std::max(b.w, b.h) * 0.62);
  add_stop(body, 0, shade(c, 0.6));
  add_stop(body, 0.38, c);
  add_stop(body, 0.85, shade(c, -0.42));
  add_stop(body, 1, shade(c, -0.6));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Light thrown back from below.
  cairo_save(cr);
  rounded_rect(cr, b.x, b.y, b.w, b.h, r);
  // cairo_paint ignores the path and covers the whole clip, so the ball's shape has to be the
  // clip. The gradient is fully transparent above 0.6 of the height, which leaves the upper part
  // untouched.
  cairo_clip(cr);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, b.y + b.h * 0.6, 0, b.y + b.h);
  add_stop(rim, 0, shade(c, 0.4), 0);
  add_stop(rim, 1, shade(c, 0.45), 0.45);
  cairo_set_source(cr, rim);
  cairo_paint(cr);
  cairo_pattern_destroy(rim);
  cairo_restore(cr);
  // The window highlight.
  cairo_save(cr);
  cairo_translate(cr, b.x + b.w * 0.4, b.y + b.h * 0.24);
  // Turns the unit circle into an ellipse. The path survives cairo_restore, so the gradient can be
  // given in box coordinates; its ends, 0.11 and 0.37 of the height, are the ellipse's top and
  // bottom, 0.24 minus and plus 0.13.
  cairo_scale(cr, b.w * 0.26, b.h * 0.13);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* highlight = cairo_pattern_create_linear(0, b.y + b.h * 0.11, 0, b.y + b.h * 0.37);
  add_stop(highlight, 0, 0xFFFFFF, 0.9);
  add_stop(highlight, 1, 0xFFFFFF, 0.08);
  cairo_set_source(cr, highlight);
  cairo_fill(cr);
  cairo_pattern_destroy(highlight);
  rounded_rect(cr, b.x + 0.75, b.y + 0.75, b.w - 1.5, b.h - 1.5, r - 0.75);
  set_rgb(cr, shade(c, -0.7), 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Takes the colour index besides the shaded colour because the index picks the symbol's shape.
void flat_tile(cairo_t* cr, Rgb c, int colour, const Box& b, bool symbol) {
  const double r = b.m() * 0.2;
  rounded_rect(cr, b.x, b.y, b.w, b.h, r);
  cairo_pattern_t* body = vertical_gradient(b.y, b.y + b.h, shade(c, 0.1), shade(c, -0.12));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // The minimum keeps the inner frame clear of the outline on small tiles; the proportion takes
  // over above a shorter side of 25.
  const double in = std::max(2.0, b.m() * 0.08);
  rounded_rect(cr, b.x + in, b.y + in, b.w - 2 * in, b.h - 2 * in, r * 0.6);
  set_rgb(cr, 0xFFFFFF, 0.3);
  cairo_set_line_width(cr, std::max(1.0, b.m() * 0.03));
  cairo_stroke(cr);
  if (symbol) {
    const double size = b.m() * 0.5;
    const double off = std::max(1.0, b.m() * 0.025);
    // The shadow goes down first, shifted right and down away from the light, and the white symbol
    // covers most of it. At a shorter side of 40 the symbol is 20 across and the shift is 1.
    symbol_path(cr, colour, b.cx() + off, b.cy() + off, size);
    set_rgb(cr, shade(c, -0.6), 0.55);
    cairo_fill(cr);
    symbol_path(cr, colour, b.cx(), b.cy(), size);
    set_rgb(cr, 0xFFFFFF, 0.95);
    cairo_fill(cr);
  }
  rounded_rect(cr, b.x + 0.75, b.y + 0.75, b.w - 1.5, b.h - 1.5, r);
  set_rgb(cr, shade(c, -0.55), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The body is translucent, from 0.62 opaque in the middle to 0.97 at the rim, so whatever was
// drawn beneath shows through.
void jelly(cairo_t* cr, Rgb c, const Box& b) {
  const double r = b.m() * 0.3;
  rounded_rect(cr, b.x, b.y, b.w, b.h, r);
  cairo_pattern_t* body = cairo_pattern_create_radial(b.cx(), b.cy() + b.h * 0.1, 0, b.cx(), b.cy(), std::max(b.w, b.h) * 0.7);
  add_stop(body, 0, shade(c, 0.35), 0.62);
  add_stop(body, 0.7, shade(c, 0.1), 0.8);
  add_stop(body, 1, shade(c, -0.3), 0.97);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // A darker core seen through the jelly.
  cairo_save(cr);
  cairo_translate(cr, b.cx(), b.cy() + b.h * 0.08);
  // Scaled for the arc alone and restored before the fill, as with the ball's highlight.
  cairo_scale(cr, b.w * 0.24, b.h * 0.2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set_rgb(cr, shade(c, -0.3), 0.35);
  cairo_fill(cr);
  // Gloss across the top.
  const double in = b.m() * 0.1;
  rounded_rect(cr, b.x + in, b.y + in * 0.7, b.w - 2 * in, b.h * 0.36, r * 0.7);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h * 0.45);
  add_stop(gloss, 0, 0xFFFFFF, 0.75);
  add_stop(gloss, 1, 0xFFFFFF, 0.05);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  // Two small bubbles at the lower right, opposite the light. Each is filled before the next arc
  // starts, so no line connects them.
  cairo_arc(cr, b.x + b.w * 0.74, b.y + b.h * 0.7, b.m() * 0.07, 0, 2 * M_PI);
  set_rgb(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  cairo_arc(cr, b.x + b.w * 0.64, b.y + b.h * 0.8, b.m() * 0.035, 0, 2 * M_PI);
  set_rgb(cr, 0xFFFFFF, 0.45);
  cairo_fill(cr);
  // Inset by 1, half of this skin's wider line of 2.
  rounded_rect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, r - 1);
  set_rgb(cr, shade(c, -0.45), 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Alternates outer tips at even i with inner corners at odd i, clockwise from straight up when
// turn, in radians, is 0. Five points make ten vertices 36 degrees apart.
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn) {
  for (int i = 0; i < 2 * points; ++i) {
    const double a = turn + M_PI * i / points;
    const double r = i % 2 ? r_in : r_out;
    const double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

}  // namespace

// Adds the symbol's outline around cx, cy; the caller sets the colour and fills. Shapes are sized
// by eye from h, half the nominal size, and values other than 1 to 5 give the plus.
void symbol_path(cairo_t* cr, int colour, double cx, double cy, double size) {
  const double h = size / 2;
  switch (colour) {
    case 1:  // circle
      // Without a fresh sub-path, cairo_arc would draw a line from any current point to the start
      // of the circle.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, h * 0.9, 0, 2 * M_PI);
      break;
    case 2:  // triangle
      cairo_move_to(cr, cx, cy - h);
      cairo_line_to(cr, cx + h * 1.05, cy + h * 0.8);
      cairo_line_to(cr, cx - h * 1.05, cy + h * 0.8);
      cairo_close_path(cr);
      break;
    case 3:  // square
      rounded_rect(cr, cx - h * 0.8, cy - h * 0.8, h * 1.6, h * 1.6, h * 0.15);
      break;
    case 4:  // star
      // The lower tips of a five-pointed star reach just 0.81 of its radius below the centre.
      // Moving the centre down by 0.06 h evens this out: 0.99 h above cy, 0.91 h below.
      star_path(cr, cx, cy + h * 0.06, h * 1.05, h * 0.45, 5, 0);
      break;
    case 5:  // diamond
      cairo_move_to(cr, cx, cy - h);
      cairo_line_to(cr, cx + h * 0.8, cy);
      cairo_line_to(cr, cx, cy + h);
      cairo_line_to(cr, cx - h * 0.8, cy);
      cairo_close_path(cr);
      break;
    default: {  // plus
      // Half the thickness of an arm: with h = 10 the arms are 7.2 thick and 20 from end to end.
      // The twelve corners run clockwise from the upper arm's top left.
      const double t = h * 0.36;
      cairo_move_to(cr, cx - t, cy - h);
      cairo_line_to(cr, cx + t, cy - h);
      cairo_line_to(cr, cx + t, cy - t);
      cairo_line_to(cr, cx + h, cy - t);
      cairo_line_to(cr, cx + h, cy + t);
      cairo_line_to(cr, cx + t, cy + t);
      cairo_line_to(cr, cx + t, cy + h);
      cairo_line_to(cr, cx - t, cy + h);
      cairo_line_to(cr, cx - t, cy + t);
      cairo_line_to(cr, cx - h, cy + t);
      cairo_line_to(cr, cx - h, cy - t);
      cairo_line_to(cr, cx - t, cy - t);
      cairo_close_path(cr);
      break;
    }
  }
}

// Skins 0 to 3 have their own painters and other values give jelly; style.symbol affects skin 3
// alone. The light setting shifts the base colour first, so the shades derived from it move along.
void draw_skin(cairo_t* cr, int skin, int colour, double x, double y, double w, double h, const SkinStyle& style) {
  const Rgb c = shade(palette::cube(colour), style.light);
  const Box b{x, y, w, h};
  cairo_save(cr);
  if (style.glow) {
    // The layers overlap, so the glow fades outwards: coverage is about 0.36 next to the box, 0.26
    // one pixel further out and 0.14 at the rim. It reaches 3 units beyond the box on each side,
    // which the caller has to leave room for.
    for (int i = 3; i >= 1; --i) {
      rounded_rect(cr, x - i, y - i, w + 2 * i, h + 2 * i, b.m() * 0.25 + i);
      set_rgb(cr, shade(c, 0.6), 0.14);
      cairo_fill(cr);
    }
  }
  switch (skin) {
    case 0: bevel_block(cr, c, b); break;
    case 1: faceted_gem(cr, c, b); break;
    case 2: glossy_ball(cr, c, b); break;
    case 3: flat_tile(cr, c, colour, b, style.symbol); break;
    default: jelly(cr, c, b); break;
  }
  cairo_restore(cr);
}

}  // namespace datagen
