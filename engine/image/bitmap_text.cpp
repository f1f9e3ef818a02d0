// System-font text drawn straight into a bitmap's section. The drawing scope
// mirrors a device context borrowed for the call: one for the whole process,
// opened on one section at a time, holding the font made for the current
// style.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"
#include "plat/font.h"
#include "plat/window.h"

namespace {

// What a fresh memory context holds before a section is selected into it;
// the bitmap whose scope is open keeps it in m_SavedObject.
char g_stock_object;

struct DrawScope {
  bool screen_dc = false;
  // The section selected into the memory context. The scope counts as one
  // of its users, so a bitmap dropped while its scope is open cannot take
  // the pixels with it.
  DibSection* section = nullptr;
  std::unique_ptr<plat::Font> font;
  uint32_t text_rgb = 0;
  uint32_t back_rgb = 0xFFFFFF;
};

DrawScope& scope() {
  static DrawScope s;
  return s;
}

// Section coordinates far outside any section stay far outside.
int section_coordinate(int at, int place) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{at} + place, INT_MIN, INT_MAX));
}

std::string_view text_of(const char* text) { return text ? std::string_view(text, std::strlen(text)) : ""; }

}  // namespace

bool OBitmap::BeginDraw() {
  DrawScope& s = scope();
  if (s.screen_dc) EndDraw();
  if (!HasPixels()) return false;
  if (!plat::screen_dc_available()) return false;
  s.screen_dc = true;
  s.section = m_Data->m_Section;
  s.section->AddUser();
  m_SavedObject = &g_stock_object;
  return true;
}

void OBitmap::EndDraw() {
  DrawScope& s = scope();
  m_SavedObject = nullptr;
  // A font left selected goes with the memory context.
  s.font.reset();
  if (s.section) DibSection::Release(std::exchange(s.section, nullptr));
  s.screen_dc = false;
}

void OBitmap::SelectStyleFont() {
  DrawScope& s = scope();
  if (!s.screen_dc) return;
  const TextStyle style = CurrentTextStyle;
  s.font = plat::create_font(text_style::font_request(style, plat::logical_dpi_y()));
  s.text_rgb = static_cast<uint32_t>(style.m_TextColour) & 0xFFFFFF;
  s.back_rgb = static_cast<uint32_t>(style.m_BackColour) & 0xFFFFFF;
}

void OBitmap::ReleaseStyleFont() { scope().font.reset(); }

void OBitmap::DrawText(const char* text, int x, int y) {
  if (!BeginDraw()) return;
  SelectStyleFont();
  DrawScope& s = scope();
  if (s.font && s.section->m_Dib) {
    plat::text_out(*s.font, *s.section->m_Dib, section_coordinate(x, m_Data->m_PlaceX),
                   section_coordinate(y, m_Data->m_PlaceY), text_of(text), s.text_rgb, s.back_rgb);
  }
  ReleaseStyleFont();
  EndDraw();
}

bool OBitmap::MeasureText(const char* text, int& width, int& height) {
  if (!BeginDraw()) return false;
  SelectStyleFont();
  DrawScope& s = scope();
  int cx = 0, cy = 0;
  const bool measured = s.font && plat::text_extent(*s.font, text_of(text), &cx, &cy);
  if (measured) {
    width = cx;
    height = cy;
  }
  ReleaseStyleFont();
  EndDraw();
  return measured;
}
