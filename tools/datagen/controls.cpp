// Buttons and small sprites: the shared dialog controls (name field, check
// box, scroll bar), the main screen's frame buttons, the help screen's
// frame and decorations, and the sparkles.
//
// Every control look is one frame of its own animation (normal, pressed,
// hover; check boxes six looks). Frames carry transparency planes; the
// frame buttons are drawn at fractional positions, which needs a plane, a
// clear border and, under the clear pixels, a colour close to the icon's
// outline. Their clear pixels hold the colour key exactly, because the
// program's precise hit test ignores key-coloured pixels.

#include <cmath>
#include <functional>
#include <string>

#include "tools/datagen/canvas.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/skins.h"

namespace datagen {

namespace {

enum class Look { Normal, Pressed, Hover };
// The order of this array decides the animation numbers in write_button, so it must stay normal,
// pressed, hover.
constexpr Look kButtonLooks[] = {Look::Normal, Look::Pressed, Look::Hover};

using Painter = std::function<void(cairo_t*, Look)>;
using CheckPainter = std::function<void(cairo_t*, bool checked, Look)>;

// A button clip: animations 0 normal, 1 pressed, 2 hover, one frame each.
void write_button(Output& out, const std::string& path, int w, int h, const Painter& paint, int64_t key = -1) {
  clp::ContainerWriter writer;
  for (Look look : kButtonLooks) {
    // Each look gets a fresh canvas and context, so a painter may leave fonts, line caps, fill
    // rules or a clip behind without affecting the next look.
    Canvas canvas(w, h);
    // The key is a signed 64-bit value so that -1 can mean "no key" while every 24-bit colour,
    // black included, remains usable. With -1 the frame is keyed by its top-left pixel.
    if (key >= 0) {
      // Keyed buttons are the frame buttons, drawn at fractional positions:
      // the bilinear read reaches one pixel past every edge.
      cairo_rectangle(canvas.cr(), 1, 1, w - 2, h - 2);
      cairo_clip(canvas.cr());
    }
    paint(canvas.cr(), look);
    // Both branches produce a plane; they differ in what the clear pixels hold. The keyed one
    // writes the exact key there and moves drawn pixels off it, while the other keeps the spread
    // colours.
    const PlanePicture p = key >= 0 ? with_plane_keyed(canvas, static_cast<Rgb>(key)) : with_plane(canvas, palette::kInk);
    // One animation is added per pass and receives one placement, so the animation index equals
    // the position in kButtonLooks. The frame is stored inside the placement's initialiser; if it
    // were refused, its index would be -1 and place would return false.
    const int anim = writer.add_animation();
    writer.place(anim, {.frame = writer.add_raw_alpha(p.picture, p.plane), .colour_key = static_cast<int32_t>(key)});
  }
  // Has to follow the loop, because the section is measured from the frames stored so far. Three
  // looks of 400 x 48 need 1200 x 48.
  writer.share_one_section();
  out.write_clp(path, writer);
}

// A check box clip: unchecked, checked, pressed unchecked, pressed checked,
// hover unchecked, hover checked.
void write_check_box(Output& out, const std::string& path, int w, int h, const CheckPainter& paint) {
  const struct {
    bool checked;
    // The array's order becomes the animation number: twice the look's position, plus one when
    // checked. Pressed and checked is therefore animation 3.
    Look look;
  } looks[] = {{false, Look::Normal},  {true, Look::Normal}, {false, Look::Pressed},
               {true, Look::Pressed}, {false, Look::Hover}, {true, Look::Hover}};
  clp::ContainerWriter writer;
  for (const auto& l : looks) {
    Canvas canvas(w, h);
    paint(canvas.cr(), l.checked, l.look);
    const PlanePicture p = with_plane(canvas, palette::kInk);
    const int anim = writer.add_animation();
    writer.place(anim, {.frame = writer.add_raw_alpha(p.picture, p.plane)});
  }
  writer.share_one_section();
  out.write_clp(path, writer);
}

// The result goes to shade as a fraction, so hover moves a colour 18 percent toward white and
// pressed moves it 18 percent toward black.
double look_light(Look look) { return look == Look::Hover ? 0.18 : (look == Look::Pressed ? -0.18 : 0.0); }

// A raised rounded body with a lit rim: the common shape of the buttons.
void raised(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, Look look) {
  const Rgb c = shade(base, look_light(look));
  // Pressing lowers the top edge by one pixel and takes the same pixel off the height, so the
  // bottom edge stays where it was. With y = 2 and h = 32 the body spans 2 to 34 at rest and 3 to
  // 34 when pressed.
  const double press = look == Look::Pressed ? 1 : 0;
  rounded_rect(cr, x, y + press, w, h - press, r);
  cairo_pattern_t* g = vertical_gradient(y, y + h, shade(c, 0.25), shade(c, -0.25));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The fill has consumed the path, so it is built again. The half-pixel inset puts the centre of
  // the one-pixel line in the middle of a pixel row, which keeps straight edges sharp.
  rounded_rect(cr, x + 0.5, y + press + 0.5, w - 1, h - press - 1, r);
  set_rgb(cr, palette::kInk, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The gloss covers the upper 45 percent, while its gradient reaches zero at half the height. A
  // faint step is left at its lower edge. The radius is kept at 1 or more for small corners.
  rounded_rect(cr, x + 1.5, y + press + 1.5, w - 3, h * 0.45, std::max(1.0, r - 1));
  cairo_pattern_t* shine = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
  add_stop(shine, 0, 0xFFFFFF, look == Look::Pressed ? 0.12 : 0.3);
  add_stop(shine, 1, 0xFFFFFF, 0.0);
  cairo_set_source(cr, shine);
  cairo_fill(cr);
  cairo_pattern_destroy(shine);
}

// Leaves a closed path for the caller to fill. Since y grows downward, s = -1 puts the tip above
// the centre: size 9 at cy 10.5 has its tip at 5.55 and its base at 14.1. The base is 1.3 times
// the size wide.
void triangle(cairo_t* cr, double cx, double cy, double size, bool up) {
  const double s = up ? -1 : 1;
  cairo_move_to(cr, cx, cy + s * size * 0.55);
  cairo_line_to(cr, cx + size * 0.65, cy - s * size * 0.4);
  cairo_line_to(cr, cx - size * 0.65, cy - s * size * 0.4);
  cairo_close_path(cr);
}

// --- shared dialog buttons ---------------------------------------------------

void write_name_field(Output& out) {
  // The text is drawn 15..375 x 10..43 in a layer keyed on the well's
  // colour, so the well is exactly that colour wherever text can go.
  write_button(out, "clp/bt0.clp", 400, 48, [](cairo_t* cr, Look look) {
    const Rgb rim = look == Look::Pressed ? palette::kGold : (look == Look::Hover ? 0x8FB4F0 : palette::kSlate);
    rounded_rect(cr, 0.5, 0.5, 399, 47, 12);
    cairo_pattern_t* g = vertical_gradient(0, 48, shade(rim, 0.3), shade(rim, -0.35));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    rounded_rect(cr, 0.5, 0.5, 399, 47, 12);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Without antialiasing the well's edge and round corners are made of whole pixels, each either
    // well or rim, and no blended shade appears between them. The well covers 7 to 393 across and
    // 5 to 45 down, which contains the text area. Its opaque colour passes through with_plane
    // unchanged, because un-premultiplying at alpha 255 returns the same value.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    rounded_rect(cr, 7, 5, 386, 40, 6);
    set_rgb(cr, palette::kNameWell);
    cairo_fill(cr);
    // Restores the default, so anything drawn after the well on this context would have smooth
    // edges again.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  });
}

// Coordinates are fixed for a 30 x 30 canvas and do not scale with the size given to
// write_check_box. The socket is drawn alike for pressed and normal; pressing shows in the lamp
// and the tick.
void check_box_look(cairo_t* cr, bool checked, Look look) {
  // One picture for tick boxes, radio boxes and the cells of the bars: a
  // socket whose lamp is lit when checked.
  const double press = look == Look::Pressed ? 1 : 0;
  rounded_rect(cr, 1, 1, 28, 28, 7);
  cairo_pattern_t* rim = vertical_gradient(1, 29, look == Look::Hover ? 0x9CC0FF : palette::kMist, palette::kSlate);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  rounded_rect(cr, 1.5, 1.5, 27, 27, 7);
  set_rgb(cr, palette::kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  rounded_rect(cr, 4, 4, 22, 22, 5);
  cairo_pattern_t* socket = vertical_gradient(4, 26, palette::kDeep, palette::kNight);
  cairo_set_source(cr, socket);
  cairo_fill(cr);
  cairo_pattern_destroy(socket);
  if (checked) {
    const Rgb lamp = look == Look::Hover ? shade(palette::kGold, 0.25) : palette::kGold;
    // The lamp's top drops by the press offset and its height shrinks by the same amount, so its
    // lower edge stays at 24 inside the socket, which ends at 26.
    rounded_rect(cr, 6, 6 + press, 18, 18 - press, 4);
    // The bright start circle sits up and to the left of the end circle, so the highlight is off
    // centre. The pattern keeps its place when pressed, while the lamp's outline moves.
    cairo_pattern_t* g = cairo_pattern_create_radial(12, 10, 1, 15, 15, 14);
    add_stop(g, 0, shade(lamp, 0.7));
    add_stop(g, 0.5, lamp);
    add_stop(g, 1, palette::kAmber);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, 10, 15.5 + press);
    cairo_line_to(cr, 13.5, 19 + press);
    cairo_line_to(cr, 20, 11 + press);
    set_rgb(cr, 0x7A3A06, 0.85);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else if (look == Look::Pressed) {
    // A faint glow in exactly the shape of the pressed lamp (top 7, height 17) gives feedback
    // before the box becomes checked. The other unchecked looks leave the socket dark.
    rounded_rect(cr, 6, 7, 18, 17, 4);
    set_rgb(cr, palette::kGold, 0.25);
    cairo_fill(cr);
  }
}

void write_scroll_bar(Output& out) {
  for (bool up : {true, false}) {
    // The direction is captured by value and picks both the file and the arrow, so the two buttons
    // differ in nothing else.
    write_button(out, up ? "clp/bt2.clp" : "clp/bt3.clp", 20, 20, [up](cairo_t* cr, Look look) {
      raised(cr, 1, 1, 18, 18, 5, palette::kSlate, look);
      const double press = look == Look::Pressed ? 1 : 0;
      triangle(cr, 10, 10.5 + press, 9, up);
      set_rgb(cr, look == Look::Hover ? 0xFFFFFF : palette::kFrost);
      cairo_fill(cr);
    });
  }
  write_button(out, "clp/bt4.clp", 18, 40, [](cairo_t* cr, Look look) {
    raised(cr, 1, 1, 16, 38, 6, palette::kGold, look);
    // Three grip lines centred on 16, 20 and 24, symmetric about the middle of the 40-pixel thumb.
    // They do not follow the press offset.
    for (int i = -1; i <= 1; ++i) {
      cairo_rectangle(cr, 5, 19.5 + 4 * i, 8, 1);
      set_rgb(cr, 0x7A3A06, 0.7);
      cairo_fill(cr);
    }
  });
  // The track: a plain leaf.
  Canvas track(18, 400);
  cairo_t* cr = track.cr();
  rounded_rect(cr, 2, 0.5, 14, 399, 7);
  cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, 16, 0);
  add_stop(g, 0, palette::kInk);
  add_stop(g, 1, palette::kDeep);
  cairo_set_source(cr, g);
  // Keeps the path so that the stroke below follows the same outline without building it again.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set_rgb(cr, palette::kMist, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const PlanePicture p = with_plane(track, palette::kInk);
  clp::ContainerWriter writer;
  // No animation is added, so the container holds just a stored frame, and no placement or shared
  // section is needed.
  writer.add_raw_alpha(p.picture, p.plane);
  out.write_clp("clp/bt5.clp", writer);
}

void write_spare_buttons(Output& out) {
  // Loaded with the others but used by no screen.
  for (const char* path : {"clp/bt6.clp", "clp/bt7.clp"})
    write_button(out, path, 80, 32, [](cairo_t* cr, Look look) { raised(cr, 1, 1, 78, 30, 9, palette::kSlate, look); });
}

// --- frame buttons -------------------------------------------------------------

constexpr int kFrameButton = 26;
// The disc's outline is kInk; the key is one step from it.
constexpr Rgb kFrameKey = 0x0B1128;

// Strokes the current path twice, first as a shadow and then in white. Cairo empties the path on
// each stroke, so a copy is taken and added back for each pass. The copy holds user-space
// coordinates, which is why the translation shifts the shadow by 0.8 and 0.9 pixels. The context
// ends with an empty path, so a caller can start the next part of an icon at once.
void stroke_icon(cairo_t* cr, double width) {
  // Cap and join are set outside the save and restore pair, so they hold for both passes and stay
  // set afterwards.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0.8, 0.9);
  cairo_append_path(cr, path);
  set_rgb(cr, 0x000000, 0.45);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // Undoes the shift along with the shadow's colour and line width, so both have to be set again
  // for the white pass.
  cairo_restore(cr);
  cairo_append_path(cr, path);
  set_rgb(cr, 0xFFFFFF);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

// The filled counterpart of stroke_icon, with the same copy and shift. It relies on the fill rule
// the caller has set, which the saved state carries into both passes.
void fill_icon(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0.8, 0.9);
  cairo_append_path(cr, path);
  set_rgb(cr, 0x000000, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_append_path(cr, path);
  set_rgb(cr, 0xFFFFFF);
  cairo_fill(cr);
  cairo_path_destroy(path);
}

void frame_disc(cairo_t* cr, Rgb base, Look look) {
  const Rgb c = shade(base, look_light(look));
  // The centre is half of kFrameButton, so a change of that size needs new numbers here and in the
  // icons. At rest the outline reaches 11 + 0.6 pixels from the centre, from 1.4 to 24.6, which
  // lies inside the clip of 1 to 25.
  const double cx = 13, cy = 13 + (look == Look::Pressed ? 0.5 : 0);
  cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
  // The start circle is moved up and to the left, which gives the disc a lit side. The end radius
  // of 12 is larger than the disc, so the darkest stop is not quite reached at its edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3, cy - 5, 1, cx, cy, 12);
  add_stop(g, 0, shade(c, 0.45));
  add_stop(g, 0.6, c);
  add_stop(g, 1, shade(c, -0.4));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
  set_rgb(cr, palette::kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (look == Look::Hover) {
    // Radius 9.8 puts the light ring just inside the dark outline, which keeps the outer
    // silhouette the same for normal and hover.
    cairo_arc(cr, cx, cy, 9.8, 0, 2 * M_PI);
    set_rgb(cr, 0xFFFFFF, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// Each tooth takes four points at equal angles, two on the outer radius and two on the inner. With
// 8 teeth there are 32 points 11.25 degrees apart: points 0 and 1 form a tooth's top, 2 and 3 the
// gap after it.
void gear_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int teeth) {
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = 2 * M_PI * i / (teeth * 4.0);
    const double r = (i % 4 < 2) ? r_out : r_in;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // Starts a separate outline, so no line joins the rim to the hole. The hole runs opposite to the
  // rim and therefore stays open under either fill rule. For an inner radius of 5.2 its radius is
  // about 2.2.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r_in * 0.42, 0, -2 * M_PI);
}

void write_frame_buttons(Output& out) {
  struct Button {
    const char* path;
    Rgb disc;
    std::function<void(cairo_t*, double)> icon;  // given the press offset
  };
  // Every entry pairs a file with a disc colour and an icon drawn for a 26 x 26 canvas. The icons
  // take the press offset as an argument and know nothing of the look itself.
  const Button buttons[] = {
      {"clp/but7.clp", 0xC8423A,
       [](cairo_t* cr, double d) {
         cairo_move_to(cr, 9, 9 + d);
         cairo_line_to(cr, 17, 17 + d);
         cairo_move_to(cr, 17, 9 + d);
         cairo_line_to(cr, 9, 17 + d);
         // The two diagonals are separate pieces of one path, so one call strokes both and the
         // whole shadow lies below the whole icon. Two calls would put the second shadow on top of
         // the first line.
         stroke_icon(cr, 2.6);
       }},
      {"clp/but10.clp", 0x3A6FC8,
       [](cairo_t* cr, double d) {
         rounded_rect(cr, 8.5, 8.5 + d, 9, 9, 1.5);
         stroke_icon(cr, 2);
       }},
      {"clp/but8.clp", 0x3A6FC8,
       [](cairo_t* cr, double d) {
         cairo_move_to(cr, 8.5, 17 + d);
         cairo_line_to(cr, 17.5, 17 + d);
         stroke_icon(cr, 2.6);
       }},
      {"clp/but9.clp", 0x3A6FC8,
       [](cairo_t* cr, double d) {
         cairo_set_font_face(cr, display_face());
         // Font and size have to be set before the text path is built, because the centring
         // measures with them.
         cairo_set_font_size(cr, 19);
         centred_text_path(cr, "?", 13, 20 + d);
         fill_icon(cr);
       }},
      {"clp/but12.clp", 0x3A6FC8,
       [](cairo_t* cr, double d) {
         // Spans 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees at the upper right for the
         // arrowhead.
         cairo_arc(cr, 13, 13 + d, 5.5, -M_PI * 0.35, M_PI * 1.45);
         stroke_icon(cr, 2.2);
         const double a = -M_PI * 0.35;
         // The arrowhead is placed at the arc's starting point, computed from the same radius and
         // angle, roughly (15.5, 8.1) when not pressed. Changing the arc means changing these
         // numbers with it.
         const double tx = 13 + 5.5 * std::cos(a), ty = 13 + d + 5.5 * std::sin(a);
         cairo_move_to(cr, tx + 3.2, ty - 1.2);
         cairo_line_to(cr, tx - 1.0, ty - 3.2);
         cairo_line_to(cr, tx - 0.2, ty + 2.2);
         cairo_close_path(cr);
         fill_icon(cr);
       }},
      {"clp/but11.clp", 0x3A6FC8,
       [](cairo_t* cr, double d) {
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
         gear_path(cr, 13, 13 + d, 7.2, 5.2, 8);
         fill_icon(cr);
       }},
      {"clp/but13.clp", 0xD08A2A,
       [](cairo_t* cr, double d) {
         // The rectangle and the V inside its upper half share one path, so they get a single
         // common shadow.
         rounded_rect(cr, 7.5, 9 + d, 11, 8, 1);
         cairo_move_to(cr, 7.8, 9.5 + d);
         cairo_line_to(cr, 13, 13.5 + d);
         cairo_line_to(cr, 18.2, 9.5 + d);
         stroke_icon(cr, 1.5);
       }},
  };
  for (const Button& b : buttons) {
    write_button(
        out, b.path, kFrameButton, kFrameButton,
        [&b](cairo_t* cr, Look look) {
          frame_disc(cr, b.disc, look);
          // The icon moves by 0.6 and the disc by 0.5, so the two sink almost together.
          b.icon(cr, look == Look::Pressed ? 0.6 : 0);
        },
        kFrameKey);
  }
}

// --- help screen -----------------------------------------------------------------

void write_help_frame(Output& out) {
  // 740 x 440 at (-2, 70) of the help dialog: the text canvas (697 x 420
  // at 15, 15 of the frame) is keyed on the text's background, so the page
  // shows wherever no letter is. The scroll bar stands right of the frame.
  constexpr int w = 740, h = 440;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 14);
  cairo_pattern_t* rim = vertical_gradient(0, h, 0xA9C8F5, 0x2C5AA8);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 14);
  set_rgb(cr, palette::kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // This line covers pixels 4 to 5, directly outside the page, which begins at 5. The page is
  // drawn later and would hide a line placed further in.
  rounded_rect(cr, 4.5, 4.5, w - 9, h - 9, 10);
  set_rgb(cr, 0x1F4F9E);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // The page spans 5 to 735 across and 5 to 435 down, and the text canvas spans 15 to 712 and 15
  // to 435. The round corners end 9 pixels in, at 14, so they stay clear of the text canvas; a
  // radius above 10 would cut into its lower left corner. Antialiasing is off to keep the page
  // colour exact up to its edge.
  rounded_rect(cr, 5, 5, w - 10, h - 10, 9);
  set_rgb(cr, palette::kHelpPage);
  cairo_fill(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  const PlanePicture p = with_plane(canvas, palette::kInk);
  clp::ContainerWriter writer;
  writer.add_raw_alpha(p.picture, p.plane);
  out.write_clp("clp/hlp5.clp", writer);
}

void write_help_decorations(Output& out) {
  // A ribbon under the text box, with the badge and the web button on it.
  {
    Canvas canvas(740, 36);
    cairo_t* cr = canvas.cr();
    rounded_rect(cr, 0.5, 4.5, 739, 27, 13);
    cairo_pattern_t* g = vertical_gradient(4, 32, palette::kDusk, palette::kDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgb(cr, palette::kMist, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A one-pixel line centred on 18, the middle of the 36-pixel ribbon, starting at 260 so that
    // it begins to the right of the badge and the button.
    cairo_rectangle(cr, 260, 17.5, 460, 1);
    set_rgb(cr, palette::kGold, 0.35);
    cairo_fill(cr);
    const PlanePicture p = with_plane(canvas, palette::kInk);
    clp::ContainerWriter writer;
    writer.add_raw_alpha(p.picture, p.plane);
    out.write_clp("clp/hlp6.clp", writer);
  }
  // The badge's last 20 pixels lie under the web button: it ends before.
  write_check_box(out, "clp/hlp0.clp", 200, 36, [](cairo_t* cr, bool checked, Look look) {
    // Hover is passed on as normal, so the body does not light up; the brighter caption below
    // shows it instead. Pressing changes the body alone, while lamp and caption stay in place.
    raised(cr, 1, 2, 176, 32, 15, palette::kSlate, look == Look::Pressed ? Look::Pressed : Look::Normal);
    cairo_arc(cr, 18, 18, 10, 0, 2 * M_PI);
    set_rgb(cr, checked ? palette::kGold : palette::kDeep);
    cairo_fill_preserve(cr);
    set_rgb(cr, palette::kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (checked) {
      cairo_move_to(cr, 13, 18);
      cairo_line_to(cr, 17, 22);
      cairo_line_to(cr, 23.5, 14);
      set_rgb(cr, 0x7A3A06);
      cairo_set_line_width(cr, 2.4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    cairo_set_font_face(cr, display_face());
    cairo_set_font_size(cr, 15);
    centred_text_path(cr, "HOW TO PLAY", 100, 24);
    set_rgb(cr, look == Look::Hover ? 0xFFFFFF : palette::kFrost);
    cairo_fill(cr);
  });
  write_button(out, "clp/hlp4.clp", 60, 36, [](cairo_t* cr, Look look) {
    raised(cr, 1, 2, 58, 32, 15, 0x2F8F6A, look);
    const double d = look == Look::Pressed ? 1 : 0;
    cairo_arc(cr, 30, 18 + d, 9, 0, 2 * M_PI);
    cairo_move_to(cr, 21, 18 + d);
    cairo_line_to(cr, 39, 18 + d);
    // The scale turns a unit circle into an ellipse 8 wide and 18 high. It is undone before the
    // stroke, because the pen would otherwise be stretched too; path points already added keep
    // their position.
    cairo_save(cr);
    cairo_translate(cr, 30, 18 + d);
    cairo_scale(cr, 4, 9);
    // Prevents Cairo from drawing a line from the end of the horizontal bar to the start of the
    // ellipse.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    stroke_icon(cr, 1.5);
  });
}

// --- sparkles ----------------------------------------------------------------------

void write_sparkles(Output& out) {
  // Animation c - 1 belongs to cube colour c; animation 3 (gold) also
  // flies from every pressed text. Six frames of a turning, pulsing star;
  // the program mostly shows them in random order.
  constexpr int kSize = 16, kFrames = 6;
  clp::ContainerWriter writer;
  for (int colour = 1; colour <= kColourCount; ++colour) {
    // Colours count from 1 and animations from 0. Adding one animation at the start of each pass
    // keeps the two exactly one apart, so no colour may be skipped.
    const int anim = writer.add_animation();
    const Rgb tint = shade(palette::cube(colour), 0.25);
    for (int f = 0; f < kFrames; ++f) {
      Canvas canvas(kSize, kSize);
      cairo_t* cr = canvas.cr();
      const double phase = 2 * M_PI * f / kFrames;
      // Scales glow, star and core together: 1.0, 0.875, 0.625, 0.5, 0.625, 0.875 over the six
      // frames. It starts at full size and is smallest in the fourth frame.
      const double pulse = 0.75 + 0.25 * std::cos(phase);
      const double c = kSize / 2.0;
      // At full pulse the radius is 7, which leaves a pixel to the edge of the 16-pixel canvas.
      // Beyond the outer stop the colour stays fully clear, so painting the whole surface does not
      // fill the corners.
      cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, 6.5 * pulse + 0.5);
      add_stop(glow, 0, tint, 0.85);
      add_stop(glow, 1, tint, 0.0);
      cairo_set_source(cr, glow);
      cairo_paint(cr);
      cairo_pattern_destroy(glow);
      cairo_save(cr);
      cairo_translate(cr, c, c);
      // Each frame turns the star by 7.5 degrees, up to 37.5 degrees in the last.
      cairo_rotate(cr, M_PI / 4 * f / kFrames);
      const double r = 6.8 * pulse;
      cairo_move_to(cr, 0, -r);
      // Both control points of each side sit close to the centre, which draws the side inward and
      // leaves four thin points.
      cairo_curve_to(cr, 0.8, -0.8, 0.8, -0.8, r, 0);
      cairo_curve_to(cr, 0.8, 0.8, 0.8, 0.8, 0, r);
      cairo_curve_to(cr, -0.8, 0.8, -0.8, 0.8, -r, 0);
      cairo_curve_to(cr, -0.8, -0.8, -0.8, -0.8, 0, -r);
      cairo_close_path(cr);
      // The star's points are already fixed on the surface, so undoing the rotation leaves it
      // turned while the core below is drawn in plain coordinates.
      cairo_restore(cr);
      set_rgb(cr, shade(tint, 0.75));
      cairo_fill(cr);
      cairo_arc(cr, c, c, 1.6 * pulse, 0, 2 * M_PI);
      set_rgb(cr, 0xFFFFFF);
      cairo_fill(cr);
      // The rim of the glow is too faint to hold a reliable colour, so with_plane gives it the
      // colour of the nearest solid pixel and keeps its soft transparency.
      const PlanePicture p = with_plane(canvas, tint);
      writer.place(anim, {.frame = writer.add_raw_alpha(p.picture, p.plane)});
    }
  }
  // Six frames of 16 pixels make 96 pixels of width for each colour, at a height of 16.
  writer.share_one_section();
  out.write_clp("clp/gst.clp", writer);
}

}  // namespace

// Each call builds its own writers and shares nothing with the others but the output object.
void write_controls(Output& out) {
  write_name_field(out);
  // The 30 x 30 size has to match the fixed coordinates inside check_box_look.
  write_check_box(out, "clp/bt1.clp", 30, 30, check_box_look);
  write_scroll_bar(out);
  write_spare_buttons(out);
  write_frame_buttons(out);
  write_help_frame(out);
  write_help_decorations(out);
  write_sparkles(out);
}

}  // namespace datagen
