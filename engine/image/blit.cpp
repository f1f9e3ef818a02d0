// The two blits: clip once, then hand raw rows to the kernels, bottom-most
// destination row first.

#include <algorithm>
#include <cstdint>

#include "engine/image/bitmap.h"
#include "engine/image/blit_kernels.h"
#include "engine/image/pixel_rows.h"

using namespace image_rows;

namespace {

struct BlitArea {
  int dst_left = 0, dst_bottom = 0;  // image coordinates, bottom row inclusive
  int src_left = 0, src_bottom = 0;
  int width = 0, height = 0;
};

// The source's selected area, moved by (x, y) and clipped to the destination.
// Destination pixel (dx, dy) takes source pixel (dx - x, dy - y).
bool blit_area(const OBitmapData& dst, const OBitmapData& src, int x, int y, const plat::Rect* rect,
               BlitArea& area) {
  int64_t sl = 0, st = 0, sr = int64_t{src.m_Width} - 1, sb = int64_t{src.m_Height} - 1;
  if (rect) {
    sl = std::max(rect->left, 0);
    st = std::max(rect->top, 0);
    sr = std::min(sr, int64_t{rect->right} - 1);
    sb = std::min(sb, int64_t{rect->bottom} - 1);
  }
  if (sl > sr || st > sb) return false;
  const int64_t dl = std::max<int64_t>(sl + x, 0), dt = std::max<int64_t>(st + y, 0);
  const int64_t dr = std::min<int64_t>(sr + x, int64_t{dst.m_Width} - 1);
  const int64_t db = std::min<int64_t>(sb + y, int64_t{dst.m_Height} - 1);
  if (dl > dr || dt > db) return false;
  area.dst_left = static_cast<int>(dl);
  area.dst_bottom = static_cast<int>(db);
  area.src_left = static_cast<int>(dl - x);
  area.src_bottom = static_cast<int>(db - y);
  area.width = static_cast<int>(dr - dl + 1);
  area.height = static_cast<int>(db - dt + 1);
  return true;
}

// The area's rows, from the bottom up.
blit_kernels::Rows rows_of(const OBitmapData& dst, const OBitmapData& src, const BlitArea& area) {
  blit_kernels::Rows rows{};
  rows.dst = pixel_at(dst, area.dst_left, area.dst_bottom);
  rows.dst_stride = dst.m_Section->m_Stride;
  rows.src = pixel_at(src, area.src_left, area.src_bottom);
  rows.src_stride = src.m_Section->m_Stride;
  rows.plane = src.m_Plane ? plane_at(src, area.src_left, area.src_bottom) : nullptr;
  rows.plane_stride = src.m_Width;
  rows.width = area.width;
  rows.height = area.height;
  return rows;
}

// Integer and fraction of a blit position: negative values step one further
// down and keep a fraction in (0, 1], so a negative whole number gives
// fraction 1. False when the position lies at or beyond `limit`.
bool split_position(double v, int limit, int& whole, double& fraction) {
  const double working = v < 0 ? v - 1 : v;
  if (!(working < limit) || !(working > -2147483648.0)) return false;
  whole = static_cast<int>(working);
  fraction = working - whole + (v < 0 ? 1 : 0);
  return true;
}

// The vector kernels take source and destination rows that never overlap;
// a source in the destination's own section gets the plain loops, which
// behave as they always have.
const blit_kernels::Kernels& kernels_for(const OBitmapData& dst, const OBitmapData& src) {
  return dst.m_Section == src.m_Section ? blit_kernels::reference() : blit_kernels::active();
}

}  // namespace

void OBitmap::Blit(const OBitmap* source, int x, int y, const plat::Rect* rect) {
  if (!source || x >= Width() || y >= Height()) return;
  if (!HasPixels() || !source->HasPixels()) return;
  BlitArea area;
  if (!blit_area(*m_Data, *source->m_Data, x, y, rect, area)) return;
  const blit_kernels::Kernels& k = kernels_for(*m_Data, *source->m_Data);
  const blit_kernels::Rows rows = rows_of(*m_Data, *source->m_Data, area);
  const int key = source->m_ColourKey, t = source->m_Transparency;
  if (rows.plane) {
    k.plane(rows, t);
  } else if (t == 0) {
    k.copy_keyed(rows, key);
  } else if (t > 0 && t <= 255) {
    k.blend_keyed(rows, key, t);
  } else {
    k.silhouette_keyed(rows, key, m_FillColour);
  }
}

// The sample for destination column dx sits at source column dx - x + 1: a
// whole-number x draws one column left of Blit. Each pixel mixes P, its right
// neighbour R, and U and UR one image row above them (for the top row that is
// the row above the record, which the section always has, and the plane's
// spare row). The right neighbour of the source's last column is that column
// itself, pixel and plane byte alike: the bytes after it belong to padding,
// another frame or the next row, and at the top-right corner of a section
// they lie outside it. A rectangle ending before the last column still reads
// the real neighbour.
void OBitmap::BlitBilinear(const OBitmap* source, double x, double y, const plat::Rect* rect) {
  if (!source || !source->AlphaPlane()) return;
  int ix = 0, iy = 0;
  double fx = 0, fy = 0;
  if (!split_position(x, Width(), ix, fx) || !split_position(y, Height(), iy, fy)) return;
  if (!HasPixels() || !source->HasPixels()) return;
  BlitArea area;
  if (!blit_area(*m_Data, *source->m_Data, ix, iy, rect, area)) return;
  BilinearWeights w{};
  w.p = static_cast<int>(256 * fx * (1 - fy));
  w.r = static_cast<int>(256 * (1 - fx) * (1 - fy));
  w.u = static_cast<int>(256 * fx * fy);
  w.ur = static_cast<int>(256 * (1 - fx) * fy);
  const bool edge = area.src_left + area.width == source->Width();
  kernels_for(*m_Data, *source->m_Data)
      .bilinear(rows_of(*m_Data, *source->m_Data, area), edge, w, source->m_Transparency);
}
