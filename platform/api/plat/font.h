#pragma once

// System fonts: a face found by name, rasterised with grayscale antialiasing
// into 24-bit section memory, measured the way the game's text layout
// expects (whole-pixel advances, no kerning, a cell of the face's Windows
// ascent and descent). Common to both backends, so headless frames show the
// same text as the window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plat/dib.h"

namespace plat {

struct FontRequest {
  // Negative: the em height in pixels (a character height); positive: the
  // cell height (ascent + descent); 0: a default size.
  int height = 0;
  int weight = 400;  // 600 and above asks for a bold face
  bool italic = false;
  bool underline = false;
  int charset = 1;   // kept with the request; text is always code page 1252
  std::string face;  // family name, matched without regard to case
};

struct FontMetrics {
  int ppem = 0;     // em size in pixels
  int ascent = 0;   // cell rows above the baseline
  int descent = 0;  // cell rows from the baseline down
  int height = 0;   // ascent + descent
  bool bold = false;       // a bold face, or a regular one made bolder
  bool italic = false;     // an italic face, or a slanted upright one
  bool underline = false;
  bool synthetic = false;  // the fixed-metric test font
};

namespace font_detail {
struct Entry;
}

// A created font. Cheap to make and to drop: faces, sizes and glyphs are
// cached behind it by request.
class Font {
 public:
  explicit Font(std::shared_ptr<font_detail::Entry> entry);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const font_detail::Entry& entry() const { return *entry_; }

 private:
  std::shared_ptr<font_detail::Entry> entry_;
};

// Never fails: an unknown face gives whatever the system substitutes, and a
// system without any font gives the synthetic one.
std::unique_ptr<Font> create_font(const FontRequest& request);

FontMetrics font_metrics(const Font& font);

// The family actually used ("Arial" resolves to "Liberation Sans").
std::string resolved_family(const Font& font);

// The text's cell: cx = the sum of the rounded advances, cy = the cell
// height (also for an empty text, where cx is 0).
bool text_extent(const Font& font, std::string_view cp1252, int* cx, int* cy);

// Draws the text with its cell's top-left at (x, y_device), y_device
// counting the section's rows top-down from the spare row: the cell
// [x, x + cx) x [y, y + cy) is painted in back_rgb, then the glyphs are
// blended over it in text_rgb (ink reaching outside the cell is blended over
// what is there), then the underline. Clipped to columns 0 .. width - 1 and
// device rows 0 .. height. Colours are 0xRRGGBB.
void text_out(const Font& font, DibMemory& dib, int x, int y_device, std::string_view cp1252,
              uint32_t text_rgb, uint32_t back_rgb);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit an int.
int mul_div(int a, int b, int c);

namespace detail {
// Fonts created while this is on are the synthetic fixed-metric font, whose
// layout does not depend on the installed font files. With em size e:
// ascent e - 1, descent e / 4, advance (e + 1) / 2 (one more when bold);
// every character but the blanks (0x20, 0xA0, and tab and CR, which every
// face measures as a blank and leaves without ink) inks a solid box of columns
// 1 .. advance - 2 and cell rows 2 .. ascent - 1; the underline is one row
// at baseline + 1 (at the baseline when the descent is below 2).
void set_synthetic_font(bool on);
bool synthetic_font();
}  // namespace detail

}  // namespace plat
