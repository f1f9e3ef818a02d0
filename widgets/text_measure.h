#pragma once

// Measuring with a style, the one way the text sprite measures: the style
// becomes the current one, then the canvas measures. A text that cannot be
// measured (no screen context, a canvas without pixels) is 0 x 0.

#include <string>

#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"

namespace text_measure {

struct Extent {
  int width = 0;
  int height = 0;
};

inline Extent measure(OBitmap& canvas, const TextStyle& style, const std::string& text) {
  CurrentTextStyle = style;
  Extent e;
  canvas.MeasureText(text.c_str(), e.width, e.height);
  return e;
}

inline Extent blank(OBitmap& canvas, const TextStyle& style) { return measure(canvas, style, " "); }

}  // namespace text_measure
