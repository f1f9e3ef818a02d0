#include "engine/image/text_style.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

constinit TextStyle CurrentTextStyle;

namespace text_style {

void set_face_name(TextStyle& style, std::string_view name) {
  const size_t n = std::min(name.size(), sizeof style.m_FaceName - 1);
  std::memcpy(style.m_FaceName, name.data(), n);
  std::memset(style.m_FaceName + n, 0, sizeof style.m_FaceName - n);
}

plat::FontRequest font_request(const TextStyle& style, int dpi) {
  plat::FontRequest request;
  // Negated in 64 bits: a point size far below zero gives a height of
  // INT_MIN, which has no int negation.
  const int64_t height = -int64_t{plat::mul_div(style.m_PointSize, dpi, 72)};
  request.height = static_cast<int>(std::clamp<int64_t>(height, INT_MIN, INT_MAX));
  request.weight = (style.m_Flags & TextStyle::Bold) ? 700 : 400;
  request.italic = (style.m_Flags & TextStyle::Italic) != 0;
  request.underline = (style.m_Flags & TextStyle::Underline) != 0;
  request.charset = style.m_CharSet;
  // A record filled from elsewhere may lack its terminator.
  request.face.assign(style.m_FaceName, strnlen(style.m_FaceName, sizeof style.m_FaceName));
  return request;
}

}  // namespace text_style
