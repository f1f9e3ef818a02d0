#include "engine/image/jpeg.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include <jerror.h>

#include "engine/image/bitmap.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "plat/files.h"

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's extended colour spaces are needed (decoding straight into blue-green-red rows)"
#endif

namespace {

JpegSource* source_of(j_decompress_ptr info) { return reinterpret_cast<JpegSource*>(info->src); }

JpegSource* arm_source(j_decompress_ptr info) {
  if (!info->src) {
    auto* pool = info->mem;
    auto* source = static_cast<JpegSource*>(
        pool->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegSource)));
    source->m_Buffer = static_cast<JOCTET*>(
        pool->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kJpegSourceBufferBytes));
    info->src = &source->m_Public;
  }
  JpegSource* source = source_of(info);
  source->m_Public.init_source = JpegSourceInit;
  source->m_Public.fill_input_buffer = JpegSourceFill;
  source->m_Public.skip_input_data = JpegSourceSkip;
  source->m_Public.resync_to_restart = jpeg_resync_to_restart;
  source->m_Public.term_source = JpegSourceTerm;
  source->m_Public.bytes_in_buffer = 0;
  source->m_Public.next_input_byte = nullptr;
  source->m_StartOfFile = TRUE;
  return source;
}

}  // namespace

void JpegFileSource(j_decompress_ptr info, FILE* file) {
  JpegSource* source = arm_source(info);
  source->m_File = file;
  source->m_BlockSize = 0;
  source->m_Block = nullptr;
  source->m_Position = 0;
}

void JpegMemorySource(j_decompress_ptr info, const void* block, size_t size) {
  JpegSource* source = arm_source(info);
  source->m_File = nullptr;
  source->m_BlockSize = block ? size : 0;
  source->m_Block = static_cast<const JOCTET*>(block);
  source->m_Position = 0;
}

void JpegErrorExit(j_common_ptr info) {
  (*info->err->output_message)(info);
  std::longjmp(reinterpret_cast<JpegErrorRecord*>(info->err)->m_Jump, 1);
}

void JpegSourceInit(j_decompress_ptr info) { source_of(info)->m_StartOfFile = TRUE; }

