#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "tests/support/child_process.h"

namespace {

using namespace std::string_literals;
using Values = std::map<std::string, std::string, std::less<>>;

struct Parsed {
  bool error;
  bool flag;
  Values values;
};

Parsed parse(const std::string& text) {
  OConfig config;
  const bool error = config.Parse(text);
  return {error, config.m_NotFound, config.m_Values};
}

TEST(ConfigText, WritesNestedBlocksWithTabs) {
  OConfig config;
  config.SetInt("Music", 1);
  config.SetInt("Game.OldGame", 1);
  config.SetInt("Game.GameField.Score", 10);
  config.GetInt("missing", 0);
  EXPECT_EQ(config.ToText(), "Game = {\n\tGameField = {\n\t\tScore=10\n\t}\n\tOldGame=1\n}\nMusic=1\n");
  EXPECT_FALSE(config.m_NotFound);
}

TEST(ConfigText, ClosesOnlyTheBlocksThatChange) {
  OConfig config;
  config.SetInt("a.b.c.d", 1);
  config.SetInt("a.b.e", 2);
  config.SetInt("a.f.g", 3);
  config.SetInt("a", 4);
  config.SetString("h", "x");
  EXPECT_EQ(config.ToText(),
            "a=4\n"
            "a = {\n\tb = {\n\t\tc = {\n\t\t\td=1\n\t\t}\n\t\te=2\n\t}\n\tf = {\n\t\tg=3\n\t}\n}\n"
            "h=\"x\"\n");
  OConfig empty;
  EXPECT_EQ(empty.ToText(), "");
}

// Documents made by the setters, keys of letters, digits and single dots,
// values of every kind and every byte: written and read back unchanged.
TEST(ConfigText, RoundTripsDocumentsBuiltByTheSetters) {
  uint32_t state = 99;
  auto next = [&state](uint32_t n) { return ((state = state * 214013u + 2531011u) >> 16) % n; };
  const std::string alphabet = "abcXYZ019Game";
  for (int document = 0; document < 50; ++document) {
    OConfig config;
    for (int key_index = 0, keys = 1 + static_cast<int>(next(30)); key_index < keys; ++key_index) {
      std::string key;
      for (uint32_t part = 0, parts = 1 + next(4); part < parts; ++part) {
        if (part) key += '.';
        for (uint32_t i = 0, length = 1 + next(3); i < length; ++i)
          key += alphabet[next(static_cast<uint32_t>(alphabet.size()))];
      }
      switch (next(3)) {
        case 0:
          config.SetInt(key, static_cast<int>(next(0x10000)) - 0x8000);
          break;
        case 1:
          config.SetDouble(key, static_cast<double>(next(100000)) / 7.0 - 5000.0);
          break;
        default: {
          std::string text;
          for (uint32_t i = 0, length = next(40); i < length; ++i) text += static_cast<char>(next(256));
          config.SetString(key, text);
        }
      }
    }
    OConfig copy;
    EXPECT_FALSE(copy.Parse(config.ToText()));
    EXPECT_FALSE(copy.m_NotFound);
    EXPECT_EQ(copy.m_Values, config.m_Values) << config.ToText();
  }
}

TEST(ConfigText, EveryEscapeAndHighBytesSurviveTheTextForm) {
  const std::string text = "q\" t\t n\n z\0 b\\ bq\\\" bb\\\\ cr\r hi\x80\xfe\xff end\\"s;
  OConfig config;
  config.SetString("Game.Scores.Table", text);
  config.SetString("Game.Name", "\\");
  OConfig copy;
  ASSERT_FALSE(copy.Parse(config.ToText()));
  EXPECT_EQ(copy.GetString("Game.Scores.Table", ""), text);
  EXPECT_EQ(copy.GetString("Game.Name", ""), "\\");
}

TEST(ConfigText, ReaderExamples) {
  struct Case {
    std::string text;
    Values values;
  };
  const Case cases[] = {
      {"a=1", {{"a", "1"}}},
      {"a = 1 b = 2", {{"a", "1"}, {"b", "2"}}},
      {"x = {\n y = 2\n}\n", {{"x.y", "2"}}},
      {"k = // note\n 5\n", {{"k", "5"}}},
      {"k=5 // trailing comment without a line feed", {{"k", "5"}}},
      {"// only a comment", {}},
      {"k=\"a b\"\n", {{"k", "\"a b\""}}},
      {"k=\"a\\\\\" j=2\n", {{"k", "\"a\\\\\""}, {"j", "2"}}},  // ends at the quote after the escaped backslash
      {"k=\"a\\\"b\" j=2\n", {{"k", "\"a\\\"b\""}, {"j", "2"}}},
      {"k = [1 2 3]\n", {{"k", "[1 2 3]"}}},
      {"k = {\n [1 2] // note } [x]\n [3] }\nj=1\n", {{"k", "{[1 2][3]}"}, {"j", "1"}}},
      {"k = { [a}b//c] junk }\n", {{"k", "{[a}b//c]}"}}},
      // A block named with a dot closes one component at a time.
      {"a.b = { c=1 }\nd=2\n", {{"a.b.c", "1"}, {"a.d", "2"}}},
      {"x = { x.y = { a=1 } b=2 } c=3\n", {{"x.x.y.a", "1"}, {"x.x.b", "2"}, {"x.c", "3"}}},
      {"x = {\n y = {\n a=1 }} b=2\n", {{"x.y.a", "1"}, {"b", "2"}}},
      {"k=1\nk=2\n", {{"k", "2"}}},
      {"k=v}j=1\n", {{"k", "v"}}},            // "}" ends the token; a "}" with no block then stops reading
      {"k=\"open\n", {{"k", "\"open\n\""}}},  // the closer is added when the text ends first
      {"", {}},
      {" \t\r\n\0 "s, {}},
      {"a=1\n=2\nb=3\n", {{"a", "1"}}},  // an empty name ends reading without an error
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text).values, c.values) << c.text;
}

