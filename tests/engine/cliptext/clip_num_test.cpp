// Clip-drawn numbers: where the positions stand, which digit each shows,
// the rolling start frames drawn from the generator, the resting zeros and
// what hides them, and the row's moves.

#include <memory>

#include "engine/cliptext/clip_num.h"
#include "tests/engine/cliptext/cliptext_test_util.h"

namespace cliptext_test {
namespace {

// Drives AClipNum, a row that shows a number with one sprite per position, index 0 being the
// leftmost. Its constructor adds the sprites to the screen and shows the first value; SetValue
// then picks each sprite's animation by digit and, when animated, a random start frame. Those
// draws come from the shared generator, rightmost position first, so the tests seed it, seed an
// Rng alike and replay the draws in the same order. Sprites are listed by both the row and the
// screen until the row is destroyed.
class ClipNumTest : public ClipTextTest {
 protected:
  std::unique_ptr<OClip> digits{make_digits()};
};

// A screen that keeps count of what its own AddClip saw.
class CountingScreen : public OEngine {
 public:
  using OEngine::OEngine;
  // The count goes up only if the row calls this through the virtual function. Forwarding to the
  // base is what puts the clip on m_Clips.
  void AddClip(OClip* clip) override {
    ++added;
    OEngine::AddClip(clip);
  }
  int added = 0;
};

// A resting zero stands stopped on the last frame of animation 0, as if its roll had ended. The
// position only labels a failure.
void expect_resting_zero(const OClip* d, bool visible, int position) {
  EXPECT_EQ(d->m_AnimIndex, 0) << position;
  EXPECT_EQ(d->m_FrameIndex, digit_frames(0) - 1) << position << ": the last frame";
  EXPECT_EQ(d->m_Stopped, 1) << position;
  EXPECT_EQ(d->m_Visible, visible ? 1 : 0) << position;
}

TEST_F(ClipNumTest, AnimatedValueRollsItsDigitsAndRestsTheLeadingZeros) {
  plat::crt_srand(8);
  Rng r(8);
  // The generator is seeded first because the constructor already draws start frames. The
  // arguments after the digit clip are value, positions, x, y, spacing and z.
  AClipNum num(screen.get(), digits.get(), 1234, 8, 10.7, 5.0, -6, -3);
  ASSERT_EQ(num.m_Digits.size(), 8u);
  EXPECT_EQ(screen->m_Clips.size(), 8u);
  // From the rightmost position: each roll starts at a frame below the last
  // of the animation shown before (digit 0, 3 frames).
  for (int i = 7; i >= 4; --i) {
    const OClip* d = num.m_Digits[i];
    EXPECT_EQ(d->m_AnimIndex, 4 - (7 - i)) << i;
    EXPECT_EQ(d->m_FrameIndex, r.next() % 2) << i;
    EXPECT_EQ(d->m_Stopped, 0) << i;
  }
  for (int i = 0; i < 4; ++i) expect_resting_zero(num.m_Digits[i], true, i);
  // Four rolling digits make four draws; the resting zeros must make none, or later draws would
  // shift.
  expect_in_step(r);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(num.m_Digits[i]->m_X, 10.7 + i * (kDigitWidth - 6)) << i;
    EXPECT_EQ(num.m_Digits[i]->m_Y, 5.0);
    EXPECT_EQ(num.m_Digits[i]->m_Z, -3);
  }
  // The spacing of -6 makes neighbours overlap, and the final + 6 takes back the overlap after the
  // last digit. The right end is counted from x truncated to 10 but the real 10.7 is subtracted,
  // so the width is 0.7 below the full span.
  EXPECT_DOUBLE_EQ(num.m_Width, 10 + 8 * (kDigitWidth - 6) - 10.7 + 6);
  EXPECT_EQ(num.m_Height, kDigitHeight);
  EXPECT_EQ(num.m_Value, 1234);
}

TEST_F(ClipNumTest, RollStartsFromTheFramesOfThePreviousDigit) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // Built before seeding, since construction draws a frame too and would use up the first number
    // of the seed.
    AClipNum num(screen.get(), digits.get(), 9, 1, 0, 0, 0, 0);
    plat::crt_srand(seed);
    Rng r(seed);
    num.SetValue(1, true);
    // Drawn below 12 - 1 (digit 9's frames); digit 1 has only 4 frames, and
    // a frame past them falls back to 0.
    const int f = r.next() % (digit_frames(9) - 1);
    EXPECT_EQ(num.m_Digits[0]->m_FrameIndex, f < digit_frames(1) ? f : 0) << seed;
    EXPECT_EQ(num.m_Digits[0]->m_AnimIndex, 1);
  }
}

