#pragma once

// The five cube skins, drawn into any rectangle so that the cubes, the edge
// launch pieces and the pictures of the help text share one look:
//   0 bevelled block, 1 faceted gem, 2 glossy ball, 3 flat tile with a
//   symbol for each colour (told apart without colour), 4 clear jelly.

#include <cairo.h>

#include "tools/datagen/canvas.h"

namespace datagen {

inline constexpr int kSkinCount = 5;
inline constexpr int kColourCount = 6;
// The short side of an edge launch piece: the board's BorderW and BorderH,
// which the game measures from these pieces.
inline constexpr int kEdgePieceDepth = 21;

struct SkinStyle {
  double light = 0;     // brightness: > 0 toward white, < 0 toward black
  bool glow = false;    // a soft halo (hover)
  bool symbol = true;   // skin 3's symbol
};

// Draws cube colour `colour` (1 to 6) in `skin` into the rectangle.
void draw_skin(cairo_t* cr, int skin, int colour, double x, double y, double w, double h, const SkinStyle& style = {});

// The symbol of a colour (skin 3), centred, as a filled path.
void symbol_path(cairo_t* cr, int colour, double cx, double cy, double size);

}  // namespace datagen
