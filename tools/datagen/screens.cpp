// The big opaque pictures: the main screen's background (the board and the
// side panel), the intro picture, the panel emblem and the tiles that cover
// the screen before a dialog opens and so become every dialog's background.
//
// Opaque pictures are JPEG with an all-zero transparency plane: a frame
// with a plane ignores its colour key, so JPEG's small colour errors can
// never punch a hole, and the background's brightness change (which moves
// every colour byte) cannot either.

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/board_geometry.h"
#include "game/cubes/cube_sprites.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/random.h"
#include "tools/datagen/side_panel.h"
#include "tools/datagen/skins.h"

namespace datagen {

namespace {

// Board geometry as the game lays the board out, with edge pieces as deep
// as this set makes them: cell (r, c) of the 13 x 13 grid has its 40 x 40
// sprite at (40 + 40c, 40 + 40r) and its picture one pixel in.
constexpr int kCell = kCubeSpriteSize;
constexpr int kPieceDepth = kEdgePieceDepth;
constexpr int kGridOrigin = BoardLeft + kPieceDepth + CellInset;
constexpr int kGridCells = GridColumns;
constexpr int kEdgePositions = LastInner - FirstInner + 1;
// The frame and the side panel below are drawn for this layout.
static_assert(kGridOrigin == 40 && kCell == 40 && kEdgePositions == 11);

double cell_x(int c) { return kGridOrigin + kCell * c; }

// Screen-wide grain, so that large gradients do not band.
void add_grain(Canvas& canvas, uint64_t seed, int amplitude) {
  canvas.flush();
  Random rnd(seed);
  unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      unsigned char* p = data + static_cast<ptrdiff_t>(y) * stride + x * 4;
      const int d = rnd.below(2 * amplitude + 1) - amplitude;
      const int a = p[3];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::clamp(p[k] + d * a / 255, 0, int(a)));
    }
  cairo_surface_mark_dirty(canvas.surface());
}

// A recessed well: darker inside, shadow along the top, light along the
// bottom edge.
void well(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill) {
  rounded_rect(cr, x, y, w, h, r);
  cairo_pattern_t* g = vertical_gradient(y, y + h, shade(fill, -0.18), fill);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_pattern_t* edge = cairo_pattern_create_linear(0, y, 0, y + h);
  add_stop(edge, 0, 0x000000, 0.45);
  add_stop(edge, 0.5, 0x000000, 0.1);
  add_stop(edge, 1, palette::kMist, 0.35);
  cairo_set_source(cr, edge);
  cairo_pattern_destroy(edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A raised panel with a thin lit rim: `outline(inset)` traces its shape
// `inset` pixels in, over the rows [y, y + h) its gradients span.
template <class Outline>
void raised(cairo_t* cr, const Outline& outline, double y, double h, Rgb top, Rgb bottom) {
  outline(0.0);
  cairo_pattern_t* g = vertical_gradient(y, y + h, top, bottom);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  outline(0.5);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
  add_stop(rim, 0, palette::kMist, 0.7);
  add_stop(rim, 0.3, palette::kSlate, 0.5);
  add_stop(rim, 1, 0x000000, 0.5);
  cairo_set_source(cr, rim);
  cairo_pattern_destroy(rim);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom) {
  raised(
      cr, [&](double inset) { rounded_rect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r); }, y, h, top,
      bottom);
}

// The side panel's column with its foot reaching left along the bottom,
// the inner corner where they meet rounded the other way; the lower
// corners lie below the screen, so no rim shows along its bottom. Going
// in, every corner's centre moves in as rounded_rect's do, so the column's
// upper corners stay where the plain rectangle had them.
void side_panel_outline(cairo_t* cr, double d) {
  using namespace side_panel;
  constexpr double r = kRadius, foot = 6, join = 6, below = kBottom + kRadius;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kLeft + r + d, kTop + r + d, r, M_PI, 3 * M_PI / 2);
  cairo_arc(cr, kRight - r - d, kTop + r + d, r, -M_PI / 2, 0);
  cairo_arc(cr, kRight - r - d, below - r - d, r, 0, M_PI / 2);
  cairo_arc(cr, kFootLeft + r + d, below - r - d, r, M_PI / 2, M_PI);
  cairo_arc(cr, kFootLeft + foot + d, kFootTop + foot + d, foot, M_PI, 3 * M_PI / 2);
  cairo_arc_negative(cr, kLeft - join + d, kFootTop - join + d, join, M_PI / 2, 0);
  cairo_close_path(cr);
}

void small_caption(cairo_t* cr, const char* text, double cx, double baseline, double size, Rgb colour) {
  cairo_set_font_face(cr, display_face());
  cairo_set_font_size(cr, size);
  centred_text_path(cr, text, cx + 1, baseline + 1);
  set_rgb(cr, 0x000000, 0.5);
  cairo_fill(cr);
  centred_text_path(cr, text, cx, baseline);
  set_rgb(cr, colour);
  cairo_fill(cr);
}