TEST(ConfigText, ErrorsStopReadingKeepWhatCameBeforeAndSetTheFlag) {
  struct Case {
    std::string text;
    bool error;
    Values values;
  };
  const Case cases[] = {
      {"a=1\nb", true, {{"a", "1"}}},                // a name at the very end
      {"a=1\nb c=2\n", true, {{"a", "1"}}},          // no "=" after a name
      {"a=1\nb=", true, {{"a", "1"}}},               // "=" last
      {"a=1\nb={", true, {{"a", "1"}}},              // "{" last
      {"a=1\n}\nb=2\n", true, {{"a", "1"}}},         // "}" with no open block
      {"x={ a=1 }}\nb=2\n", true, {{"x.a", "1"}}},   // one "}" too many
      {"x = { y = 2 }", true, {{"x.y", "2"}}},       // a closing "}" as the last character
      {"k = { [1] ", true, {}},                      // a bracket list that runs to the end
      {"a=1\nk = { [1] }", true, {{"a", "1"}}},      // ... also when its "}" is last
      {"a=1\nk= ", false, {{"a", "1"}, {"k", ""}}},  // an empty value before the last character
      {"a=1\nk=\t\n", false, {{"a", "1"}, {"k", ""}}},
      {"x = {\n", false, {}},  // open blocks at the end are no error
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.text);
    EXPECT_EQ(parsed.error, c.error) << c.text;
    EXPECT_EQ(parsed.flag, c.error) << c.text;
    EXPECT_EQ(parsed.values, c.values) << c.text;
  }
}

std::vector<std::string> paths(const OConfig& config, const std::vector<uint32_t>& places) {
  std::vector<std::string> out;
  for (const uint32_t place : places) out.push_back(config.m_ParsedPaths.at(place));
  return out;
}

TEST(ConfigText, ParseReplacesTheDocumentAndRecordsBlocksAndKeys) {
  OConfig config;
  config.SetInt("old", 1);
  config.GetInt("missing", 0);
  EXPECT_FALSE(config.Parse("a = { b = { c=1 } d=2 d=3 }\ne=4\n"));
  EXPECT_FALSE(config.m_NotFound);
  EXPECT_EQ(config.m_Values, (Values{{"a.b.c", "1"}, {"a.d", "3"}, {"e", "4"}}));
  EXPECT_EQ(paths(config, config.m_BlockPaths), (std::vector<std::string>{"a", "a.b"}));
  EXPECT_EQ(paths(config, config.m_KeyOrder), (std::vector<std::string>{"a.b.c", "a.d", "a.d", "e"}));
  EXPECT_EQ(config.m_ParsedPaths.size(), 5u);  // a, a.b, a.b.c, a.d, e: each once
  EXPECT_TRUE(config.Parse("}"));
  EXPECT_TRUE(config.m_Values.empty());
  EXPECT_TRUE(config.m_BlockPaths.empty());
  EXPECT_TRUE(config.m_KeyOrder.empty());
  EXPECT_TRUE(config.m_ParsedPaths.empty());
}

std::string dotted(size_t dots, const std::string& part = "a") {
  std::string key = part;
  for (size_t i = 0; i < dots; ++i) key += "." + part;
  return key;
}

std::string nested(size_t blocks) {
  std::string text;
  for (size_t i = 0; i < blocks; ++i) text += "a = {\n";
  return text;
}