TEST_F(ClipNumTest, ZeroRestsOrHidesByTheLeadingZerosSwitch) {
  AClipNum num(screen.get(), digits.get(), 0, 5, 0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) expect_resting_zero(num.m_Digits[i], true, i);
  num.m_LeadingZeros = false;
  // The switch is a plain field, so it is the next SetValue that applies it. For the value 0 even
  // the last position counts as a leading zero and is hidden.
  num.SetValue(0, true);
  for (int i = 0; i < 5; ++i) expect_resting_zero(num.m_Digits[i], false, i);
  // A longer number keeps the hidden positions hidden until the owner
  // shows the row again.
  num.SetValue(35, true);
  EXPECT_EQ(num.m_Digits[4]->m_AnimIndex, 5);
  EXPECT_EQ(num.m_Digits[4]->m_Visible, 0);
  // Showing the row reveals the positions that 35 uses, 3 and 4, and leaves the leading zeros
  // hidden while the switch is off.
  num.SetVisible(true);
  EXPECT_EQ(num.m_Digits[3]->m_Visible, 1);
  EXPECT_EQ(num.m_Digits[4]->m_Visible, 1);
  EXPECT_EQ(num.m_Digits[2]->m_Visible, 0) << "leading zero";
}

TEST_F(ClipNumTest, PlainValueShowsFrameZeroOfEachDigit) {
  AClipNum num(screen.get(), digits.get(), 0, 4, 0, 0, 0, 0);
  // Four positions keep 3456; the higher digits are dropped.
  num.SetValue(123456, false);
  const int want[] = {3, 4, 5, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(num.m_Digits[i]->m_AnimIndex, want[i]) << "only the lowest digits";
    EXPECT_EQ(num.m_Digits[i]->m_FrameIndex, 0);
    EXPECT_EQ(num.m_Digits[i]->m_Stopped, 0);
  }
  num.SetValue(7, false);
  EXPECT_EQ(num.m_Digits[0]->m_AnimIndex, 0) << "zeros, not hidden, when not animated";
  EXPECT_EQ(num.m_Digits[0]->m_FrameIndex, 0);
  EXPECT_EQ(num.m_Digits[0]->m_Stopped, 0);
}

TEST_F(ClipNumTest, PlainValueOnAHiddenRowShowsNothing) {
  AClipNum num(screen.get(), digits.get(), 5, 3, 0, 0, 0, 0);
  num.SetVisible(false);
  // The digits are still chosen while hidden, so showing the row later needs no new value.
  num.SetValue(789, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(num.m_Digits[i]->m_AnimIndex, 7 + i);
    EXPECT_EQ(num.m_Digits[i]->m_Visible, 0);
  }
}

TEST_F(ClipNumTest, RollingOnAndOff) {
  AClipNum num(screen.get(), digits.get(), 0, 2, 0, 0, 0, 0);
  num.SetValue(58, false);
  // Stopping the roll keeps each digit and jumps to its last frame.
  num.SetRolling(false);
  EXPECT_EQ(num.m_Digits[0]->m_FrameIndex, digit_frames(5) - 1);
  EXPECT_EQ(num.m_Digits[1]->m_FrameIndex, digit_frames(8) - 1);
  EXPECT_EQ(num.m_Digits[1]->m_Stopped, 1);
  plat::crt_srand(6);
  Rng r(6);
  // Each roll now starts below the last frame of the digit already shown, unlike an animated
  // SetValue, which uses the digit shown before.
  num.SetRolling(true);
  EXPECT_EQ(num.m_Digits[1]->m_FrameIndex, r.next() % (digit_frames(8) - 1)) << "rightmost first";
  EXPECT_EQ(num.m_Digits[0]->m_FrameIndex, r.next() % (digit_frames(5) - 1));
  EXPECT_EQ(num.m_Digits[0]->m_Stopped, 0);
  EXPECT_EQ(num.m_Digits[0]->m_AnimIndex, 5);
  expect_in_step(r);
}

TEST_F(ClipNumTest, RollingDigitComesToRestOnItsLastFrame) {
  AClipNum num(screen.get(), digits.get(), 7, 1, 0, 0, 0, 0);
  // Enough ticks for the roll to run out; it must then stop on the last frame and not start over.
  for (int i = 0; i < 30; ++i) screen->Tick(100);
  const OClip* d = num.m_Digits[0];
  EXPECT_EQ(d->m_AnimIndex, 7);
  // The animation steps its own frames; the group only shows them.
  EXPECT_EQ(d->m_Animations[7]->m_FrameIndex, digit_frames(7) - 1);
  EXPECT_EQ(d->CurrentFrame(), d->m_Animations[7]->m_Frames[digit_frames(7) - 1]);
  EXPECT_EQ(d->m_Stopped, 1);
}

