/*
 * Pads and replaces tags in one pass from left to right, so that a parser splitting at blanks and
 * newlines finds tags as separate words. The line-break and tab tags are tested before the lone
 * '<', whose branch would copy them as ordinary tags.
 */
#include "widgets/markup_prepass.h"

namespace markup {

namespace {

// Whether text holds `tag` (lower case) at pos, 'A' to 'Z' read as lower case.
bool tag_at(std::string_view text, size_t pos, std::string_view tag) {
  // pos must not exceed the text's size, or this subtraction would wrap; prepass calls with pos
  // below it.
  if (text.size() - pos < tag.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i) {
    char c = text[pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tag[i]) return false;
  }
  return true;
}

}  // namespace

std::string prepass(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4 + 2);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\t') {
      out += "\t ";
      ++i;
    } else if (tag_at(text, i, "<br>")) {
      out += " \n";
      i += 4;
    } else if (tag_at(text, i, "<tab>")) {
      out += "\t ";
      i += 5;
    } else if (c == '<') {
      out += " <";
      ++i;
      if (i < text.size()) {
        out += text[i];
        if (text[i] == '>') out += ' ';
        ++i;
      }
    } else if (c == '>') {
      out += "> ";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace markup
