/*
 * Checks the conversions between UTF-8 and the code pages 1252 and 437, and the decoder that takes
 * one character at a time from UTF-8. Tables pair an input with its exact expected output, and a
 * loop runs each pair. What cannot be converted is treated differently by each function:
 * cp1252_to_utf8 and the decoder give U+FFFD, utf8_to_cp1252 leaves the character out, and
 * utf8_to_cp437 writes a question mark. The tests share no state and can run in any order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/codepage.h"

namespace {

using std::string_literals::operator""s;

// Strings and not char pointers, so that a case can hold a zero byte. Such a case needs the s
// suffix, or it would end at the zero.
struct Case {
  std::string in, expected;
};

TEST(Codepage, Cp1252ToUtf8) {
  const Case cases[] = {
      {"Vorlix 1.0", "Vorlix 1.0"},
      {"\x80", "\u20AC"},
      {"\x82\x84\x85", "\u201A\u201E\u2026"},
      {"\x8A\x8C\x8E\x9A\x9C\x9E\x9F", "\u0160\u0152\u017D\u0161\u0153\u017E\u0178"},
      {"\x91\x92\x93\x94\x96\x97\x99", "\u2018\u2019\u201C\u201D\u2013\u2014\u2122"},
      {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // undefined in 1252
      {"\xA0\xE9\xFF", "\u00A0\u00E9\u00FF"},
      {"a\0b"s, "a\0b"s},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(plat::cp1252_to_utf8(c.in), c.expected);
  }
}

TEST(Codepage, Utf8ToCp1252DropsWhatItCannotHold) {
  // Some literals are split because a hex escape takes every hex digit that follows: without the
  // split, the "e" after \xE9 would become part of the number.
  const Case cases[] = {
      {"Player 1", "Player 1"},
      {"\u20AC", "\x80"},
      {"\u0178\u2122", "\x9F\x99"},
      {"Ren\u00E9e", "Ren\xE9" "e"},
      {"a\u65E5b", "ab"},            // CJK
      {"a\U0001F600b", "ab"},        // beyond the BMP
      {"a\u0081b", "ab"},            // a C1 control, not the undefined byte
      {"a\uFFFDb", "ab"},            // the replacement character maps nowhere
      {"a\xFF" "b", "ab"},           // malformed input
      {"a\xC3", "a"},                // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(plat::utf8_to_cp1252(c.in), c.expected);
  }
}

TEST(Codepage, EveryDefinedCp1252ByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // The five bytes that 1252 leaves undefined would become U+FFFD and be dropped on the way
    // back. The other 251, the zero byte among them, must return unchanged and in order.
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += static_cast<char>(b);
  }
  EXPECT_EQ(plat::utf8_to_cp1252(plat::cp1252_to_utf8(all)), all);
}

TEST(Codepage, Utf8ToCp437MarksWhatItCannotHold) {
  // Control characters pass through as the same bytes, and a malformed byte gets a mark just like
  // a character the code page lacks.
  const Case cases[] = {
      {"Score: 100", "Score: 100"},
      {"\u00E9", "\x82"},
      {"\u00C7\u00FC\u00FF\u00D6", "\x80\x81\x98\x99"},
      {"\u00DF\u03C0\u00B1", "\xE1\xE3\xF1"},
      {"\u2591\u2500\u25A0", "\xB0\xC4\xFE"},
      {"\u00A0", "\xFF"},
      {"\u20AC", "?"},
      {"a\u65E5b", "a?b"},
      {"\U0001F600", "?"},  // one mark for one character, not per byte
      {"\x01\x1F\x7F\t\n", "\x01\x1F\x7F\t\n"},
      {"a\x80" "b", "a?b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(plat::utf8_to_cp437(c.in), c.expected);
  }
}

// The loop ends only because next_utf8 moves the position on by at least one byte with each call,
// for malformed input too.
std::vector<char32_t> decode_all(std::string_view utf8) {
  std::vector<char32_t> out;
  size_t pos = 0;
  while (pos < utf8.size()) out.push_back(plat::next_utf8(utf8, pos));
  return out;
}

TEST(Codepage, NextUtf8) {
  // A malformed sequence uses up one byte for each U+FFFD, and decoding resumes at the very next
  // byte. F0 9F 98 followed by "A" therefore gives three marks and then the A, which is not
  // swallowed.
  constexpr char32_t R = 0xFFFD;
  struct Utf8Case {
    std::string in;
    std::vector<char32_t> expected;
  };
  const Utf8Case cases[] = {
      {"A", {U'A'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
      {"\xEF\xBF\xBF", {0xFFFF}},
      {"\xED\x9F\xBF", {0xD7FF}},                    // last before the surrogates
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"\xC0\x80", {R, R}},                          // overlong
      {"\xC1\xBF", {R, R}},
      {"\xE0\x9F\xBF", {R, R, R}},
      {"\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"\xED\xA0\x80", {R, R, R}},                   // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},            // past U+10FFFF
      {"\xF5\x80", {R, R}},
      {"\xFF" "A", {R, U'A'}},
      {"\x80" "A", {R, U'A'}},                       // a stray continuation
      {"\xE2\x82", {R, R}},                          // cut short
      {"\xE2" "AB", {R, U'A', U'B'}},                // broken off: resume at the next byte
      {"\xF0\x9F\x98" "A", {R, R, R, U'A'}},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(decode_all(c.in), c.expected);
  }
}

// At the end the result is 0 and the position does not move. A zero byte in the text decodes to 0
// as well, so a caller must compare the position with the size to know that it is done.
TEST(Codepage, NextUtf8AtTheEndStaysPut) {
  size_t pos = 1;
  EXPECT_EQ(plat::next_utf8("A", pos), 0u);
  EXPECT_EQ(pos, 1u);
}

}  // namespace
