// The cube skins and the edge launch pieces that match them.
//
// A cube file is a leaf of two frames: the cube over black and the same
// cube over white. The board scales both to 38 x 38 and takes the
// transparency of each pixel from how much the two differ, so the pair must
// be exact: raw pixels, composited here from one drawing.
//
// An edge piece is a button of three looks (normal, pressed, hover) with a
// transparency plane. Its clear pixels hold the colour key, which the
// program's precise hit test leaves out; the last two columns (rows) stay
// clear so that neighbouring pieces show the same gaps as the cubes.

#include <string>

#include "game/cubes/cube_sprites.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/skins.h"

namespace datagen {

namespace {

constexpr int kCubeSource = 2 * kCubePictureSize;  // the board halves it: an exact 2:1 reduction
constexpr int kPieceLong = kCubeSpriteSize;         // the cell pitch
constexpr int kPieceShort = kEdgePieceDepth;
constexpr int kPieceDrawn = kCubePictureSize;       // the rest is the gap to the next piece
// Under clear pixels of the pieces; never a visible colour of theirs.
constexpr Rgb kPieceKey = 0x0D1630;

void write_cube(Output& out, int skin, int colour) {
  Canvas canvas(kCubeSource, kCubeSource);
  draw_skin(canvas.cr(), skin, colour, 2, 2, kCubeSource - 4, kCubeSource - 4);
  clp::ContainerWriter writer;
  writer.add_raw(over_colour(canvas, 0x000000));
  writer.add_raw(over_colour(canvas, 0xFFFFFF));
  out.write_clp("clp/" + std::to_string(skin) + std::to_string(colour) + ".clp", writer);
}

enum class Look { Normal, Pressed, Hover };

PlanePicture edge_piece(int skin, int colour, bool horizontal, Look look) {
  const int w = horizontal ? kPieceLong : kPieceShort;
  const int h = horizontal ? kPieceShort : kPieceLong;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, horizontal ? kPieceDrawn : w, horizontal ? h : kPieceDrawn);
  cairo_clip(cr);
  SkinStyle style;
  style.light = look == Look::Hover ? 0.22 : (look == Look::Pressed ? -0.22 : 0);
  style.glow = look == Look::Hover;
  const double press = look == Look::Pressed ? 1 : 0;
  if (horizontal)
    draw_skin(cr, skin, colour, 1, 2 + press, kPieceDrawn - 2, h - 4, style);
  else
    draw_skin(cr, skin, colour, 2 + press, 1, w - 4, kPieceDrawn - 2, style);
  return with_plane_keyed(canvas, kPieceKey);
}

void write_edge_piece(Output& out, int skin, int colour, bool horizontal) {
  clp::ContainerWriter writer;
  for (Look look : {Look::Normal, Look::Pressed, Look::Hover}) {
    const PlanePicture p = edge_piece(skin, colour, horizontal, look);
    const int anim = writer.add_animation();
    writer.place(anim, {.frame = writer.add_raw_alpha(p.picture, p.plane), .colour_key = static_cast<int32_t>(kPieceKey)});
  }
  writer.share_one_section();
  const std::string name = std::string(horizontal ? "clp/gbh" : "clp/gbv") + std::to_string(colour - 1) + "_" +
                           std::to_string(skin) + ".clp";
  out.write_clp(name, writer);
}

}  // namespace

void write_cubes(Output& out) {
  for (int skin = 0; skin < kSkinCount; ++skin)
    for (int colour = 1; colour <= kColourCount; ++colour) {
      write_cube(out, skin, colour);
      write_edge_piece(out, skin, colour, true);
      write_edge_piece(out, skin, colour, false);
    }
}

}  // namespace datagen
