// OBitmap::LoadJpegMemory on arbitrary bytes: true or false, never a crash,
// a leak or a read outside the block.

#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "engine/image/bitmap.h"
#include "engine/image/jpeg.h"

namespace {

// A few header bytes can describe a 65,500 x 65,500 picture; allocating and
// decoding that tests only the fuzzer's memory and time limits. Larger
// pictures than this are skipped before the load.
constexpr uint64_t kMaxPixels = uint64_t{1} << 20;

void quiet(j_common_ptr) {}

struct HeaderJob {
  jpeg_decompress_struct info;
  JpegErrorRecord error;
};

// True unless a readable header asks for too many pixels; a header the
// library rejects still goes to the loader, whose failure paths are the point.
bool small_enough(HeaderJob& job, const uint8_t* data, size_t size) {
  job.info.err = jpeg_std_error(&job.error.m_Manager);
  job.error.m_Manager.error_exit = JpegErrorExit;
  job.error.m_Manager.output_message = quiet;
  if (setjmp(job.error.m_Jump)) {
    jpeg_destroy_decompress(&job.info);
    return true;
  }
  jpeg_create_decompress(&job.info);
  JpegMemorySource(&job.info, data, size);
  jpeg_read_header(&job.info, TRUE);
  const uint64_t pixels = uint64_t{job.info.image_width} * job.info.image_height;
  jpeg_destroy_decompress(&job.info);
  return pixels <= kMaxPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeaderJob job{};
  if (!small_enough(job, data, size)) return 0;
  // libFuzzer's input is an exact allocation: a read past the block is caught.
  OBitmap bitmap;
  if (bitmap.LoadJpegMemory(data, size) && !bitmap.Pixels()) __builtin_trap();
  return 0;
}