void chevron(cairo_t* cr, double cx, double cy, double dx, double dy, double size) {
  // Points along (dx, dy).
  const double px = -dy, py = dx;
  cairo_move_to(cr, cx - dx * size * 0.4 + px * size * 0.55, cy - dy * size * 0.4 + py * size * 0.55);
  cairo_line_to(cr, cx + dx * size * 0.35, cy + dy * size * 0.35);
  cairo_line_to(cr, cx - dx * size * 0.4 - px * size * 0.55, cy - dy * size * 0.4 - py * size * 0.55);
}

void draw_board(cairo_t* cr) {
  // The frame around everything of the board (the program's board area is
  // 8..591 x 8..592; the frame reaches a little beyond).
  panel(cr, 3, 3, 591, 594, 18, palette::kSlate, shade(palette::kDusk, -0.15));
  rounded_rect(cr, 33, 33, 534, 534, 12);
  set_rgb(cr, palette::kDeep);
  cairo_fill(cr);

  // Grooves for the edge pieces: 11 sockets a side, each where a piece's
  // 38 drawn pixels go.
  const double first = kGridOrigin + kCell + 1;  // x of position 1's picture
  const double along = kEdgePositions * kCell + 6;
  well(cr, first - 4, 5, along, kPieceDepth + 4, 7, palette::kDeep);
  well(cr, first - 4, BoardBottom - kPieceDepth - 2, along, kPieceDepth + 4, 7, palette::kDeep);
  well(cr, 6, first - 4, kPieceDepth + 4, along, 7, palette::kDeep);
  well(cr, BoardRight - kPieceDepth - 3, first - 4, kPieceDepth + 4, along, 7, palette::kDeep);
  for (int p = 0; p < kEdgePositions; ++p) {
    const double a = first + kCell * p;
    const double sockets[4][4] = {{a, 9, 38, 18},
                                  {a, BoardBottom - kPieceDepth + 1, 38, 18},
                                  {10, a, 18, 38},
                                  {BoardRight - kPieceDepth, a, 18, 38}};
    for (const auto& s : sockets) {
      rounded_rect(cr, s[0] + 1, s[1] + 1, s[2] - 2, s[3] - 2, 4);
      set_rgb(cr, palette::kSlate, 0.35);
      cairo_fill(cr);
    }
  }

  // The launch ring: a lane one cell wide around the play area, marked
  // with faint arrows toward the middle.
  const double ring0 = kGridOrigin, ring1 = kGridOrigin + kGridCells * kCell;
  rounded_rect(cr, ring0 - 2, ring0 - 2, ring1 - ring0 + 4, ring1 - ring0 + 4, 10);
  cairo_pattern_t* lane = cairo_pattern_create_radial(300, 300, 100, 300, 300, 380);
  add_stop(lane, 0, 0x25396A);
  add_stop(lane, 1, 0x1C2C55);
  cairo_set_source(cr, lane);
  cairo_fill(cr);
  cairo_pattern_destroy(lane);
  set_rgb(cr, palette::kMist, 0.22);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int p = FirstInner; p <= LastInner; ++p) {
    const double m = cell_x(p) + kCell / 2.0;
    chevron(cr, m, ring0 + 20, 0, 1, 12);
    chevron(cr, m, ring1 - 20, 0, -1, 12);
    chevron(cr, ring0 + 20, m, 1, 0, 12);
    chevron(cr, ring1 - 20, m, -1, 0, 12);
  }
  cairo_stroke(cr);
  // Corner studs: no cube ever stands there.
  for (double cx : {ring0 + 20, ring1 - 20})
    for (double cy : {ring0 + 20, ring1 - 20}) {
      cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
      cairo_pattern_t* stud = cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, 7);
      add_stop(stud, 0, palette::kMist);
      add_stop(stud, 1, palette::kSlate);
      cairo_set_source(cr, stud);
      cairo_fill(cr);
      cairo_pattern_destroy(stud);
    }

  // The play area: 11 x 11 sockets, a faint chequer, lit from the middle.
  const double play0 = cell_x(FirstInner), play1 = cell_x(LastInner + 1);
  rounded_rect(cr, play0 - 3, play0 - 3, play1 - play0 + 6, play1 - play0 + 6, 8);
  set_rgb(cr, palette::kDeep);
  cairo_fill(cr);
  for (int r = FirstInner; r <= LastInner; ++r)
    for (int c = FirstInner; c <= LastInner; ++c) {
      const Rgb base = (r + c) % 2 ? 0x1A2A52 : 0x1D2F5A;
      well(cr, cell_x(c) + 1, cell_x(r) + 1, 38, 38, 6, base);
    }
  cairo_pattern_t* light = cairo_pattern_create_radial(300, 300, 20, 300, 300, 320);
  add_stop(light, 0, 0x6F9BFF, 0.10);
  add_stop(light, 1, 0x6F9BFF, 0.0);
  rounded_rect(cr, play0 - 3, play0 - 3, play1 - play0 + 6, play1 - play0 + 6, 8);
  cairo_set_source(cr, light);
  cairo_fill(cr);
  cairo_pattern_destroy(light);
}

