#pragma once

// The style of text drawn with a system font. Every user keeps its own
// TextStyle and copies the whole record into CurrentTextStyle right before
// it draws or measures: the drawing operations read only the global.

#include <cstdint>
#include <string_view>

#include "plat/font.h"

struct TextStyle {
  static constexpr int Bold = 1;
  static constexpr int Italic = 2;
  static constexpr int Underline = 4;

  int32_t m_TextColour = 0;           // 0xRRGGBB
  int32_t m_BackColour = 0xFFFFFF;    // the text cell, 0xRRGGBB
  int32_t m_Flags = 0;                // Bold | Italic | Underline; other bits ignored
  int32_t m_CharSet = 1;              // 1: the default character set
  int32_t m_PointSize = 10;
  char m_FaceName[32] = "Arial";      // zero-terminated
};

extern TextStyle CurrentTextStyle;

namespace text_style {

// Stores the name, cut to the 31 characters the record holds.
void set_face_name(TextStyle& style, std::string_view name);

// The font a style asks for on a screen of `dpi` dots per inch: a character
// height of the point size at that resolution.
plat::FontRequest font_request(const TextStyle& style, int dpi);

}  // namespace text_style
