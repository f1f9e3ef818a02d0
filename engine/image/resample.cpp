#include "engine/image/resample.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/image/bitmap.h"

namespace {

// A whole pixel weighs 4096 x 4096: the top byte of a 32-bit sum is the
// channel value.
constexpr int kSumShift = 24;

inline uint8_t top_byte(uint32_t sum) { return static_cast<uint8_t>(sum >> kSumShift); }

// Shrinks or enlarges each axis with the method that suits it. A request
// that enlarges one axis and shrinks the other is done in two passes, the
// shrinking one first, so the intermediate picture is the smaller one.
void resample(const uint8_t* source, int sw, int sh, int source_stride, uint8_t* target, int tw,
              int th, int target_stride) {
  const bool shrink_x = tw < sw, shrink_y = th < sh;
  const bool grow_x = tw > sw, grow_y = th > sh;
  if (!(shrink_x && grow_y) && !(grow_x && shrink_y)) {
    if (grow_x || grow_y) {
      UpscaleImage(source, sw, sh, source_stride, target, tw, th, target_stride);
    } else {
      DownscaleImage(source, sw, sh, source_stride, target, tw, th, target_stride);
    }
    return;
  }
  const int mid_w = shrink_x ? tw : sw, mid_h = shrink_x ? sh : th;
  const int mid_stride = 3 * mid_w;
  std::unique_ptr<uint8_t[]> mid(new uint8_t[static_cast<size_t>(mid_stride) * static_cast<size_t>(mid_h)]);
  DownscaleImage(source, sw, sh, source_stride, mid.get(), mid_w, mid_h, mid_stride);
  UpscaleImage(mid.get(), mid_w, mid_h, mid_stride, target, tw, th, target_stride);
}

}  // namespace

std::vector<ResampleEntry> BuildResampleTable(int count, int other, bool shrinking) {
  std::vector<ResampleEntry> table;
  if (count < 1 || other < 1 || other > count) return table;
  table.resize(static_cast<size_t>(count));
  const int64_t unit = shrinking ? int64_t{other} * kResampleOne / count : kResampleOne;
  const int64_t divisor = shrinking ? count : other;
  int64_t carry = 0;
  for (ResampleEntry& entry : table) {
    int64_t e = other + carry;
    if (e > count) {
      entry.w0 = static_cast<int32_t>((count - carry) * kResampleOne / divisor);
      e -= count;
      entry.w1 = static_cast<int32_t>(e * kResampleOne / divisor);
    } else {
      entry.w0 = static_cast<int32_t>(unit);
      if (e == count) {
        entry.w1 = -1;
        e = 0;
      } else {
        entry.w1 = 0;
      }
    }
    carry = e;
  }
  return table;
}

// Every source pixel is read once and spread over at most four target
// pixels: the current and next target column of the current and next target
// row. Two accumulator rows carry the sums until a row is complete.
void DownscaleImage(const uint8_t* source, int source_width, int source_height, int source_stride,
                    uint8_t* target, int target_width, int target_height, int target_stride) {
  if (!source || !target || target_width < 1 || target_height < 1) return;
  if (target_width > source_width || target_height > source_height) return;
  const std::vector<ResampleEntry> columns = BuildResampleTable(source_width, target_width, true);
  const std::vector<ResampleEntry> rows = BuildResampleTable(source_height, target_height, true);
  const size_t sums = 3 * static_cast<size_t>(target_width);
  std::vector<uint32_t> current(sums, 0), next(sums, 0);
  int ty = 0;
  for (int sy = 0; sy < source_height && ty < target_height; ++sy) {
    const uint32_t w0y = static_cast<uint32_t>(rows[sy].w0);
    const int32_t w1y = rows[sy].w1;
    const uint8_t* s = source + static_cast<ptrdiff_t>(sy) * source_stride;
    int tx = 0;
    for (int sx = 0; sx < source_width && tx < target_width; ++sx, s += 3) {
      const uint32_t w0x = static_cast<uint32_t>(columns[sx].w0);
      const int32_t w1x = columns[sx].w1;
      const bool spill_x = w1x > 0 && tx + 1 < target_width;
      uint32_t* here = &current[3 * static_cast<size_t>(tx)];
      uint32_t* below = &next[3 * static_cast<size_t>(tx)];
      for (int c = 0; c < 3; ++c) {
        const uint32_t p = s[c];
        here[c] += w0x * w0y * p;
        if (spill_x) here[3 + c] += static_cast<uint32_t>(w1x) * w0y * p;
        if (w1y > 0) {
          below[c] += w0x * static_cast<uint32_t>(w1y) * p;
          if (spill_x) below[3 + c] += static_cast<uint32_t>(w1x) * static_cast<uint32_t>(w1y) * p;
        }
      }
      if (w1x != 0) ++tx;
    }
    if (w1y == 0) continue;
    uint8_t* d = target + static_cast<ptrdiff_t>(ty) * target_stride;
    for (size_t i = 0; i < sums; ++i) d[i] = top_byte(current[i]);
    std::fill(current.begin(), current.end(), 0);
    current.swap(next);
    ++ty;
  }
}

