/*
 * Checks how OConfig turns the text kept in m_Values into numbers and strings, and how the setters
 * produce that text. Tests either plant raw text through with_value or go through the setters,
 * then read it back with the getters. A lookup also updates m_NotFound, so the order of calls
 * matters wherever that flag is checked.
 */
#include "engine/config/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

OConfig with_value(const std::string& value) {
  OConfig config;
  // Written straight into the map, so no quotes or escapes are added and a test can use text the
  // setters would not produce.
  config.m_Values["k"] = value;
  return config;
}

TEST(OConfigGetInt, ReadsTheValueText) {
  struct Case {
    std::string value;
    int result;
  };
  // A lower-case "0x" at the very start selects hexadecimal, which keeps the low 32 bits:
  // 0x123456789 gives 0x23456789 and 0xFFFFFFFF gives -1. With no hex digit right after the prefix
  // the result is the default, 77. Anything else reads as a leading decimal number, 0 if there is
  // none, and clamps: 4294967396 gives INT32_MAX, not the wrapped 100.
  const Case cases[] = {
      {"0x1F", 31},
      {"0xff", 255},
      {"0xFFFFFFFF", -1},
      {"0x1F junk", 31},
      {"0X1F", 0},
      {"0x", 77},
      {"0xg", 77},
      {"0x 5", 77},
      {"-5", -5},
      {"1.500000", 1},
      {"12abc", 12},
      {"10x", 10},
      {"\"5\"", 0},
      {"", 0},
      {" 0x10", 0},
      {"4294967396", INT32_MAX},
      {"0x123456789", 0x23456789},
  };
  for (const Case& c : cases) {
    OConfig config = with_value(c.value);
    EXPECT_EQ(config.GetInt("k", 77), c.result) << '"' << c.value << '"';
    // The flag reports a missing key, not unreadable text, so it stays false even for the rows
    // that yield the default.
    EXPECT_FALSE(config.m_NotFound);
  }
}

TEST(OConfigLookup, MissingKeyGivesTheDefaultAndTheFlagUntilTheNextLookup) {
  OConfig config;
  EXPECT_FALSE(config.m_NotFound);
  config.SetInt("Present", 3);
  EXPECT_EQ(config.GetInt("Missing", 42), 42);
  EXPECT_TRUE(config.m_NotFound);
  config.SetInt("Other", 1);  // setters leave the flag
  EXPECT_TRUE(config.m_NotFound);
  EXPECT_EQ(config.GetInt("Present", 42), 3);
  EXPECT_FALSE(config.m_NotFound);
  EXPECT_EQ(config.GetString("missing", "def"), "def");
  EXPECT_TRUE(config.m_NotFound);
  EXPECT_STREQ(config.GetRawText("Present").get(), "");  // "3" without first and last character
  EXPECT_FALSE(config.m_NotFound);
  EXPECT_STREQ(config.GetRawText("missing", "fallback").get(), "fallback");
  EXPECT_TRUE(config.m_NotFound);
  EXPECT_STREQ(config.GetRawText("missing").get(), "");
  // Keys are used exactly as given.
  EXPECT_EQ(config.GetInt("present", 9), 9);
  EXPECT_EQ(config.GetInt(" Present", 9), 9);
}

TEST(OConfigSetters, StoreTheValueText) {
  OConfig config;
  config.SetInt("i", -12);
  config.SetDouble("d", 1.5);
  config.SetDouble("n", -0.25);
  config.SetString("s", "a\"b\tc\nd\0e\\f\rg\x80\xff"s);
  EXPECT_EQ(config.m_Values["i"], "-12");
  EXPECT_EQ(config.m_Values["d"], "1.500000");
  EXPECT_EQ(config.m_Values["n"], "-0.250000");
  // Quote, tab, line feed, zero byte and backslash are stored as two-character escapes, while
  // carriage return and high bytes stay raw.
  EXPECT_EQ(config.m_Values["s"], "\"a\\\"b\\tc\\nd\\0e\\\\f\rg\x80\xff\""s);
  EXPECT_EQ(config.GetInt("d", 0), 1);
}

TEST(OConfigGetString, GivesBackWhatWasSet) {
  const std::string texts[] = {
      "",
      "plain",
      "tab\there",
      "line\nfeed",
      "\"quoted\"",
      "back\\slash",
      "\\",
      "\\\\\"",
      "zero\0byte"s,
      "\0"s,
      "cr\rlf\n",
      "\\n is not a line feed",
      "high \x80\x9f\xa0\xff bytes",
  };
  for (const std::string& text : texts) {
    OConfig config;
    config.SetString("k", text);
    EXPECT_EQ(config.GetString("k", "default"), text);
  }
}

TEST(OConfigGetString, DropsFirstAndLastCharacterWhateverTheyAre) {
  struct Case {
    std::string value, result;
  };
  // A single character counts as both first and last, so "x" gives an empty string, as does empty
  // text.
  const Case cases[] = {
      {"abc", "b"},
      {"x", ""},
      {"", ""},
      {"[1 2 3]", "1 2 3"},
      {"\"a\\xb\"", "a\\xb"},    // no such escape: the backslash stays
      {"\"a\\\\nb\"", "a\\nb"},  // an escaped backslash, then a plain n
      {"\"ab\\\"", "ab\\"},      // a backslash right before the dropped last character
      {"\"\\\"\"", "\""},
  };
  for (const Case& c : cases) {
    OConfig config = with_value(c.value);
    EXPECT_EQ(config.GetString("k", "default"), c.result) << c.value;
  }
}

TEST(OConfigGetRawText, StopsAtTheFirstZeroByte) {
  OConfig config;
  config.SetString("k", "before\0after"s);
  EXPECT_STREQ(config.GetRawText("k", "default").get(), "before");
  config.SetString("tabs", "a\tb");
  EXPECT_STREQ(config.GetRawText("tabs").get(), "a\tb");
}

TEST(OConfigOrder, KeysAreOrderedByteByByte) {
  OConfig config;
  for (const char* key :
       {"alpha", "Game.Options.Level", "Zoom", "Game.OldGame", "Game.GameField.Score", "\xe4x", "Game"})
    config.SetInt(key, 1);
  config.SetInt("Game.OldGame", 2);  // replacing keeps the key's place
  std::vector<std::string> keys;
  for (const auto& entry : config.m_Values) keys.push_back(entry.first);
  // Bytes compare as unsigned, so 0xE4 comes after the letters, capitals precede small letters,
  // and "Game" precedes the longer keys it begins.
  EXPECT_EQ(keys, (std::vector<std::string>{"Game", "Game.GameField.Score", "Game.OldGame", "Game.Options.Level",
                                            "Zoom", "alpha", "\xe4x"}));
  EXPECT_EQ(config.GetInt("Game.OldGame", 0), 2);
}

}  // namespace
