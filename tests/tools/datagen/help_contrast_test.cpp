// The help text must be easy to read: every colour its mark-up draws
// letters in stands out from what is behind them by at least 4.5 : 1 (the
// contrast ratio of the web's accessibility guidelines).
//
// What is behind the letters: the text's canvas is keyed on the style's
// background, so the help frame ("clp/hlp5.clp") shows wherever no letter
// is. Plain words are the style's text colour on that page; under
// "<inverse>" the words' cells take the text colour and the letters the
// background colour, which is the key, so the page shows through them.
// Shadows, when on, are a third colour beside every letter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/config/keyed_file.h"
#include "engine/image/bitmap.h"
#include "generated/vorlix_keys.h"
#include "platform/headless/headless.h"
#include "tests/tools/datagen/datagen_test_util.h"
#include "tools/datagen/data_set.h"

namespace {

using datagen_test::pixel;
using datagen_test::plane_level;

// The help screen's text style.
constexpr uint32_t kText = 0x0A0AD2;
constexpr uint32_t kBackground = 0x3F8BE9;  // also the canvas's colour key
constexpr uint32_t kShadow = 0x326FBA;

// Where the text's canvas lies on the frame: 15 pixels in from the left and
// the top, 697 x 420.
constexpr int kCanvasLeft = 15, kCanvasTop = 15, kCanvasWidth = 697, kCanvasHeight = 420;

double linear(uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
  return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double contrast(uint32_t a, uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

// The mark-up as the viewer reads it: tags and words.
std::vector<std::string> tokens(const std::string& markup) {
  std::vector<std::string> out;
  std::string word;
  const auto flush = [&] {
    if (!word.empty()) out.push_back(word);
    word.clear();
  };
  for (const char c : markup) {
    if (c == '<') flush();
    if (c == ' ') {
      flush();
      continue;
    }
    word += c;
    if (c == '>') flush();
  }
  flush();
  return out;
}

// Pictures too are written as tags; they draw no letters.
bool is_tag(const std::string& token) { return token.size() >= 2 && token.front() == '<' && token.back() == '>'; }

// Which colours the words are drawn in: inverse cells and shadows, as the
// tags switch them ("<inverse>" also switches the shadow off).
struct Use {
  bool plain = false, inverse = false, shadow = false;
};
Use colours_used(const std::string& markup) {
  Use use;
  bool inverse = false, shadow = true;  // the help screen starts its text with shadows
  for (const std::string& t : tokens(markup)) {
    if (t == "<inverse>") {
      inverse = !inverse;
      shadow = false;
    } else if (t == "<sh>" || t == "</sh>") {
      shadow = t == "<sh>";
    } else if (!is_tag(t)) {
      (inverse ? use.inverse : use.plain) = true;
      use.shadow = use.shadow || shadow;
    }
  }
  return use;
}

class HelpContrastTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new datagen_test::Scratch("help-contrast");
    datagen::Output out(scratch_->path().string());
    datagen::write_controls(out);
    datagen::write_help(out);
    ASSERT_TRUE(out.ok());
  }
  static void TearDownTestSuite() { delete scratch_; }
  void SetUp() override { plat::headless::reset(); }

  // Every colour of the frame under the text's canvas.
  static std::set<uint32_t> Page() {
    OClip frame;
    EXPECT_TRUE(frame.Load(*scratch_ / "clp/hlp5.clp"));
    std::set<uint32_t> colours;
    if (frame.m_Frames.empty()) return colours;
    const OBitmap& f = *frame.m_Frames[0];
    EXPECT_GE(f.Width(), kCanvasLeft + kCanvasWidth);
    EXPECT_GE(f.Height(), kCanvasTop + kCanvasHeight);
    for (int y = kCanvasTop; y < kCanvasTop + kCanvasHeight && y < f.Height(); ++y)
      for (int x = kCanvasLeft; x < kCanvasLeft + kCanvasWidth && x < f.Width(); ++x) {
        EXPECT_EQ(plane_level(f, x, y), 0) << "the page is opaque at " << x << ", " << y;
        colours.insert(pixel(f, x, y));
      }
    return colours;
  }

  static datagen_test::Scratch* scratch_;
};

datagen_test::Scratch* HelpContrastTest::scratch_ = nullptr;

TEST_F(HelpContrastTest, EveryColourOfTheTextReadsAgainstThePage) {
  std::string markup;
  ASSERT_TRUE(ReadKeyedFile(*scratch_ / "help.dat", markup, vorlix_keys::kHelp));
  const Use use = colours_used(markup);
  EXPECT_TRUE(use.plain);
  const std::set<uint32_t> page = Page();
  ASSERT_FALSE(page.empty());
  for (const uint32_t behind : page) {
    SCOPED_TRACE("page " + hex(behind));
    EXPECT_NE(behind, kBackground) << "the page would be the canvas's own colour";
    EXPECT_GE(contrast(kText, behind), 4.5) << "plain words";
    if (use.inverse) {
      EXPECT_GE(contrast(behind, kText), 4.5) << "inverse words: the page through letters on text-coloured cells";
    }
    if (use.shadow) {
      EXPECT_GE(contrast(kShadow, behind), 4.5) << "shadows";
    }
  }
}

TEST_F(HelpContrastTest, ThePageShowsAroundEveryPicture) {
  for (const char* file : {"clp/hp1.clp", "clp/hp2.clp", "clp/hp3.clp", "clp/hp4.clp"}) {
    SCOPED_TRACE(file);
    OClip clip;
    ASSERT_TRUE(clip.Load(*scratch_ / file));
    ASSERT_FALSE(clip.m_Frames.empty());
    const OBitmap& f = *clip.m_Frames[0];
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{f.Width() - 1, 0}, std::pair{0, f.Height() - 1}}) {
      EXPECT_EQ(pixel(f, x, y), kBackground) << "a corner that is not the key covers the page";
      EXPECT_EQ(plane_level(f, x, y), 0) << "the key is copied onto the canvas, where it keys";
    }
  }
}

// The colour pairs the mark-up could put on the page, read from tags.
TEST(HelpColours, TagsSwitchInverseAndShadow) {
  const struct {
    const char* markup;
    bool plain, inverse, shadow;
  } cases[] = {
      {"a b", true, false, true},
      {"</sh>a", true, false, false},
      {"</sh><inverse>A<inverse>b", true, true, false},
      {"<inverse>A<inverse>b", true, true, false},
      {"<inverse>A<inverse><sh>b", true, true, true},
      {"</sh><tab><pic_center_x><br>", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const Use use = colours_used(c.markup);
    EXPECT_EQ(use.plain, c.plain);
    EXPECT_EQ(use.inverse, c.inverse);
    EXPECT_EQ(use.shadow, c.shadow);
  }
}

}  // namespace
