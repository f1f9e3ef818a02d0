// Clip-drawn text at rest: which glyph each character shows, where the pen
// puts it, lines, the text's rectangle and its hit test.

#include <climits>
#include <string>

#include "engine/cliptext/clip_string.h"
#include "tests/engine/cliptext/cliptext_test_util.h"

namespace cliptext_test {
namespace {

using ClipTextLayout = ClipTextTest;

// Builds AClipString texts on the fixture's screen and checks the sprites they leave there. The
// constructor walks the string with a pen: each visible character becomes a sprite showing the
// animation for that character, while blanks and newlines only move the pen. SetNumber and MoveTo
// throw the letters away and build new ones, so a letter pointer taken earlier must not be used
// after them. The screen lists the same sprites as the text and may delete them first. Most texts
// are built with the last argument false, which puts the letters in place at once.
TEST_F(ClipTextLayout, EachCharacterShowsItsGlyph) {
  struct Case {
    char c;
    int animation;
  };
  // Upper and lower case share a glyph, and characters the font lacks fall back to glyph 0. '\xE9'
  // is negative where char is signed, so using it directly as a table index would read before the
  // start.
  const Case cases[] = {{'0', 0}, {'1', 1}, {'9', 9},  {'A', 10}, {'a', 10}, {'Z', 35}, {'z', 35},
                        {'-', 36}, {'!', 37}, {'?', 38}, {':', 0},  {'.', 0},  {'\xE9', 0}};
  for (const Case& c : cases) {
    AClipString text(font.get(), screen.get(), 10, 10, std::string(1, c.c), 0, false);
    ASSERT_EQ(text.m_Letters.size(), 1u) << c.c;
    const OClip* letter = text.m_Letters[0];
    EXPECT_EQ(letter->m_AnimIndex, c.animation) << c.c;
    EXPECT_EQ(letter->m_FrameIndex, 0) << c.c;
    EXPECT_EQ(letter->CurrentFrame(), letter->m_Animations[c.animation]->m_Frames[0]) << c.c;
  }
}

TEST_F(ClipTextLayout, PenStepsByTheZeroGlyphAndLaterLettersLieDeeper) {
  // The blank makes no sprite but still takes a pen step and an index, so C stands three steps
  // along at z 5 + 3 = 8.
  AClipString text(font.get(), screen.get(), 100, 50, "AB C", 5, false);
  ASSERT_EQ(text.m_Letters.size(), 3u);
  const int xs[] = {100, 100 + kPenStep, 100 + 3 * kPenStep};
  const int zs[] = {5, 6, 8};  // z + index in the text, blanks counted
  for (int i = 0; i < 3; ++i) {
    const OClip* l = text.m_Letters[i];
    EXPECT_EQ(l->m_X, xs[i]) << i;
    EXPECT_EQ(l->m_Y, 50) << i;
    EXPECT_EQ(l->m_Z, zs[i]) << i;
    // For the first letter this is 100 * 1000 + 50 = 100050.
    EXPECT_EQ(l->m_Tag, xs[i] * 1000 + 50) << "home packed in the tag";
    EXPECT_EQ(l->m_SubPixel, 1);
    EXPECT_EQ(l->m_Stopped, 0);
    EXPECT_EQ(l->m_Screen, screen.get());
  }
  // Every character adds a pen step, the blank too, on top of one full font width.
  EXPECT_EQ(text.m_Width, kFontWidth + 4 * kPenStep);
  EXPECT_EQ(text.m_Height, kFontHeight);
  EXPECT_EQ(text.m_Z, 5);
  EXPECT_FALSE(text.m_Flying);
  EXPECT_EQ(screen->m_Clips.size(), 3u);
  // Drawn back to front: the first letter lies in front of its neighbour.
  screen->SortByZ();
  EXPECT_EQ(screen->m_Clips.back(), text.m_Letters[0]);
}

TEST_F(ClipTextLayout, NewlinesStartLinesAZeroGlyphLower) {
  AClipString text(font.get(), screen.get(), 100, 50, "AB\nC\nD", 0, false);
  ASSERT_EQ(text.m_Letters.size(), 4u);
  EXPECT_EQ(text.m_Letters[2]->m_X, 100);
  // A newline returns the pen to the starting x and moves it down by the height of glyph 0, not by
  // the font's full height.
  EXPECT_EQ(text.m_Letters[2]->m_Y, 50 + kGlyph0Height);
  EXPECT_EQ(text.m_Letters[3]->m_Y, 50 + 2 * kGlyph0Height);
  EXPECT_EQ(text.m_Y, 50);
  EXPECT_EQ(text.m_Width, kFontWidth + kPenStep) << "the last line only";
  // Two line steps down to the last line, then the font height for that line itself.
  EXPECT_EQ(text.m_Height, 2 * kGlyph0Height + kFontHeight);
}

TEST_F(ClipTextLayout, LeadingNewlineMeasuresTheSecondLineFromTheScreenTop) {
  AClipString text(font.get(), screen.get(), 100, 150, "\nA", 0, false);
  ASSERT_EQ(text.m_Letters.size(), 1u);
  EXPECT_EQ(text.m_Letters[0]->m_Y, kGlyph0Height);
  EXPECT_EQ(text.m_Letters[0]->m_Tag, 100 * 1000 + kGlyph0Height);
  EXPECT_EQ(text.m_Y, 150);
  EXPECT_EQ(text.m_Height, kGlyph0Height - 150 + kFontHeight);
}

TEST_F(ClipTextLayout, EmptyAndBlankTextsHaveNoLettersAndAreGoneAndAtRest) {
  for (const char* s : {"", "   "}) {
    AClipString text(font.get(), screen.get(), 10, 10, s, 0, true);
    EXPECT_TRUE(text.m_Letters.empty()) << '"' << s << '"';
    // Blanks widen the text although they draw nothing, and an empty string still measures one
    // font width.
    EXPECT_EQ(text.m_Width, kFontWidth + kPenStep * static_cast<int>(std::string(s).size()));
    EXPECT_TRUE(text.IsGone());
    // Flight is switched on by hand here. With no letters left to arrive, a single tick must end
    // it, or the text would count as flying forever.
    text.m_Flying = true;
    text.Tick(30);
    EXPECT_FALSE(text.m_Flying);
  }
  EXPECT_TRUE(screen->m_Clips.empty());
}

TEST_F(ClipTextLayout, HitTestTakesWindowPointsAndIncludesTheEdges) {
  // The screen stands at (10, 20) in the window, so the text at (50, 60) begins at window point
  // (60, 80). A test that forgot this offset would fail at the edges below.
  screen->SetBounds(10, 20, kScreenWidth - 10, kScreenHeight - 20);
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false);
  // Rectangle in window coordinates: [60, 60 + 36 + 48] x [80, 80 + 40].
  const int right = 60 + kFontWidth + 2 * kPenStep, bottom = 80 + kFontHeight;
  EXPECT_FALSE(text.HitTest(70, 90)) << "not clickable";
  // HitTest needs the text to be clickable, at rest and visible. While all three hold, it must
  // agree with Contains at each point.
  text.m_Clickable = true;
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {{60, 80, true},          {right, bottom, true},      {59, 90, false},
                        {right + 1, 90, false},  {70, 79, false},           {70, bottom + 1, false},
                        {100, 100, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(text.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(text.Contains(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  text.m_Flying = true;
  EXPECT_FALSE(text.HitTest(100, 100)) << "flying";
  // Flight is ended again so that the last check fails on visibility alone.
  text.m_Flying = false;
  text.SetVisible(false);
  EXPECT_FALSE(text.HitTest(100, 100)) << "hidden";
}

TEST_F(ClipTextLayout, SetNumberWritesDecimalNotAnimatedInPlace) {
  AClipString text(font.get(), screen.get(), 40, 70, "X", 3, true);
  // The text starts out animated, so this also shows that SetNumber ends the flight. The smallest
  // int gives a minus and ten digits, 11 letters in all, and cannot be negated within an int to
  // get them.
  text.SetNumber(-2147483647 - 1);
  EXPECT_EQ(text.m_Text, "-2147483648");
  ASSERT_EQ(text.m_Letters.size(), 11u);
  EXPECT_EQ(text.m_Letters[0]->m_AnimIndex, ClipGlyph::Minus);
  EXPECT_EQ(text.m_Letters[1]->m_AnimIndex, 2);
  EXPECT_EQ(text.m_Letters[10]->m_AnimIndex, 8);
  EXPECT_FALSE(text.m_Flying);
  EXPECT_EQ(text.m_Letters[0]->m_X, 40);
  EXPECT_EQ(text.m_Letters[0]->m_Y, 70);
  EXPECT_EQ(text.m_Letters[1]->m_Z, 4);
  EXPECT_EQ(screen->m_Clips.size(), 11u) << "the old letters are gone";
  text.SetNumber(42);
  EXPECT_EQ(text.m_Text, "42");
  EXPECT_EQ(screen->m_Clips.size(), 2u);
}

TEST_F(ClipTextLayout, MoveToRebuildsTheSameTextElsewhere) {
  AClipString text(font.get(), screen.get(), 40, 70, "HI", 0, false);
  text.MoveTo(5, 6, 7, false);
  EXPECT_EQ(text.m_Text, "HI");
  ASSERT_EQ(text.m_Letters.size(), 2u);
  EXPECT_EQ(text.m_Letters[1]->m_X, 5 + kPenStep);
  EXPECT_EQ(text.m_Letters[1]->m_Y, 6);
  EXPECT_EQ(text.m_Letters[1]->m_Z, 8);
  // Two clips and not four: the letters at the old place were taken off the screen.
  EXPECT_EQ(screen->m_Clips.size(), 2u);
}

// A font container stored without animations has no "first animation": its
// own frame gives the pen step, and every letter shows that frame.
TEST_F(ClipTextLayout, FontWithoutAnimationsMeasuresItsOwnFrame) {
  auto leaf = std::make_unique<OClip>();
  leaf->AddFrame(solid(20, 25, 0x123456));
  AClipString text(leaf.get(), screen.get(), 10, 10, "A?", 0, false);
  ASSERT_EQ(text.m_Letters.size(), 2u);
  EXPECT_EQ(text.m_Letters[1]->m_X, 10 + 16);  // trunc(0.83 * 20)
  // One frame width of 20 plus two truncated steps of 16 makes 52.
  EXPECT_EQ(text.m_Width, 20 + 2 * 16);
  EXPECT_EQ(text.m_Height, 25);
  EXPECT_EQ(text.m_Letters[1]->CurrentFrame(), text.m_Letters[1]->m_Frames[0]);
}

TEST_F(ClipTextLayout, NoOwnerOrNoFontMakesNoSprites) {
  // The two missing parts differ in what is kept: without an owner the text is not even stored,
  // while without a font it is stored but has no letters.
  AClipString orphan(font.get(), nullptr, 10, 10, "AB", 0, false);
  EXPECT_TRUE(orphan.m_Letters.empty());
  EXPECT_TRUE(orphan.m_Text.empty());
  AClipString blank(nullptr, screen.get(), 10, 10, "AB", 0, true);
  EXPECT_TRUE(blank.m_Letters.empty());
  EXPECT_EQ(blank.m_Text, "AB");
  // These calls have no letters to work on and must neither fail nor add any to the screen.
  blank.Press();
  blank.FlyOut();
  blank.Tick(30);
  EXPECT_TRUE(screen->m_Clips.empty());
}

// The owner may delete every clip on it (a screen clearing itself) before
// the text goes; the text must not touch its letters then.
TEST_F(ClipTextLayout, OwnerThatDeletedTheLettersFirst) {
  auto text = std::make_unique<AClipString>(font.get(), screen.get(), 10, 10, "ABC", 0, false);
  screen->RemoveAllClips(true);
  text.reset();
  EXPECT_TRUE(screen->m_Clips.empty());
}

TEST_F(ClipTextLayout, HomePacking) {
  OClip clip;
  clip.m_X = 123;
  clip.m_Y = 456.7;
  StoreClipHome(&clip);
  EXPECT_EQ(clip.m_Tag, 123456);  // trunc(123000 + 456.7)
  int x = 0, y = 0;
  GetClipHome(&clip, x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
}

}  // namespace
}  // namespace cliptext_test
