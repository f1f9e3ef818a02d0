// Sparkles: the flash from 30 to opaque, the fade out and the end of their
// life, and the random frame they show every tick.

#include <memory>
#include <vector>

#include "engine/clip/star.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "tests/engine/clip/clip_test_util.h"
#include "tests/support/test_window.h"

namespace clip_test {
namespace {

// A headless window with 30 ms ticks and a screen on it, which removes and
// deletes a sparkle once its life ends.
class StarTest : public ClipTest {
 protected:
  void SetUp() override {
    ClipTest::SetUp();
    test_window::open_with_screen(window, screen, 800, 600);
    plat::crt_srand(1);
  }

  test_window::TestWindow window;
  std::unique_ptr<OEngine> screen;
};

// Animation a has a + 3 frames of 6 x 6.
OClip* sparkle_picture(int animations) {
  auto* clip = new OClip;
  for (int a = 0; a < animations; ++a) {
    OClip* anim = clip->AddAnimation();
    for (int f = 0; f < a + 3; ++f) anim->AddFrame(solid(6, 6, 0x10 * a + f + 1));
  }
  clip->SetFrame(0, 0);
  return clip;
}

AStar* make_star(const OClip* picture, int fade_step, bool random_frame) {
  auto* star = new AStar;
  star->m_FadeStep = fade_step;
  star->m_RandomFrame = random_frame ? 1 : 0;
  star->CopyFrom(picture);
  return star;
}

// The transparency after each screen tick, until the screen deletes it.
std::vector<int> fade_course(OEngine& screen, AStar* star) {
  screen.AddClip(star);
  std::vector<int> course;
  while (!screen.m_Clips.empty() && course.size() < 1000) {
    screen.Tick(30);
    course.push_back(screen.m_Clips.empty() ? -1 : star->m_Transparency);
  }
  return course;
}

TEST_F(StarTest, EdgeButtonSparkleBrightensTurnsAndFadesOut) {
  std::unique_ptr<OClip> picture(sparkle_picture(1));
  const std::vector<int> course = fade_course(*screen, make_star(picture.get(), -5, false));
  std::vector<int> want;
  for (int t = 25; t >= 0; t -= 5) want.push_back(t);  // 30 - 5 on the first tick
  want.push_back(0);                                    // turns at 0
  for (int t = 5; t <= 255; t += 5) want.push_back(t);
  want.push_back(-1);  // removed on the tick it would pass 255
  EXPECT_EQ(course, want);
}

TEST_F(StarTest, ExplosionSparkleGoesThirtyFiveZeroThenUp) {
  std::unique_ptr<OClip> picture(sparkle_picture(1));
  const std::vector<int> course = fade_course(*screen, make_star(picture.get(), -25, false));
  ASSERT_GE(course.size(), 4u);
  EXPECT_EQ(course[0], 5);
  EXPECT_EQ(course[1], 0);
  EXPECT_EQ(course[2], 25);
  EXPECT_EQ(course[course.size() - 2], 250);
  EXPECT_EQ(course.back(), -1);
  EXPECT_EQ(course.size(), 13u);
}

TEST_F(StarTest, WithoutFadeStepItOnlyFlashesAndStays) {
  std::unique_ptr<OClip> picture(sparkle_picture(1));
  AStar* star = make_star(picture.get(), 0, false);
  screen->AddClip(star);
  for (int i = 0; i < 5; ++i) screen->Tick(30);
  EXPECT_EQ(star->m_Transparency, 30);
  EXPECT_EQ(screen->m_Clips.size(), 1u);
}

TEST_F(StarTest, RandomFrameIsDrawnFromTheShownAnimationEveryTick) {
  std::unique_ptr<OClip> picture(sparkle_picture(4));
  struct Case {
    int animation;  // asked for
    int frames;     // of the animation shown
  };
  // Animation 6 does not exist: animation 0 is shown and its frames count.
  const Case cases[] = {{2, 5}, {3, 6}, {6, 3}};
  for (const Case& c : cases) {
    std::unique_ptr<AStar> star(make_star(picture.get(), -5, true));
    star->SetFrame(0, c.animation);
    plat::crt_srand(40);
    uint32_t state = 40;
    for (int tick = 0; tick < 10; ++tick) {
      star->Tick(30);
      state = state * 214013u + 2531011u;
      EXPECT_EQ(star->m_FrameIndex, static_cast<int>((state >> 16) & 0x7FFF) % c.frames) << c.animation;
    }
  }
}

TEST_F(StarTest, RandomFrameOnAPictureWithoutAnimations) {
  auto picture = std::make_unique<OClip>();
  for (int f = 0; f < 4; ++f) picture->AddFrame(solid(5, 5, f + 1));
  std::unique_ptr<AStar> star(make_star(picture.get(), 0, true));
  plat::crt_srand(3);
  uint32_t state = 3;
  star->Tick(30);
  state = state * 214013u + 2531011u;
  EXPECT_EQ(star->m_FrameIndex, static_cast<int>((state >> 16) & 0x7FFF) % 4);
}

}  // namespace
}  // namespace clip_test