// Every target pixel is written once from at most four source pixels: the
// current and next source column of the current and next source row.
void UpscaleImage(const uint8_t* source, int source_width, int source_height, int source_stride,
                  uint8_t* target, int target_width, int target_height, int target_stride) {
  if (!source || !target || source_width < 1 || source_height < 1) return;
  if (target_width < source_width || target_height < source_height) return;
  const std::vector<ResampleEntry> columns = BuildResampleTable(target_width, source_width, false);
  const std::vector<ResampleEntry> rows = BuildResampleTable(target_height, source_height, false);
  int cy = 0;
  for (int ty = 0; ty < target_height && cy < source_height; ++ty) {
    const uint32_t w0y = static_cast<uint32_t>(rows[ty].w0);
    const int32_t w1y = rows[ty].w1;
    const uint8_t* row = source + static_cast<ptrdiff_t>(cy) * source_stride;
    const uint8_t* up = w1y > 0 ? row + source_stride : row;
    uint8_t* d = target + static_cast<ptrdiff_t>(ty) * target_stride;
    int cx = 0;
    for (int tx = 0; tx < target_width && cx < source_width; ++tx, d += 3) {
      const uint32_t w0x = static_cast<uint32_t>(columns[tx].w0);
      const int32_t w1x = columns[tx].w1;
      const uint8_t* p = row + 3 * static_cast<ptrdiff_t>(cx);
      const uint8_t* u = up + 3 * static_cast<ptrdiff_t>(cx);
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = w0x * w0y * p[c];
        if (w1x > 0) sum += static_cast<uint32_t>(w1x) * w0y * p[3 + c];
        if (w1y > 0) {
          sum += w0x * static_cast<uint32_t>(w1y) * u[c];
          if (w1x > 0) sum += static_cast<uint32_t>(w1x) * static_cast<uint32_t>(w1y) * u[3 + c];
        }
        d[c] = top_byte(sum);
      }
      if (w1x != 0) ++cx;
    }
    if (w1y != 0) ++cy;
  }
}

// The scaled picture sits inside a one-pixel frame of the fill colour, which
// is also its key colour, so it can be drawn keyed without further work.
OBitmap* OBitmap::ScaledCopy(int width, int height, DibSection* section) const {
  if (width <= 0 || height <= 0 || width > INT_MAX - 2 || height > INT_MAX - 2) return nullptr;
  if (!HasPixels() || Width() <= 0 || Height() <= 0) return nullptr;
  std::unique_ptr<OBitmap> result(new OBitmap(width + 2, height + 2, section));
  if (result->m_Failed) return nullptr;
  result->m_FillColour = m_FillColour;
  result->Fill();
  // Image pixel (1, 1) and the rows above it: memory row 1, column 1.
  uint8_t* inside = result->Pixels() + result->Stride() + 3;
  resample(Pixels(), Width(), Height(), Stride(), inside, width, height, result->Stride());
  result->SetColourKey(-1);
  return result.release();
}

void OBitmap::AdjustBrightness(int delta) {
  if (!HasPixels() || Width() <= 0 || Height() <= 0) return;
  delta = std::clamp(delta, -255, 255);
  std::array<uint8_t, 256> map;
  for (int v = 0; v < 256; ++v) map[v] = static_cast<uint8_t>(std::clamp(v + delta, 0, 255));
  const size_t row_bytes = 3 * static_cast<size_t>(Width());
  uint8_t* row = Pixels();
  for (int r = 0; r < Height(); ++r, row += Stride()) {
    for (size_t i = 0; i < row_bytes; ++i) row[i] = map[row[i]];
  }
}