void draw_side_panel(cairo_t* cr) {
  raised(
      cr, [cr](double inset) { side_panel_outline(cr, inset); }, side_panel::kTop,
      side_panel::kShadeBottom - side_panel::kTop, palette::kDusk, shade(palette::kDusk, -0.25));
  // The frame buttons' bar along the top edge.
  cairo_move_to(cr, 800, 0);
  cairo_line_to(cr, 604, 0);
  cairo_line_to(cr, 604, 22);
  cairo_arc_negative(cr, 616, 22, 12, M_PI, M_PI / 2);
  cairo_line_to(cr, 800, 34);
  cairo_close_path(cr);
  cairo_path_t* outline = cairo_copy_path(cr);
  cairo_pattern_t* bar = vertical_gradient(0, 34, shade(palette::kDeep, -0.2), palette::kNight);
  cairo_set_source(cr, bar);
  cairo_fill(cr);
  cairo_pattern_destroy(bar);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  set_rgb(cr, palette::kMist, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // Kind, mode and level, and under them the emblem or UNDO, or the demo's
  // and the replay's texts: one box, as the replay's first row begins
  // where the level's ends and both wobble.
  well(cr, 605, 44, 186, 214, 10, palette::kNight);
  well(cr, 605, 324, 186, 66, 10, palette::kNight);    // score caption and value
  well(cr, 599, 393, 58, 46, 8, palette::kNight);      // misses counter
  well(cr, 741, 393, 56, 46, 8, palette::kNight);      // next-round counter
  // The preview: a cross of four cells round the centre (699, 479).
  cairo_save(cr);
  rounded_rect(cr, 636, 457, 124, 44, 9);
  rounded_rect(cr, 676, 417, 44, 124, 9);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  set_rgb(cr, palette::kDeep);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int i = 0; i < 5; ++i) {
    const int dx[5] = {0, -1, 1, 0, 0}, dy[5] = {0, 0, 0, -1, 1};
    well(cr, 679 + 40 * dx[i], 459 + 40 * dy[i], 40, 40, 7, i == 0 ? 0x22386A : palette::kNight);
  }
  small_caption(cr, "MISSES", 627, 405, 11, palette::kFrost);
  small_caption(cr, "NEXT ROUND", 769, 405, 10, palette::kFrost);
  // A quiet rule above the links at the bottom.
  set_rgb(cr, palette::kMist, 0.25);
  cairo_rectangle(cr, side_panel::kRuleLeft, side_panel::kRuleY, side_panel::kRuleRight - side_panel::kRuleLeft, 1);
  cairo_fill(cr);
}

void write_background(Output& out) {
  Canvas canvas(800, 600);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* sky = vertical_gradient(0, 600, 0x1B2B55, 0x0F1833);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  draw_board(cr);
  draw_side_panel(cr);
  add_grain(canvas, 1, 2);
  clp::ContainerWriter writer;
  const clp::Picture picture = over_colour(canvas, 0x000000);
  writer.add_jpeg_alpha(picture, opaque_plane(picture), {.quality = 92});
  out.write_clp("clp/bg.clp", writer);
}

void title_text(cairo_t* cr, const char* text, double cx, double baseline, double size) {
  cairo_set_font_face(cr, display_face());
  cairo_set_font_size(cr, size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  centred_text_path(cr, text, cx + 3, baseline + 4);
  set_rgb(cr, 0x000000, 0.45);
  cairo_set_line_width(cr, size * 0.12);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  centred_text_path(cr, text, cx, baseline);
  set_rgb(cr, palette::kInk);
  cairo_set_line_width(cr, size * 0.12);
  cairo_stroke_preserve(cr);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_pattern_t* fill = vertical_gradient(baseline + e.y_bearing, baseline, 0xFFF3B0, palette::kAmber);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

void star_dust(cairo_t* cr, uint64_t seed, double x0, double y0, double w, double h, int count) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    const double x = x0 + rnd.unit() * w, y = y0 + rnd.unit() * h;
    const double r = rnd.range(0.4, 1.4);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set_rgb(cr, 0xDDE8FF, rnd.range(0.2, 0.7));
    cairo_fill(cr);
  }
}