// "k0=1 k1=1 ..." (or "k=1" count times, the same key).
std::string many_keys(size_t count, bool same) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += (same ? std::string("k") : "k" + std::to_string(i)) + "=1\n";
  return text;
}

Values values_of_keys(size_t count) {
  Values values;
  for (size_t i = 0; i < count; ++i) values["k" + std::to_string(i)] = "1";
  return values;
}

// A path deeper or longer than the program could ever have written is an
// error like any other: reading stops there and keeps what came before.
// Text of a few hundred kilobytes nesting without end or holding one huge
// key must cost no more than its size.
TEST(ConfigText, PathsBeyondTheBoundsAreErrors) {
  const size_t depth = OConfig::kMaxDepth;
  const std::string longest(OConfig::kMaxKeyBytes, 'k');
  struct Case {
    const char* name;
    std::string text;
    bool error;
    Values values;
  };
  const Case cases[] = {
      {"deepest dotted key", "a=1\n" + dotted(depth) + "=2\n", false, {{"a", "1"}, {dotted(depth), "2"}}},
      {"dotted key one deeper", "a=1\n" + dotted(depth + 1) + "=2\nb=3\n", true, {{"a", "1"}}},
      {"deepest blocks", nested(depth) + "k=1\n", false, {{dotted(depth, "a").substr(0, 2 * depth) + "k", "1"}}},
      {"blocks one deeper", "b=2\n" + nested(depth + 1) + "k=1\n", true, {{"b", "2"}}},
      {"a key one level under the deepest block", nested(depth) + "k.l=1\n", true, {}},
      {"a dotted block under a block", nested(depth - 1) + "x.y = {\n", true, {}},
      {"longest key", longest + "=1\n", false, {{longest, "1"}}},
      {"key one byte longer", "a=1\nk" + longest + "=1\n", true, {{"a", "1"}}},
      {"long block name", "a=1\n" + longest + " = { k=1 }\n", true, {{"a", "1"}}},
      {"100,000 nested blocks (500 KB)", nested(100000), true, {}},
      {"a key of 10,000 dots (20 KB)", dotted(10000) + "=1\n", true, {}},
      {"as many distinct paths as are kept", many_keys(OConfig::kMaxPaths, false), false,
       values_of_keys(OConfig::kMaxPaths)},
      {"one distinct path more", many_keys(OConfig::kMaxPaths + 1, false), true, values_of_keys(OConfig::kMaxPaths)},
      {"a block as the path past the last", many_keys(OConfig::kMaxPaths, false) + "b = { }\nz=1\n", true,
       values_of_keys(OConfig::kMaxPaths)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parse(c.text);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.flag, c.error);
    EXPECT_EQ(parsed.values, c.values);
  }
}

// A key written at depth d costs about d * d tabs, and a key of d dots can
// be read from 2d bytes; the depth bound keeps the text a parsed document
// writes within a dozen times the text it came from, even when every key
// opens all its blocks anew. The worst is a block of the text holding keys
// of a few dots whose first names all differ: each key then opens its
// blocks anew, deep under the block.
TEST(ConfigText, ToTextOfAParsedDocumentStaysWithinADozenTimesItsText) {
  const auto disjoint_keys = [](size_t dots) {
    std::string text;
    for (char first = 'A'; first <= 'Z'; ++first) text += std::string(1, first) + "." + dotted(dots - 1) + "=1\n";
    return text;
  };
  // Under `depth` blocks of one letter, keys of `dots` dots with distinct
  // first names, with nothing between them but the value's blank.
  const auto deep_disjoint_keys = [](size_t depth, size_t dots) {
    std::string text = dotted(depth - 1) + "={";
    for (int first = 33; first < 127; ++first) {
      if (first == '=' || first == '}' || first == '.' || first == '/') continue;
      text += std::string(1, static_cast<char>(first)) + "." + dotted(dots - 1) + "=1 ";
    }
    return text + "}";
  };
  const std::string texts[] = {disjoint_keys(OConfig::kMaxDepth),
                               disjoint_keys(OConfig::kMaxDepth + 1),
                               disjoint_keys(100),
                               nested(OConfig::kMaxDepth) + "k=1 l=2 m=3\n",
                               "a=1\n",
                               deep_disjoint_keys(10, 6),
                               deep_disjoint_keys(OConfig::kMaxDepth - 6, 6),
                               deep_disjoint_keys(OConfig::kMaxDepth - 4, 4),
                               deep_disjoint_keys(OConfig::kMaxDepth - 3, 3),
                               deep_disjoint_keys(OConfig::kMaxDepth - 2, 2)};
  for (const std::string& text : texts) {
    OConfig config;
    config.Parse(text);
    EXPECT_LE(config.ToText().size(), 12 * text.size()) << text;
  }
}