boolean JpegSourceFill(j_decompress_ptr info) {
  JpegSource* source = source_of(info);
  size_t n = 0;
  if (source->m_File) {
    n = std::fread(source->m_Buffer, 1, kJpegSourceBufferBytes, source->m_File);
  } else {
    // The block may sit inside a larger buffer whose bytes are not ours to read.
    n = std::min(kJpegSourceBufferBytes, source->m_BlockSize - source->m_Position);
    if (n > 0) std::memcpy(source->m_Buffer, source->m_Block + source->m_Position, n);
    source->m_Position += n;
  }
  if (n == 0) {
    if (source->m_StartOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    // A cut-off stream still shows what it has: end the image here.
    WARNMS(info, JWRN_JPEG_EOF);
    source->m_Buffer[0] = 0xFF;
    source->m_Buffer[1] = JPEG_EOI;
    n = 2;
  }
  source->m_Public.next_input_byte = source->m_Buffer;
  source->m_Public.bytes_in_buffer = n;
  source->m_StartOfFile = FALSE;
  return TRUE;
}

void JpegSourceSkip(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *info->src;
  auto left = static_cast<size_t>(count);
  while (left > source.bytes_in_buffer) {
    left -= source.bytes_in_buffer;
    JpegSourceFill(info);  // never suspends
  }
  source.next_input_byte += left;
  source.bytes_in_buffer -= left;
}

void JpegSourceTerm(j_decompress_ptr) {}

namespace jpeg_load {
namespace {

// The scans of one picture counted so far; the library sees only the
// first member.
struct ScanCount {
  jpeg_progress_mgr progress;
  int counted;
  int64_t pixels;
};

// The library's jump back lands in run(); nothing between the jump point and
// any library call may own a destructor, so everything here is plain data.
struct LoadJob {
  jpeg_decompress_struct info;
  JpegErrorRecord error;
  ScanCount scans;
};

constexpr JDIMENSION kRowsPerRead = 16;

// Called by the library as it reads, before it decodes the rows of a scan
// it has begun. Each scan is a pass over the picture, counted against the
// picture budget's work allowances before it is made: a file with more
// scans than any real picture has, or more work than its file and the run
// may spend, fails there, before the rest have each cost a pass.
void count_scans(j_common_ptr common) {
  const int scan = reinterpret_cast<j_decompress_ptr>(common)->input_scan_number;
  auto* count = reinterpret_cast<ScanCount*>(common->progress);
  if (scan <= count->counted) return;
  if (scan > picture_limits::kMaxJpegScans || !picture_budget::charge_work((scan - count->counted) * count->pixels)) {
    ERREXIT1(common, JERR_BAD_SCAN_SCRIPT, scan);
  }
  count->counted = scan;
}

// An image of the bitmap's own size is written in place, so that a frame
// keeps its place in a shared section.
bool in_place(const OBitmap& bitmap, JDIMENSION width, JDIMENSION height) {
  return bitmap.HasPixels() && static_cast<JDIMENSION>(bitmap.Width()) == width &&
         static_cast<JDIMENSION>(bitmap.Height()) == height;
}

// Memory that cannot be had fails the picture here, inside the jump point,
// where the decoder is still destroyed; nothing is thrown through the
// library.
bool prepare(OBitmap& bitmap, const jpeg_decompress_struct& info, DibSection* section) noexcept {
  if (info.output_width > INT_MAX || info.output_height > INT_MAX) return false;
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (in_place(bitmap, info.output_width, info.output_height)) return true;
  try {
    return bitmap.Create(width, height, -1, section);
  } catch (...) {
    return false;
  }
}

// The library writes blue, green, red straight into the bitmap's memory
// rows, bottom-up: no row buffer, no second pass over the pixels.
bool read_rows(const OBitmap& bitmap, jpeg_decompress_struct& info) {
  uint8_t* bottom = bitmap.Pixels();
  const ptrdiff_t stride = bitmap.Stride();
  const ptrdiff_t top_row = bitmap.Height() - 1;
  JSAMPROW rows[kRowsPerRead];
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    const JDIMENSION count = std::min(kRowsPerRead, info.output_height - y);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = bottom + (top_row - static_cast<ptrdiff_t>(y + i)) * stride;
    if (jpeg_read_scanlines(&info, rows, count) == 0) return false;  // only a suspending source stalls
  }
  return true;
}

bool run(OBitmap& bitmap, LoadJob& job, FILE* file, const uint8_t* block, size_t size, DibSection* section) {
  jpeg_decompress_struct& info = job.info;
  info.err = jpeg_std_error(&job.error.m_Manager);
  job.error.m_Manager.error_exit = JpegErrorExit;
  if (setjmp(job.error.m_Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // Whatever the file says, the library gets no more memory than the
  // largest picture needs: a progressive picture that would need more for
  // its whole-image buffers fails in jpeg_start_decompress (there is no
  // backing store to fall back on).
  info.mem->max_memory_to_use = static_cast<long>(picture_limits::kMaxDecoderBytes);
  job.scans.progress.progress_monitor = count_scans;
  info.progress = &job.scans.progress;
  if (file)
    JpegFileSource(&info, file);
  else
    JpegMemorySource(&info, block, size);
  jpeg_read_header(&info, TRUE);
  // The size comes from the frame header, before the library has
  // allocated anything for the picture, and so does the room the picture
  // needs in the picture budget: a picture that cannot be kept costs the
  // decoder neither time nor memory.
  const bool fits = picture_limits::within(info.image_width, info.image_height) &&
                    (in_place(bitmap, info.image_width, info.image_height) ||
                     picture_budget::has_room(plat::dib_bytes(info.image_width, info.image_height)));
  // The output, a pass over the whole picture whatever its scans, is
  // counted with the header; the scans as the library meets them.
  job.scans.pixels = int64_t{info.image_width} * info.image_height;
  job.scans.counted = 0;
  if (!fits || !picture_budget::charge_work(job.scans.pixels)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Every picture becomes three bytes a pixel: grayscale is widened, and
  // what cannot be converted (CMYK, YCCK) fails in jpeg_start_decompress.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const bool ok = info.output_components == 3 && prepare(bitmap, info, section) && read_rows(bitmap, info);
  if (ok) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace
}  // namespace jpeg_load

bool OBitmap::LoadJpegFile(const char* path, DibSection* section) {
  if (!path) return false;
  const picture_budget::Reading reading;
  FILE* file = nullptr;
  // The file name is copied to open it; memory that cannot be had for that
  // fails the picture too.
  try {
    file = plat::open_file(path, "rb");
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!file) return false;
  jpeg_load::LoadJob job{};
  const bool ok = jpeg_load::run(*this, job, file, nullptr, 0, section);
  std::fclose(file);
  return ok;
}

bool OBitmap::LoadJpegMemory(const uint8_t* block, size_t size, DibSection* section) {
  const picture_budget::Reading reading;
  jpeg_load::LoadJob job{};
  return jpeg_load::run(*this, job, nullptr, block, size, section);
}
