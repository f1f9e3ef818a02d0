// Pictures and containers within the old per-file limits that still asked
// the program for far more than it needs: pictures far larger than the
// screen, containers of cheap records, and the total of every picture held.
// Each is refused as a damaged file is, and what was counted goes again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "tests/engine/hostile/hostile_loads.h"
#include "tools/hostile/hostile_pictures.h"

namespace {

using hostile::Bytes;

using hostile_loads::load_container;
using hostile_loads::load_jpeg;

TEST(HostilePictures, EachIsReadOrRefusedByWhatTheProgramNeeds) {
  struct Row {
    const char* name;
    std::function<bool()> read;
    bool accepted;
  };
  const Row rows[] = {
      {"1024 x 1024 JPEG", [] { return load_jpeg(hostile::jpeg_declaring(1024, 1024, true)); }, true},
      {"1025 x 1024 JPEG", [] { return load_jpeg(hostile::jpeg_declaring(1025, 1024, true)); }, false},
      {"4096 x 4096 JPEG", [] { return load_jpeg(hostile::jpeg_declaring(4096, 4096, true)); }, false},
      {"two 1024 x 1024 frames",
       [] { return load_container(hostile::container_of_declared_jpegs(2, 1024, 1024, false)); }, true},
      {"three 1024 x 1024 frames",
       [] { return load_container(hostile::container_of_declared_jpegs(3, 1024, 1024, false)); }, false},
      {"section of 1024 x 1025", [] { return load_container(hostile::container_with_section(1024, 1025)); }, false},
      {"a font of 39 glyphs", [] { return load_container(hostile::container_with_placed_animations(39)); }, true},
      {"1000 placed animations in 32 KB",
       [] { return load_container(hostile::container_with_placed_animations(1000)); }, false},
      {"1000 empty animations in 4 KB", [] { return load_container(hostile::container_with_empty_animations(1000)); },
       false},
      {"100000 empty animations in 400 KB",
       [] { return load_container(hostile::container_with_empty_animations(100000)); }, false},
      {"no frame at all", [] { return load_container(hostile::frameless_container()); }, true},
  };
  for (const Row& row : rows) {
    picture_budget::clear_run_work();
    const int clips = OClip::LiveCount();
    EXPECT_EQ(row.read(), row.accepted) << row.name;
    EXPECT_EQ(picture_budget::in_use(), 0) << row.name;
    EXPECT_EQ(OClip::LiveCount(), clips) << row.name;
  }
}

class PictureBudget : public ::testing::Test {
 protected:
  void SetUp() override { picture_budget::clear_run_work(); }
  void TearDown() override { picture_budget::set_limit(picture_limits::kMaxSessionBytes); }
};

// Pictures held count until they go; one that would pass the budget is
// refused, and fits again once the others have gone.
TEST_F(PictureBudget, HeldPicturesCountUntilTheyGo) {
  const Bytes one = hostile::container_of_declared_jpegs(1, 1024, 1024);
  const int64_t picture = (1024 + 1) * 1024 * 3;
  picture_budget::set_limit(2 * picture + picture / 2);
  std::vector<std::unique_ptr<OClip>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<OClip>());
    EXPECT_EQ(clp::load_container(*held.back(), one), i < 2) << i;
  }
  EXPECT_EQ(picture_budget::in_use(), 2 * picture);
  OBitmap jpeg;
  const Bytes file = hostile::jpeg_declaring(1024, 1024, true);
  EXPECT_FALSE(jpeg.LoadJpegMemory(file.data(), file.size())) << "a JPEG shares the budget";
  held.erase(held.begin());
  EXPECT_EQ(picture_budget::in_use(), picture);
  EXPECT_TRUE(jpeg.LoadJpegMemory(file.data(), file.size()));
  EXPECT_EQ(picture_budget::in_use(), 2 * picture);
  held.clear();
  jpeg.Reset();
  EXPECT_EQ(picture_budget::in_use(), 0);
}

// The program's own pictures are not counted.
TEST_F(PictureBudget, PicturesNotReadFromAFileAreNotCounted) {
  picture_budget::set_limit(0);
  OBitmap screen(800, 600);
  EXPECT_FALSE(screen.m_Failed);
  EXPECT_TRUE(screen.CreateAlphaPlane());
  EXPECT_EQ(picture_budget::in_use(), 0);
}

}  // namespace
