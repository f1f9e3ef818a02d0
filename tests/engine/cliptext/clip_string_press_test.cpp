// A pressed text: the sparkles thrown from each letter (how many, where,
// which way, which frame, in the generator's order), the fade over 13
// ticks, and the restore that brings the text back.

#include <string>

#include "engine/cliptext/clip_string.h"
#include "tests/engine/cliptext/cliptext_test_util.h"

namespace cliptext_test {
namespace {

using ClipTextPress = ClipTextTest;

// The text is rebuilt for every case because the number of stars a letter throws depends on how
// many letters the whole text has.
TEST_F(ClipTextPress, SparklesPerLetterFallWithTheLetterCount) {
  struct Case {
    int letters;
    int per_letter;  // base + trunc(0.2 * 40)
  };
  // The cases sit on both sides of each step: 6 and 7, 12 and 13, 19 and 20 letters. With a font
  // 40 high the second term is 8, on a base of 7, 3, 2 or 1, so 7 letters throw 7 * (3 + 8) = 77
  // stars.
  const Case cases[] = {{1, 15}, {6, 15}, {7, 11}, {12, 11}, {13, 10}, {19, 10}, {20, 9}, {25, 9}};
  for (const Case& c : cases) {
    AClipString text(font.get(), screen.get(), 10, 10, std::string(c.letters, 'A'), 0, false, sparkle.get());
    text.Press();
    EXPECT_EQ(count_stars(), static_cast<size_t>(c.letters * c.per_letter)) << c.letters;
    // count_stars looks at the whole screen, so stars left over from one case would be counted in
    // the next.
    screen->RemoveAllClips(true);
  }
}

TEST_F(ClipTextPress, EachSparkleDrawsPlaceDirectionAndFrameInOrder) {
  AClipString text(font.get(), screen.get(), 50, 60, "A", 0, false, sparkle.get());
  // A leftover waypoint, so that the check after Press shows a queue being emptied and not one
  // that was empty all along.
  text.m_Letters[0]->m_Waypoints.push_back({1, 2, 3, 4});
  plat::crt_srand(13);
  Rng r(13);
  text.Press();
  EXPECT_TRUE(text.m_Letters[0]->m_Waypoints.empty());
  ASSERT_EQ(screen->m_Clips.size(), 1u + 15u);
  // Clip 0 is the letter; the stars follow it in the order they were thrown, which lets the
  // reference generator replay seven draws for each.
  for (size_t k = 1; k < screen->m_Clips.size(); ++k) {
    auto* star = dynamic_cast<AStar*>(screen->m_Clips[k]);
    ASSERT_NE(star, nullptr);
    // The place is drawn over the font's 36 x 40 cell, not over the 32 x 38 of the 'A' glyph
    // itself.
    const int ox = r.next() % kFontWidth;
    const int oy = r.next() % kFontHeight;
    const int sx = r.next() % 2 - 2;
    const int sy = r.next() % 2 - 2;
    const int rx = r.next() % 2;
    const int ry = r.next() % 2;
    const int frame = r.next() % 5;  // animation 3 has 5 frames
    // Half the sparkle's size comes off to centre it on the drawn point: with ox = 0 the star
    // starts at 50 - 5 = 45.
    EXPECT_EQ(star->m_X, static_cast<int>(ox + 50 - kSparkleWidth * 0.5)) << k;
    EXPECT_EQ(star->m_Y, static_cast<int>(oy + 60 - kSparkleHeight * 0.5)) << k;
    // sx is -2 or -1 and counts only when rx is 1. The speed is therefore 0.5 for rx = 0, 0 for sx
    // = -1 and -0.5 for sx = -2.
    EXPECT_EQ(star->m_VX, (rx * sx + 1) * 0.5) << k;
    EXPECT_EQ(star->m_VY, (ry * sy + 1) * 0.5) << k;
    EXPECT_EQ(star->m_AnimIndex, 3);
    EXPECT_EQ(star->m_FrameIndex, frame) << k;
    EXPECT_EQ(star->m_Z, -100000);
    EXPECT_EQ(star->m_FadeStep, -15);
    EXPECT_EQ(star->m_RandomFrame, 1);
    EXPECT_EQ(star->m_Transparency, -1) << "the first tick starts the flash";
  }
  expect_in_step(r);
}

// A sparkle clip without the animation the text asks for shows what
// SetFrame falls back to, and its frame is drawn from that animation.
TEST_F(ClipTextPress, SparkleClipWithTooFewAnimationsFallsBackToTheFirst) {
  std::unique_ptr<OClip> small(make_sparkle(2));
  AClipString text(font.get(), screen.get(), 50, 60, "A", 0, false, small.get());
  plat::crt_srand(17);
  Rng r(17);
  text.Press();
  for (size_t k = 1; k < screen->m_Clips.size(); ++k) {
    // The draws for place and direction are the same as ever and are skipped here; only the
    // seventh, the frame, is reduced by 2 instead of 5.
    for (int i = 0; i < 6; ++i) r.next();
    EXPECT_EQ(screen->m_Clips[k]->m_AnimIndex, 0);
    EXPECT_EQ(screen->m_Clips[k]->m_FrameIndex, r.next() % 2) << "animation 0 has 2 frames";
  }
  expect_in_step(r);
}

TEST_F(ClipTextPress, FadesOutInThirteenTicksThenHides) {
  AnimationOn = 0;
  AClipString text(font.get(), screen.get(), 50, 60, "OK", 0, false, sparkle.get());
  // Clickable, so that the hit test failing at the end is due to the press and not to a text that
  // takes no clicks.
  text.m_Clickable = true;
  text.Press();
  EXPECT_EQ(count_stars(), 0u) << "no sparkles without animation";
  for (int tick = 1; tick <= 12; ++tick) {
    text.Tick(5000);  // per tick, not per millisecond
    // Twelve steps of 20 reach 240; the thirteenth would make 260, so the fade stops at 255 and
    // the text is hidden.
    EXPECT_EQ(text.m_Fade, 20 * tick);
    EXPECT_EQ(text.m_Letters[1]->m_Transparency, 20 * tick);
    EXPECT_TRUE(text.m_Visible);
  }
  EXPECT_TRUE(text.IsGone()) << "pressed counts as gone";
  text.Tick(30);
  EXPECT_EQ(text.m_Fade, 255);
  EXPECT_FALSE(text.m_Visible);
  EXPECT_EQ(text.m_Letters[0]->m_Visible, 0);
  EXPECT_FALSE(text.HitTest(60, 70));
}

TEST_F(ClipTextPress, SparklesFlashFadeAndLeaveTheScreen) {
  AClipString text(font.get(), screen.get(), 50, 60, "AB", 0, false, sparkle.get());
  text.Press();
  ASSERT_EQ(count_stars(), 30u);
  int ticks = 0;
  while (count_stars() > 0 && ticks < 100) {
    screen->Tick(30);
    text.Tick(30);
    ++ticks;
  }
  // -1 -> 30 - 15 = 15; 0; turns at 0; +15 a tick to 255 on tick 20; the
  // next step would pass 255, so tick 21 ends them.
  EXPECT_EQ(ticks, 21);
  // The letters were hidden on tick 13, but hiding does not take them off the screen's list.
  EXPECT_EQ(screen->m_Clips.size(), 2u) << "only the letters are left";
}

TEST_F(ClipTextPress, RestoreBringsThePressedTextBack) {
  AClipString text(font.get(), screen.get(), 50, 60, "A:", 0, false, sparkle.get());
  text.m_Clickable = true;
  text.m_HoverWobble = false;
  text.Press();
  for (int i = 0; i < 13; ++i) text.Tick(30);
  // Both letters are moved to other glyphs, and the first is stopped below, so that Restore has
  // something to put right.
  text.m_Letters[0]->SetFrame(1, 5);
  text.m_Letters[1]->SetFrame(1, 7);
  text.m_Letters[0]->m_Moving = 0;
  text.Restore();
  EXPECT_TRUE(text.m_Visible);
  EXPECT_FALSE(text.m_Pressed);
  EXPECT_FALSE(text.m_Flying);
  EXPECT_TRUE(text.m_HoverWobble) << "clickable";
  EXPECT_EQ(text.m_Fade, 0);
  for (const OClip* l : text.m_Letters) {
    EXPECT_EQ(l->m_Visible, 1);
    EXPECT_EQ(l->m_Transparency, 0);
    EXPECT_EQ(l->m_Moving, 1);
  }
  // The ten digits come first in the font, so 'A' is animation 10.
  EXPECT_EQ(text.m_Letters[0]->m_AnimIndex, 10);
  EXPECT_EQ(text.m_Letters[0]->m_FrameIndex, 0);
  EXPECT_EQ(text.m_Letters[1]->m_AnimIndex, 7) << "a character outside the set keeps what it shows";
  EXPECT_TRUE(text.HitTest(60, 70));

  AClipString label(font.get(), screen.get(), 50, 60, "B", 0, false);
  label.m_HoverWobble = false;
  label.Restore();
  EXPECT_FALSE(label.m_HoverWobble) << "not clickable";
}

}  // namespace
}  // namespace cliptext_test
