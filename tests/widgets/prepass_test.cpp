// The mark-up's first pass in one pass against a literal transcription of
// its rule, which edits the text in place as its index runs.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/reference_rng.h"
#include "widgets/markup_prepass.h"
#include "widgets/scroll_text.h"

namespace {

// The rule as written: at each index, in order, a tab gets a blank after
// it; "<br>" becomes a blank and a newline; "<tab>" a tab and a blank; a
// '<' becomes a blank and '<' and the index moves past it; a '>' gets a
// blank after it; then the index moves on.
std::string literal_prepass(std::string t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\t') t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, ' ');
    if (LowerCopy(t.substr(i, 4)) == "<br>") t.replace(i, 4, " \n");
    if (LowerCopy(t.substr(i, 5)) == "<tab>") t.replace(i, 5, "\t ");
    if (t[i] == '<') {
      t.replace(i, 1, " <");
      i += 2;
    }
    if (i < t.size() && t[i] == '>') t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, ' ');
  }
  return t;
}

TEST(Prepass, KnownTexts) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<br>b", "a \nb"},          {"a<BR>b", "a \nb"},          {"a<tab>b", "a\t b"},
      {"<b>x</b>", " <b> x </b> "}, {"a\tb", "a\t b"},             {"<<b>", " <<b> "},
      {"<>", " <> "},               {"<\t", " <\t"},               {"<<br>", " <<br> "},
      {"x>y", "x> y"},              {"<", " <"},                   {"<tab", " <tab"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(markup::prepass(c.in), c.out) << c.in;
    EXPECT_EQ(literal_prepass(c.in), c.out) << c.in;
  }
}

TEST(Prepass, EqualsTheLiteralRuleOnRandomTexts) {
  const char alphabet[] = {'<', '>', 'b', 'r', 't', 'a', 'B', 'T', '\t', ' ', '\n'};
  test_rng::Rng rng(20240611);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = rng.below(24);
    for (int i = 0; i < length; ++i) text += alphabet[rng.below(static_cast<int>(sizeof alphabet))];
    ASSERT_EQ(markup::prepass(text), literal_prepass(text)) << '"' << text << '"';
  }
}

}  // namespace
