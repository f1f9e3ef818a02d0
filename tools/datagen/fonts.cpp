// The four fonts of clip-drawn text. Each is a group of 39 animations, one
// per glyph ('0'-'9', 'A'-'Z', '-', '!', '?'), every frame the same size
// with a soft transparency plane: letters are drawn at fractional
// positions, which needs a plane, and they fade by adding to it.
//
// The program steps the pen by 83 % of the '0' frame's width for every
// character, so each glyph is drawn into the middle of its frame and wide
// letters are narrowed to keep to their step. Digits of the two number
// fonts roll: frame 0 is the digit, then the digit slides up while it
// comes in again from below, and the last frame is the digit with a Stop.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/canvas.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/palette.h"

namespace datagen {

namespace {

constexpr const char kGlyphs[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-!?";
constexpr int kGlyphCount = 39;

struct FontLook {
  const char* path;
  int width;
  int height;
  Rgb top;         // fill at the cap line
  Rgb bottom;      // fill at the baseline
  double outline;  // stroke half-width in pixels
  double shadow;   // drop-shadow offset in pixels, 0 for none
  double widen;    // horizontal stretch: the face is narrow for a fixed pen step
  int digit_frames;
  // The first row the letters may use; the rows above stay clear. Row 0
  // always does; a font whose texts stand in rows closer than the frame is
  // tall keeps more of its top clear.
  int ink_top = 1;
};

class GlyphPainter {
 public:
  explicit GlyphPainter(const FontLook& look) : look_(look) { fit_size(); }

  // One frame of glyph c, moved up by `rise` pixels; with a rise the glyph
  // also comes in from below, one travel further down.
  PlanePicture draw(char c, double rise, double travel) const {
    Canvas canvas(look_.width, look_.height);
    cairo_t* cr = canvas.cr();
    // Row and column 0 and the last ones stay clear: bilinear reads one
    // pixel beyond each edge of a letter.
    cairo_rectangle(cr, 1, 1, look_.width - 2, look_.height - 2);
    cairo_clip(cr);
    glyph(cr, c, -rise);
    if (rise > 0) glyph(cr, c, travel - rise);
    return with_plane(canvas, palette::kInk);
  }

  double travel() const { return look_.height - 2; }

 private:
  void fit_size() {
    Canvas probe(4, 4);
    cairo_t* cr = probe.cr();
    cairo_set_font_face(cr, display_face());
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    // Room for the outline above and below, the shadow, the clear rows at
    // the top and the one at the bottom; Q and the comma-like tails may
    // hang a little.
    const double rows = look_.height - 1 - look_.ink_top - 2 * look_.outline - look_.shadow;
    const double room = rows - 0.08 * look_.height;
    size_ = 100 * room / e.height;
    cap_ = e.height * size_ / 100;
    baseline_ = look_.ink_top + look_.outline + (rows - cap_) / 2 + cap_;
  }

  void glyph(cairo_t* cr, char c, double dy) const {
    const char text[2] = {c, 0};
    cairo_save(cr);
    cairo_set_font_face(cr, display_face());
    cairo_set_font_size(cr, size_);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Every glyph advances by the same step, so the narrow face is drawn
    // wider; ink and outline keep within a little more than the step.
    const double room = 0.86 * look_.width - 2 * look_.outline;
    const double squeeze = e.width * look_.widen > room ? room / e.width : look_.widen;
    const double cx = look_.width / 2.0;
    cairo_translate(cr, cx, baseline_ + dy);
    cairo_scale(cr, squeeze, 1.0);
    cairo_move_to(cr, -e.x_bearing - e.width / 2, 0);
    cairo_text_path(cr, text);
    // The path is kept in device space, so it outlives the transform.
    cairo_restore(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);

    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (look_.shadow > 0) {
      cairo_save(cr);
      cairo_translate(cr, look_.shadow, look_.shadow);
      cairo_append_path(cr, path);
      set_rgb(cr, palette::kInk, 0.55);
      cairo_set_line_width(cr, 2 * look_.outline);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_append_path(cr, path);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, 2 * look_.outline);
    cairo_stroke_preserve(cr);
    const double top = baseline_ + dy - cap_;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, baseline_ + dy);
    add_stop(fill, 0, shade(look_.top, 0.35));
    add_stop(fill, 0.45, look_.top);
    add_stop(fill, 1, look_.bottom);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_path_destroy(path);
  }

  FontLook look_;
  double size_ = 0;
  double cap_ = 0;
  double baseline_ = 0;
};

bool is_digit(int glyph) { return glyph < 10; }

void write_font(Output& out, const FontLook& look) {
  const GlyphPainter painter(look);
  clp::ContainerWriter writer;
  for (int g = 0; g < kGlyphCount; ++g) {
    const int anim = writer.add_animation();
    const PlanePicture still = painter.draw(kGlyphs[g], 0, 0);
    const int first = writer.add_raw_alpha(still.picture, still.plane);
    const int frames = is_digit(g) && look.digit_frames > 1 ? look.digit_frames : 1;
    writer.place(anim, {.frame = first});
    for (int k = 1; k + 1 < frames; ++k) {
      const double rise = painter.travel() * k / (frames - 1);
      const PlanePicture rolling = painter.draw(kGlyphs[g], rise, painter.travel());
      writer.place(anim, {.frame = writer.add_raw_alpha(rolling.picture, rolling.plane)});
    }
    // The resting digit: the same pixels as frame 0, and there it stops.
    if (frames > 1) writer.place(anim, {.frame = first, .action = 1});
  }
  writer.share_one_section();
  out.write_clp(look.path, writer);
}

}  // namespace

void write_fonts(Output& out, const Options& options) {
  // Sizes follow the screens' coordinates: the button texts end above the
  // dialogs' bottom edge, label rows fit the side panel, titles centre on
  // the dialogs and captions keep inside the board.
  //
  // The label font's texts in the side panel stand 25 pixels apart and
  // wobble up by as much as a third of the frame's height, less one: 6
  // pixels for a frame 23 tall. Letters 18 rows tall, clear at the top
  // instead of the bottom so that they sit as low in a box's row as the
  // taller letters did, leave a clear row between the rows at the most.
  const FontLook looks[] = {
      {"clp/alph.clp", 44, 44, 0xFFD24A, 0xF08A1C, 2.2, 1.5, 1.3, 1},
      {"clp/alph2.clp", 24, 23, 0xFFFFFF, 0x9CCBFF, 1.5, 1.0, 1.3, options.label_roll_frames, 4},
      {"clp/alph3.clp", 48, 50, 0xFFE98A, 0xF2701E, 2.6, 2.0, 1.3, 1},
      {"clp/alph4.clp", 22, 28, 0xC9FFE6, 0x4FD6B0, 1.5, 1.0, 1.25, options.roll_frames},
  };
  for (const FontLook& look : looks) write_font(out, look);
}

}  // namespace datagen