TEST_F(ClipNumTest, MovesVelocityAndTransparency) {
  AClipNum num(screen.get(), digits.get(), 42, 3, 10, 20, 2, 5);
  num.m_Digits[1]->m_X += 3;  // a digit off its place keeps its offset
  // The row moves its digits by the change in position, 100 to the right here, instead of laying
  // them out afresh. That is why the extra 3 pixels survive.
  num.MoveTo(110, 70, -5);
  EXPECT_EQ(num.m_Digits[0]->m_X, 110);
  EXPECT_EQ(num.m_Digits[1]->m_X, 110 + kDigitWidth + 2 + 3);
  EXPECT_EQ(num.m_Digits[2]->m_Y, 70);
  EXPECT_EQ(num.m_Digits[2]->m_Z, -5);
  EXPECT_EQ(num.m_X, 110);
  num.m_Velocity = {1.5, -2, 0.25};
  num.ApplyVelocity();
  EXPECT_EQ(num.m_Digits[2]->m_VX, 1.5);
  EXPECT_EQ(num.m_Digits[2]->m_VY, -2);
  EXPECT_EQ(num.m_Digits[2]->m_VZ, 0.25);
  num.SetTransparency(128);
  EXPECT_EQ(num.m_Digits[0]->m_Transparency, 128);
}

TEST_F(ClipNumTest, DigitsGoThroughTheScreensOwnAddAndLeaveWithTheRow) {
  CountingScreen counting(&window, 0, 0, 100, 100);
  {
    // The inner scope destroys the row while the screen lives on, so the screen's list can be
    // checked afterwards. All six positions become sprites, leading zeros included.
    AClipNum num(&counting, digits.get(), 5, 6, 0, 0, 0, 0);
    EXPECT_EQ(counting.added, 6);
    EXPECT_EQ(counting.m_Clips.size(), 6u);
  }
  EXPECT_TRUE(counting.m_Clips.empty());
}

TEST_F(ClipNumTest, DigitClipIsCopied) {
  auto num = std::make_unique<AClipNum>(screen.get(), digits.get(), 5, 2, 0, 0, 0, 0);
  // Had the row kept the caller's pointer, the next SetValue would read freed memory.
  digits.reset();
  num->SetValue(31, true);
  EXPECT_EQ(num->m_Digits[0]->m_AnimIndex, 3);
  num->DeleteDigitSource();
  EXPECT_EQ(num->m_DigitSource, nullptr);
}

// A digit container stored without animations shows its own frames; the
// roll draws from their number.
TEST_F(ClipNumTest, DigitClipWithoutAnimations) {
  auto leaf = std::make_unique<OClip>();
  for (int f = 0; f < 4; ++f) leaf->AddFrame(solid(9, 11, f + 1));
  plat::crt_srand(12);
  Rng r(12);
  AClipNum num(screen.get(), leaf.get(), 86, 3, 0, 0, 0, 0);
  // Four frames give a draw below 3, again from the right: first for the 6, then for the 8.
  EXPECT_EQ(num.m_Digits[2]->m_FrameIndex, r.next() % 3);
  EXPECT_EQ(num.m_Digits[1]->m_FrameIndex, r.next() % 3);
  EXPECT_EQ(num.m_Digits[0]->m_FrameIndex, 3) << "resting on the last frame";
  EXPECT_DOUBLE_EQ(num.m_Digits[1]->m_X, 9);
}

TEST_F(ClipNumTest, NegativeValuesShowTheirDigits) {
  AClipNum num(screen.get(), digits.get(), 0, 3, 0, 0, 0, 0);
  // The sign is not drawn: -45 shows as 045.
  num.SetValue(-45, false);
  EXPECT_EQ(num.m_Digits[0]->m_AnimIndex, 0);
  EXPECT_EQ(num.m_Digits[1]->m_AnimIndex, 4);
  EXPECT_EQ(num.m_Digits[2]->m_AnimIndex, 5);
  // The smallest int has no positive counterpart in an int, so its digits cannot be had by simply
  // negating it. The last digit of 2147483648 is 8.
  num.SetValue(-2147483647 - 1, true);
  EXPECT_EQ(num.m_Digits[2]->m_AnimIndex, 8);
}

TEST_F(ClipNumTest, EmptyDigitClipMakesNoSprites) {
  OClip empty;
  AClipNum num(screen.get(), &empty, 12, 4, 0, 0, 0, 0);
  EXPECT_TRUE(num.m_Digits.empty());
  EXPECT_TRUE(screen->m_Clips.empty());
  // With no sprites there is nothing to check; these calls only have to cope with an empty row.
  num.SetValue(3, true);
  num.SetRolling(true);
}

}  // namespace
}  // namespace cliptext_test