void write_intro(Output& out) {
  // Only the top-left 400 x 400 of the intro screen is ever seen.
  Canvas canvas(400, 400);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* sky = vertical_gradient(0, 400, 0x24396E, palette::kIntroFill);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_pattern_t* glow = cairo_pattern_create_radial(200, 150, 10, 200, 150, 210);
  add_stop(glow, 0, 0x5C8CFF, 0.35);
  add_stop(glow, 1, 0x5C8CFF, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  star_dust(cr, 7, 0, 0, 400, 330, 70);

  // A little pyramid of cubes, one of each skin and colour.
  struct Placed {
    double x, y;
    int skin, colour;
  } cubes[] = {
      {173, 48, 2, 4},  {140, 103, 0, 1}, {206, 103, 1, 3}, {107, 158, 3, 2}, {173, 158, 4, 5}, {239, 158, 0, 6},
  };
  for (const Placed& p : cubes) {
    cairo_save(cr);
    rounded_rect(cr, p.x + 4, p.y + 8, 54, 54, 10);
    set_rgb(cr, 0x000000, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    draw_skin(cr, p.skin, p.colour, p.x, p.y, 54, 54);
  }
  title_text(cr, "VORLIX", 200, 290, 76);
  small_caption(cr, "PUSH  -  MATCH  -  CLEAR", 200, 322, 15, palette::kFrost);
  // The version line is printed at (13, 364) in small yellow letters: the
  // strip below the subtitle stays dark and plain.
  cairo_pattern_t* foot = vertical_gradient(340, 400, palette::kIntroFill, shade(palette::kIntroFill, -0.2));
  cairo_rectangle(cr, 0, 340, 400, 60);
  cairo_set_source(cr, foot);
  cairo_fill(cr);
  cairo_pattern_destroy(foot);
  add_grain(canvas, 2, 2);
  clp::ContainerWriter writer;
  const clp::Picture picture = over_colour(canvas, 0x000000);
  writer.add_jpeg_alpha(picture, opaque_plane(picture), {.quality = 92});
  out.write_clp("clp/i1.clp", writer);
}

void write_emblem(Output& out) {
  // Shown in the side panel where the UNDO text goes when there is none.
  Canvas canvas(120, 100);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* halo = cairo_pattern_create_radial(60, 54, 5, 60, 54, 58);
  add_stop(halo, 0, 0x6F9BFF, 0.35);
  add_stop(halo, 1, 0x6F9BFF, 0.0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  struct Placed {
    double x, y;
    int colour;
  } cubes[] = {{23, 50, 1}, {61, 50, 3}, {42, 14, 2}};
  for (const Placed& p : cubes) {
    rounded_rect(cr, p.x + 3, p.y + 5, 36, 36, 7);
    set_rgb(cr, 0x000000, 0.35);
    cairo_fill(cr);
    draw_skin(cr, 0, p.colour, p.x, p.y, 36, 36);
  }
  const PlanePicture p = with_plane(canvas, palette::kInk);
  clp::ContainerWriter writer;
  writer.add_raw_alpha(p.picture, p.plane);
  out.write_clp("clp/clp1.clp", writer);
}

void write_tiles(Output& out) {
  // 50 divides both 800 and 600: 16 x 12 tiles cover the screen exactly.
  constexpr int kTile = 50;
  clp::ContainerWriter writer;
  for (int v = 0; v < 4; ++v) {
    Canvas canvas(kTile, kTile);
    cairo_t* cr = canvas.cr();
    const Rgb base = mix(0x22375F, 0x2A3A6A, v / 3.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kTile, kTile);
    add_stop(g, 0, shade(base, 0.06));
    add_stop(g, 1, shade(base, -0.08));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A soft bevel: the tiles read as a wall, not as a pattern.
    cairo_set_line_width(cr, 1);
    set_rgb(cr, 0xFFFFFF, 0.09);
    cairo_move_to(cr, 0.5, kTile - 0.5);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, kTile - 0.5, 0.5);
    cairo_stroke(cr);
    set_rgb(cr, 0x000000, 0.22);
    cairo_move_to(cr, kTile - 0.5, 0.5);
    cairo_line_to(cr, kTile - 0.5, kTile - 0.5);
    cairo_line_to(cr, 0.5, kTile - 0.5);
    cairo_stroke(cr);
    add_grain(canvas, 10 + v, 3);
    const clp::Picture picture = over_colour(canvas, 0x000000);
    writer.add_jpeg_alpha(picture, opaque_plane(picture), {.quality = 92});
  }
  out.write_clp("clp/lc.clp", writer);
}

}  // namespace

void write_screens(Output& out) {
  write_background(out);
  write_intro(out);
  write_emblem(out);
  write_tiles(out);
}

}  // namespace datagen
