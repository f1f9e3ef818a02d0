// OBitmap::LoadJpegMemory on arbitrary bytes: true or false, never a crash,
// a leak or a read outside the block, and a picture over the program's
// limit always refused, within libFuzzer's memory and time limits. The
// picture budget counts exactly the pixels the bitmap holds (a failed load
// may keep a partial picture) and has them back once the bitmap is gone.

#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "engine/image/bitmap.h"
#include "engine/image/jpeg.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;

// Decoding a picture of millions of pixels that the program would take
// tests only the fuzzer's patience; those are skipped before the load.
// Pictures over the program's limit are not: the loader must turn them
// away from their header, and -rss_limit_mb and -timeout catch it if it
// does not.
constexpr uint64_t kMaxPixels = uint64_t{1} << 20;

void quiet(j_common_ptr) {}

struct HeaderJob {
  jpeg_decompress_struct info;
  JpegErrorRecord error;
};

// The pixels a readable header declares; 0 when the library rejects the
// header, which still goes to the loader, whose failure paths are the point.
uint64_t declared_pixels(HeaderJob& job, const uint8_t* data, size_t size) {
  job.info.err = jpeg_std_error(&job.error.m_Manager);
  job.error.m_Manager.error_exit = JpegErrorExit;
  job.error.m_Manager.output_message = quiet;
  if (setjmp(job.error.m_Jump)) {
    jpeg_destroy_decompress(&job.info);
    return 0;
  }
  jpeg_create_decompress(&job.info);
  JpegMemorySource(&job.info, data, size);
  jpeg_read_header(&job.info, TRUE);
  const uint64_t pixels = uint64_t{job.info.image_width} * job.info.image_height;
  jpeg_destroy_decompress(&job.info);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeaderJob job{};
  const uint64_t pixels = declared_pixels(job, data, size);
  const bool over_limit = pixels > static_cast<uint64_t>(picture_limits::kMaxPixels);
  if (pixels > kMaxPixels && !over_limit) return 0;
  // Every input is a run of its own: the work of the inputs before it
  // would otherwise spend the run's allowance and refuse the rest unread.
  picture_budget::clear_run_work();
  const int64_t budget_before = picture_budget::in_use();
  {
    // As a caller reading several files holds one Reading over them all.
    const picture_budget::Reading reading;
    // libFuzzer's input is an exact allocation: a read past the block is caught.
    OBitmap bitmap;
    const bool loaded = bitmap.LoadJpegMemory(data, size);
    check(!loaded || bitmap.Pixels());
    check(!(loaded && over_limit));
    if (loaded) check(picture_limits::within(bitmap.Width(), bitmap.Height()));
    check(picture_budget::file_work() <= picture_limits::kMaxFileWork);
    const DibSection* section = bitmap.m_Data->m_Section;
    int64_t charged = bitmap.m_Data->m_PlaneCharged;
    if (section) {
      check(!section->m_Bits || section->m_Charged > 0);
      charged += section->m_Charged;
    }
    check(picture_budget::in_use() - budget_before == charged);
  }
  check(picture_budget::in_use() == budget_before);
  return 0;
}
