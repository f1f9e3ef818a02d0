// Memory that cannot be had while a picture file is read: every allocation
// of the program's own (operator new) made while a JPEG or a container is
// read fails in turn. Each read must then fail or succeed as that file's
// own result, never throw, and free everything it made, the decoder first
// (LSan in the sanitizer build; the heap's in-use figure here).

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "tests/support/child_process.h"
#include "tools/hostile/hostile_files.h"
#include "widgets/markup_pictures.h"

namespace {

// 0: no failure; n > 0: the n-th allocation from now throws.
std::atomic<long> g_fail_in{0};

bool injected_failure() {
  long left = g_fail_in.load();
  while (left > 0 && !g_fail_in.compare_exchange_weak(left, left - 1)) {
  }
  return left == 1;
}

}  // namespace

// Every form below takes its memory from malloc and gives it back to free,
// which g++ cannot see through once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (injected_failure()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (injected_failure()) return nullptr;
  return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using hostile::Bytes;

int64_t heap_in_use() { return static_cast<int64_t>(mallinfo2().uordblks); }

// Runs the read with its n-th allocation failing, n = 1, 2, ... until a
// run meets no failure; the read must never throw. The object read into is
// made before the failure is armed and goes after. Returns the runs made.
template <typename Target, typename Read>
int sweep(Read read, int first = 1) {
  for (int n = first; n < 200; ++n) {
    auto target = std::make_unique<Target>();
    g_fail_in = n;
    bool threw = false;
    try {
      read(*target);
    } catch (...) {
      threw = true;
    }
    const bool failure_left = g_fail_in.exchange(0) > 0;
    target.reset();
    EXPECT_FALSE(threw) << "allocation " << n << " escaped as an exception";
    if (threw) return n;
    if (failure_left) return n;
  }
  ADD_FAILURE() << "the read never got through";
  return 0;
}

// A 1024 x 1024 progressive picture: its decoder holds about 6 MB, so a
// decoder left behind by a failure shows in the heap.
const Bytes& big_progressive() {
  static const Bytes jpeg = hostile::jpeg_declaring(1024, 1024, true);
  return jpeg;
}

// Everything made for the picture is gone again: sections, budget, heap.
struct Balance {
  int sections = DibSection::LiveCount();
  int64_t budget = picture_budget::in_use();
  int64_t heap = heap_in_use();

  void expect_back(const char* what) const {
    EXPECT_EQ(DibSection::LiveCount(), sections) << what;
    EXPECT_EQ(picture_budget::in_use(), budget) << what;
    // The sanitizers keep their own heap: LSan checks it at exit instead.
    if (!test_child::kSanitized) {
      EXPECT_LT(heap_in_use() - heap, 1 << 20) << what;
    }
  }
};

TEST(AllocationFailure, AJpegBlockFailsOrLoadsAndFreesItsDecoder) {
  big_progressive();
  const Balance balance;
  const int runs = sweep<OBitmap>([](OBitmap& bitmap) {
    bitmap.LoadJpegMemory(big_progressive().data(), big_progressive().size());
  });
  EXPECT_GT(runs, 2);
  balance.expect_back("block");
}

TEST(AllocationFailure, AJpegFileFailsOrLoadsAndFreesItsDecoderAndFile) {
  const std::string path = "/tmp/vorlix-alloc-" + std::to_string(::getpid()) + ".jpg";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(big_progressive().data(), 1, big_progressive().size(), out);
  std::fclose(out);
  const Balance balance;
  sweep<OBitmap>([&](OBitmap& bitmap) {
    bitmap.LoadJpegFile(path.c_str());
  });
  balance.expect_back("file");
  std::remove(path.c_str());
}

// The frame's head says 8 x 8, so the picture is made again at its own size
// while the decoder holds its memory.
TEST(AllocationFailure, AContainerFailsOrLoadsAndFreesItsDecoder) {
  const Bytes container = hostile::container_with_jpeg(big_progressive());
  const Balance balance;
  const int runs = sweep<OClip>([&](OClip& clip) {
    clp::load_container(clip, container);
  });
  EXPECT_GT(runs, 3);
  balance.expect_back("container");
}

// A help picture whose reading runs out of memory shows as the red square
// of a damaged one.
TEST(AllocationFailure, AHelpPictureIsTheRedSquareOfADamagedOne) {
  char folder[] = "/tmp/vorlix-alloc-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/p.jpg";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(big_progressive().data(), 1, big_progressive().size(), out);
  std::fclose(out);
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(folder), 0);
  const Balance balance;
  int squares = 0;
  // The first two allocations are the picture object and its empty pixel
  // record, made before any file is read.
  sweep<int>(
      [&](int&) {
        std::unique_ptr<OBitmap> picture = markup::load_picture(markup::PictureSource::Jpeg, "p.jpg");
        if (picture->Width() == 10) ++squares;
      },
      3);
  EXPECT_GT(squares, 0);
  balance.expect_back("help picture");
  ASSERT_EQ(::chdir(previous), 0);
  std::remove(path.c_str());
  ::rmdir(folder);
}

}  // namespace
