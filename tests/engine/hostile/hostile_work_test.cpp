// The work of decoding pictures, counted before each pass over a picture
// whatever becomes of it afterwards: against the allowance of one file and
// of the whole run. Each test checks what is counted and what is refused,
// not how long it took (the benchmark's, bench/hostile).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "platform/headless/headless.h"
#include "tests/engine/hostile/hostile_loads.h"
#include "tools/hostile/hostile_pictures.h"

namespace {

using hostile::Bytes;
using picture_limits::kMaxFileWork;
using picture_limits::kMaxPixels;

using hostile_loads::load_container;
using hostile_loads::load_jpeg;

class PictureWork : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::reset();
    picture_budget::clear_run_work();
  }
  void TearDown() override { picture_budget::clear_run_work(); }
};

// A picture costs a pass for every scan and one for its output; the file's
// count is what its pictures cost, the run's allowance loses as much. A
// picture over the file's allowance fails at the pass that would pass it:
// what was counted stays counted, and no more than the allowance was.
TEST_F(PictureWork, EachPassIsCountedAndAFileFailsAtItsAllowance) {
  constexpr int64_t kSmall = 16 * 16;
  struct Row {
    const char* name;
    Bytes file;
    bool container;
    bool accepted;
    int64_t work;  // -1: refused somewhere inside the file's allowance
  };
  const Row rows[] = {
      {"baseline 800 x 600", hostile::jpeg_declaring(800, 600, false), false, true, 2 * 480000},
      {"progressive 1024 x 1024 of ten scans", hostile::jpeg_declaring(1024, 1024, true), false, true, 11 * kMaxPixels},
      {"ten scans of real data", hostile::busy_jpeg_with_scans(256, 10), false, true, 11 * 256 * 256},
      {"ten scans of real data, the largest picture", hostile::busy_jpeg_with_scans(1024, 10), false, true,
       11 * kMaxPixels},
      {"20 scans of the largest picture", hostile::busy_jpeg_with_scans(1024, 20), false, false, -1},
      {"50 scans of the largest picture", hostile::busy_jpeg_with_scans(1024, 50), false, false, -1},
      {"a small picture of 50 scans", hostile::jpeg_with_scans(16, 16, 50), false, true, 51 * kSmall},
      {"a small picture of 60 scans", hostile::jpeg_with_scans(16, 16, 60), false, false, 51 * kSmall},
      {"a container, one large frame no placement uses", hostile::container_with_unplaced_jpegs(1, 1024, 1024), true,
       true, 2 + 11 * kMaxPixels},
      {"a container, two large frames no placement uses", hostile::container_with_unplaced_jpegs(2, 1024, 1024), true,
       false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    picture_budget::clear_run_work();
    ASSERT_FALSE(row.file.empty());
    EXPECT_EQ(row.container ? load_container(row.file) : load_jpeg(row.file), row.accepted);
    const int64_t work = picture_budget::file_work();
    if (row.work >= 0) {
      EXPECT_EQ(work, row.work);
    } else {
      EXPECT_LE(work, kMaxFileWork);
      EXPECT_GT(work, kMaxFileWork - 2 * kMaxPixels) << "refused at its allowance, not before";
    }
    EXPECT_EQ(picture_limits::kMaxRunWork - picture_budget::run_work_left(), work);
    EXPECT_EQ(picture_budget::in_use(), 0);
  }
}

// The run's allowance: files that each fit their own are refused once the
// run has spent it, and fit again as the program's clock gives it back;
// nothing comes back beyond the allowance.
TEST_F(PictureWork, TheRunsAllowanceIsSpentAndComesBackWithTheClock) {
  const Bytes unplaced = hostile::container_with_unplaced_jpegs(1, 1024, 1024);
  const int64_t each = 2 + 11 * kMaxPixels;
  picture_budget::reset_run_work(3 * each + each / 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(load_container(unplaced)) << i;
  EXPECT_FALSE(load_container(unplaced)) << "the run has spent its allowance";
  EXPECT_LE(picture_budget::run_work_left(), each);
  // The clock gives back kRunWorkPerSecond a second: enough for one more.
  const auto ms_for = [](int64_t work) {
    return static_cast<uint32_t>(work * 1000 / picture_limits::kRunWorkPerSecond + 1);
  };
  plat::headless::advance(ms_for(each));
  EXPECT_TRUE(load_container(unplaced));
  plat::headless::advance(ms_for(100 * each));
  EXPECT_EQ(picture_budget::run_work_left(), 3 * each + each / 2) << "no more than the allowance comes back";
}

}  // namespace