// What the parser keeps of a text grows with the text, not with the
// length of its paths: a key inside a long block repeated, or many keys
// there, costs a few times the text however long the block's name.
TEST(ConfigText, ParsingCostsAFewTimesTheText) {
  if (test_child::kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory adds to every resident figure";
  const std::string block = std::string(OConfig::kMaxKeyBytes - 6, 'b') + " = {\n";
  const std::string texts[] = {block + many_keys(500000, true), block + many_keys(200000, false),
                               many_keys(300000, false)};
  for (const std::string& text : texts) {
    const test_child::Outcome outcome = test_child::run([&text] {
      OConfig config;
      config.Parse(text);
      return config.m_Values.empty() ? 1 : 0;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.value, 0);
    EXPECT_LT(outcome.peak_growth, static_cast<int64_t>(6 * text.size())) << text.size() << " bytes of text";
  }
}

// Memory that cannot be had is damage: an error, and nothing kept.
TEST(ConfigText, MemoryThatCannotBeHadIsAnErrorThatLeavesAnEmptyDocument) {
  if (test_child::kSanitized) GTEST_SKIP() << "the sanitizer cannot run under an address-space limit";
  const std::string text = std::string(OConfig::kMaxKeyBytes - 6, 'b') + " = {\n" + many_keys(2000000, true);
  const test_child::Outcome outcome = test_child::run([&text] {
    // Room for the parser's copy of the text, not for the list of its keys.
    if (!test_child::limit_address_space(static_cast<int64_t>(text.size()) + (int64_t{2} << 20))) return 3;
    OConfig config;
    const bool error = config.Parse(text);
    if (!error || !config.m_NotFound) return 1;
    return config.m_Values.empty() && config.m_KeyOrder.empty() ? 0 : 2;
  });
  EXPECT_TRUE(outcome.exited) << "ended by a signal";
  EXPECT_EQ(outcome.value, 0);
}

// A block named "." makes the prefix ".."; closing it twice must leave no
// prefix at all rather than reading before the start of the prefix or
// sticking at ".".
TEST(ConfigText, ClosingABlockNamedDotEmptiesThePrefix) {
  const Parsed parsed = parse(". = { } }\na=1\n");
  EXPECT_FALSE(parsed.error);
  EXPECT_EQ(parsed.values, (Values{{"a", "1"}}));
  EXPECT_EQ(parse(". = { k=1 }\nj=2\n").values, (Values{{"..k", "1"}, {".j", "2"}}));
}

TEST(ConfigText, EscapedBackslashesAreMarkedInTheParsedText) {
  OConfig config;
  ASSERT_FALSE(config.Parse("k=\"a\\\\b\"\n"));
  EXPECT_EQ(config.m_Text, "k=\"a$$b\"\n");
  EXPECT_EQ(config.GetString("k", ""), "a\\b");
}

TEST(ConfigText, BracketValuesReadAsStringsButNotNumbers) {
  OConfig config;
  ASSERT_FALSE(config.Parse("k = [1 2 3]\n"));
  EXPECT_EQ(config.GetString("k", "x"), "1 2 3");
  EXPECT_EQ(config.GetInt("k", 9), 0);
}

TEST(ConfigText, ScannerPieces) {
  OConfig config;
  config.m_Text = "  // c\n name=";
  EXPECT_EQ(config.SkipSpace(0), 8u);
  size_t p = 0;
  EXPECT_EQ(config.ScanName(p), "name");
  EXPECT_EQ(p, 12u);
  config.m_Text = "x ";
  EXPECT_EQ(config.SkipSpace(1), 1u);  // the last character is never passed over
  config.m_Text = "}}";
  p = 0;
  EXPECT_EQ(config.ScanName(p), "}");
  EXPECT_EQ(p, 1u);
  struct Case {
    std::string text;
    OConfig::Assignment kind;
    size_t position;
  };
  const Case cases[] = {
      {" = { a", OConfig::kBlock, 4},
      {" = { // c\n [1]", OConfig::kBracketList, 11},
      {" =  5", OConfig::kValue, 4},
      {" 5", OConfig::kNoAssignment, 0},
  };
  for (const Case& c : cases) {
    config.m_Text = c.text;
    p = 0;
    EXPECT_EQ(config.ScanAssignment(p), c.kind) << c.text;
    EXPECT_EQ(p, c.position) << c.text;
  }
  for (const unsigned char c : std::initializer_list<unsigned char>{0, 9, 10, 13, 32}) EXPECT_TRUE(OConfig::IsSpace(c));
  for (const unsigned char c : std::initializer_list<unsigned char>{11, 12, 160, 255}) EXPECT_FALSE(OConfig::IsSpace(c));
}

}  // namespace
