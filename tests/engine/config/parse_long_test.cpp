/*
 * Runs a table of texts through parse_long: leading blanks and a sign are taken, digits are read
 * up to the first other character, and values out of range stop at the nearest 32-bit limit.
 */
#include "engine/config/parse_long.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ParseLong, ReadsLikeAtolAndSaturatesTo32Bits) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Text with no leading number gives 0, so "abc" and "0" look the same.
  constexpr Case kCases[] = {
      {"0", 0},
      {"12abc", 12},
      {"1.500000", 1},
      {"10x", 10},
      {" \t\n\v\f\r-5", -5},
      {"+7", 7},
      {"", 0},
      {"abc", 0},
      {"\"5\"", 0},
      {"- 5", 0},
      {"0x1F", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"4294967396", INT32_MAX},  // would wrap to 100 through a 64-bit long
      {"99999999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999999", INT32_MIN},
      {"000000000000000000000042", 42},
  };
  for (const Case& c : kCases) EXPECT_EQ(config::parse_long(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
