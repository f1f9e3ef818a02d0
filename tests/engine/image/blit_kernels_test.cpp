// The vector blit kernels against the plain loops they replace: random rows
// of every width up to a few blocks (odd ones included), keys, levels,
// planes and weights, then random blits and bilinear blits through OBitmap
// at odd offsets, clip rectangles and frames of shared sections. Every
// byte must come out as the plain loops leave it, and nothing outside the
// row may change.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/image/blit_kernels.h"
#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

using blit_kernels::Kernels;
using blit_kernels::Level;
using Bytes = std::vector<uint8_t>;

// Every set this processor runs, the reference's own included (so that the
// comparison itself is known to work).
std::vector<const Kernels*> sets_to_check() {
  std::vector<const Kernels*> sets{&blit_kernels::reference()};
  for (int i = 0; i < blit_kernels::kLevelCount; ++i) {
    if (const Kernels* set = blit_kernels::for_level(static_cast<Level>(i))) sets.push_back(set);
  }
  return sets;
}

class Random {
 public:
  explicit Random(uint32_t seed) : m_Engine(seed) {}
  int below(int n) { return static_cast<int>(m_Engine() % static_cast<uint32_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  uint8_t byte() { return static_cast<uint8_t>(m_Engine()); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::mt19937 m_Engine;
};

// Guard bytes around every row: a kernel that writes outside its pixels
// changes them.
constexpr size_t kGuard = 64;

// Source pixels: noise, the key, and near misses of the key in one byte.
void fill_source(Random& rng, uint8_t* s, int n, int key) {
  for (int i = 0; i < n; ++i) {
    const int kind = rng.below(4);
    int colour = (rng.byte() << 16) | (rng.byte() << 8) | rng.byte();
    if (kind == 0 && key >= 0) colour = key & 0xFFFFFF;
    if (kind == 1 && key >= 0) colour = (key & 0xFFFFFF) ^ (1 << (8 * rng.below(3) + rng.below(8)));
    s[3 * i] = static_cast<uint8_t>(colour);
    s[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
    s[3 * i + 2] = static_cast<uint8_t>(colour >> 16);
  }
}

int random_key(Random& rng) {
  switch (rng.below(6)) {
    case 0: return -1;
    case 1: return 0x1000000 | rng.byte();  // outside 0xRRGGBB: matches nothing
    case 2: return 0;
    default: return (rng.byte() << 16) | (rng.byte() << 8) | rng.byte();
  }
}

int random_transparency(Random& rng) {
  const int edges[] = {0, 0, 0, 1, -1, 127, 128, 254, 255, 256, -254, -255, -256, 1000, -1000};
  if (rng.chance(50)) return edges[rng.below(static_cast<int>(std::size(edges)))];
  return rng.between(-300, 300);
}

// Plane bytes lean to the ends, where copying and leaving happen.
uint8_t random_level(Random& rng) {
  switch (rng.below(4)) {
    case 0: return 0;
    case 1: return 255;
    default: return rng.byte();
  }
}

// A few rows with guard bytes around and between them: a kernel that
// writes outside its pixels changes them.
struct RowCase {
  int n, height;
  ptrdiff_t stride, plane_stride;
  int key;
  int level;
  int fill;
  int transparency;
  Bytes src, dst, plane;

  blit_kernels::Rows rows(Bytes& out) const {
    return {out.data() + kGuard, stride, src.data() + kGuard, stride, plane.data() + kGuard, plane_stride, n, height};
  }
};

// `room`: a pixel more on the right and a row more on top, which the
// bilinear blit reads.
RowCase random_rows(Random& rng, int n, bool room = false) {
  RowCase c;
  c.n = n;
  c.height = rng.between(1, 3);
  const int extra = room ? 1 : 0;
  c.stride = 3 * static_cast<ptrdiff_t>(n + extra) + rng.below(8);
  c.plane_stride = n + extra + rng.below(4);
  c.key = random_key(rng);
  c.level = rng.between(1, 255);
  c.fill = (rng.byte() << 16) | (rng.byte() << 8) | rng.byte();
  c.transparency = random_transparency(rng);
  c.src.resize(static_cast<size_t>(c.stride * (c.height + extra)) + 2 * kGuard);
  c.dst.resize(c.src.size());
  c.plane.resize(static_cast<size_t>(c.plane_stride * (c.height + extra)) + 2 * kGuard);
  for (uint8_t& b : c.dst) b = rng.byte();
  for (uint8_t& b : c.src) b = rng.byte();
  for (uint8_t& b : c.plane) b = random_level(rng);
  for (int r = 0; r < c.height + extra; ++r) fill_source(rng, c.src.data() + kGuard + r * c.stride, n + extra, c.key);
  return c;
}

enum class Mode { Keyed, Blend, Silhouette, Plane };

// Runs one kernel of `set` over the case's rows; returns the destination
// with its guards.
Bytes run_rows(const Kernels& set, Mode mode, const RowCase& c) {
  Bytes dst = c.dst;
  const blit_kernels::Rows rows = c.rows(dst);
  switch (mode) {
    case Mode::Keyed: set.copy_keyed(rows, c.key); break;
    case Mode::Blend: set.blend_keyed(rows, c.key, c.level); break;
    case Mode::Silhouette: set.silhouette_keyed(rows, c.key, c.fill); break;
    case Mode::Plane: set.plane(rows, c.transparency); break;
  }
  return dst;
}

const char* mode_name(Mode mode) {
  switch (mode) {
    case Mode::Keyed: return "keyed";
    case Mode::Blend: return "blend";
    case Mode::Silhouette: return "silhouette";
    case Mode::Plane: return "plane";
  }
  return "?";
}

TEST(BlitKernels, EveryProcessorHasTheBaselineSet) {
  ASSERT_NE(blit_kernels::for_level(Level::Baseline), nullptr);
  EXPECT_EQ(&blit_kernels::active(), &blit_kernels::best());
}

TEST(BlitKernels, RowsMatchThePlainLoops) {
  Random rng(20240611);
  const Kernels& reference = blit_kernels::reference();
  for (const Kernels* set : sets_to_check()) {
    for (int round = 0; round < 1500; ++round) {
      // Every width up to four blocks and a bit, then a few long rows.
      const int n = round < 1200 ? round % 70 : rng.between(70, 900);
      const RowCase c = random_rows(rng, n);
      for (Mode mode : {Mode::Keyed, Mode::Blend, Mode::Silhouette, Mode::Plane}) {
        ASSERT_EQ(run_rows(*set, mode, c), run_rows(reference, mode, c))
            << set->name << " " << mode_name(mode) << ": " << n << " x " << c.height << ", key " << c.key << ", level "
            << c.level << ", transparency " << c.transparency;
      }
    }
  }
}

// The bilinear blit reads each pixel's right neighbour and the row above,
// pixels and plane alike, so the case has room on the right and one row
// more; `edge` repeats the last pixel instead of reading past it.
TEST(BlitKernels, BilinearRowsMatchThePlainLoop) {
  Random rng(7);
  const Kernels& reference = blit_kernels::reference();
  for (const Kernels* set : sets_to_check()) {
    for (int round = 0; round < 1500; ++round) {
      const int n = round < 1200 ? 1 + round % 70 : rng.between(70, 900);
      const bool edge = rng.chance(50);
      const RowCase c = random_rows(rng, n, true);
      const double fx = rng.chance(20) ? rng.below(2) : rng.below(1000) / 1000.0;
      const double fy = rng.chance(20) ? rng.below(2) : rng.below(1000) / 1000.0;
      image_rows::BilinearWeights w{};
      w.p = static_cast<int>(256 * fx * (1 - fy));
      w.r = static_cast<int>(256 * (1 - fx) * (1 - fy));
      w.u = static_cast<int>(256 * fx * fy);
      w.ur = static_cast<int>(256 * (1 - fx) * fy);
      auto run = [&](const Kernels& k) {
        Bytes out = c.dst;
        k.bilinear(c.rows(out), edge, w, c.transparency);
        return out;
      };
      ASSERT_EQ(run(*set), run(reference))
          << set->name << ": " << n << " x " << c.height << (edge ? " at the edge" : "") << ", weights " << w.p << "/"
          << w.r << "/" << w.u << "/" << w.ur << ", transparency " << c.transparency;
    }
  }
}

// --- through OBitmap ------------------------------------------------------------------

// Restores the kernels the blits use.
class BlitKernelsThroughBitmaps : public ImageTest {
 protected:
  void TearDown() override { blit_kernels::use(blit_kernels::best()); }
};

void paint_random(Random& rng, OBitmap& b, int key) {
  for (int y = 0; y < b.Height(); ++y) fill_source(rng, at(b, 0, y), b.Width(), key);
}

struct Scene {
  int src_w, src_h, dst_w, dst_h;
  int key, transparency;
  bool plane, shared, rect;
  plat::Rect area;
  int x, y;
  double fx, fy;
};

Scene random_scene(Random& rng) {
  Scene s{};
  s.src_w = rng.between(1, 75);
  s.src_h = rng.between(1, 9);
  s.dst_w = rng.between(1, 90);
  s.dst_h = rng.between(1, 12);
  s.key = random_key(rng);
  s.transparency = rng.chance(40) ? 0 : random_transparency(rng);
  s.plane = rng.chance(50);
  s.shared = rng.chance(30);
  s.rect = rng.chance(50);
  s.area = {rng.between(-5, s.src_w), rng.between(-3, s.src_h), rng.between(-5, s.src_w + 5),
            rng.between(-3, s.src_h + 3)};
  s.x = rng.between(-s.src_w, s.dst_w);
  s.y = rng.between(-s.src_h, s.dst_h);
  s.fx = rng.below(4) / 4.0 + (rng.chance(50) ? rng.below(1000) / 1000.0 : 0.0);
  s.fy = rng.below(4) / 4.0 + (rng.chance(50) ? rng.below(1000) / 1000.0 : 0.0);
  return s;
}

// The destination's whole section (every frame beside it, the spare row and
// the padding) after one blit with the given kernels.
Bytes draw_scene(const Scene& s, const Kernels& set, uint32_t seed, bool bilinear) {
  blit_kernels::use(set);
  Random rng(seed);
  // A shared source section: the source between two other frames, so that
  // reads past its last column meet another frame's pixels.
  DibSection* section = nullptr;
  if (s.shared) {
    section = new DibSection;
    EXPECT_TRUE(section->Create(2 * s.src_w + 7, s.src_h + 2));
  }
  OBitmap before, src, after;
  EXPECT_TRUE(before.Create(3, s.src_h + 2, 0x102030, section));
  EXPECT_TRUE(src.Create(s.src_w, s.src_h, 0, section));
  EXPECT_TRUE(after.Create(s.src_w + 4, s.src_h + 1, 0x405060, section));
  paint_random(rng, before, s.key);
  paint_random(rng, src, s.key);
  paint_random(rng, after, s.key);
  src.m_ColourKey = s.key;
  src.m_Transparency = s.transparency;
  if (s.plane || bilinear) {
    EXPECT_TRUE(src.CreateAlphaPlane());
    const int64_t bytes = int64_t{s.src_w} * (s.src_h + 1) + 1;
    for (int64_t i = 0; i < bytes; ++i) src.AlphaPlane()[i] = random_level(rng);
  }
  OBitmap dst(s.dst_w, s.dst_h);
  dst.m_FillColour = 0xCCCCFF;
  uint8_t* bits = dst.m_Data->m_Section->m_Bits;
  const size_t size = static_cast<size_t>(dst.Stride()) * static_cast<size_t>(s.dst_h + 1);
  for (size_t i = 0; i < size; ++i) bits[i] = rng.byte();
  const plat::Rect* rect = s.rect ? &s.area : nullptr;
  if (bilinear) {
    dst.BlitBilinear(&src, s.x + s.fx, s.y + s.fy, rect);
  } else {
    dst.Blit(&src, s.x, s.y, rect);
  }
  return Bytes(bits, bits + size);
}

TEST_F(BlitKernelsThroughBitmaps, BlitsMatchThePlainLoopsAtAnyPlaceAndClip) {
  Random rng(99);
  for (const Kernels* set : sets_to_check()) {
    for (int round = 0; round < 600; ++round) {
      const Scene s = random_scene(rng);
      const auto seed = static_cast<uint32_t>(round);
      for (const bool bilinear : {false, true}) {
        ASSERT_EQ(draw_scene(s, *set, seed, bilinear), draw_scene(s, blit_kernels::reference(), seed, bilinear))
            << set->name << (bilinear ? " bilinear" : " blit") << " round " << round << ": " << s.src_w << "x"
            << s.src_h << " onto " << s.dst_w << "x" << s.dst_h << " at " << s.x << "+" << s.fx << "," << s.y << "+"
            << s.fy << (s.plane ? ", plane" : "") << (s.shared ? ", shared section" : "") << ", key " << s.key
            << ", transparency " << s.transparency;
      }
    }
  }
}

// A source in the destination's own section takes the plain loops, which
// walk rows in their own order: a frame drawn onto its neighbour.
TEST_F(BlitKernelsThroughBitmaps, FramesOfOneSectionDrawOntoEachOther) {
  Random rng(5);
  for (const Kernels* set : sets_to_check()) {
    Bytes results[2];
    for (int pass = 0; pass < 2; ++pass) {
      blit_kernels::use(pass == 0 ? *set : blit_kernels::reference());
      Random local(11);
      auto* section = new DibSection;
      ASSERT_TRUE(section->Create(80, 6));
      OBitmap a, b;
      ASSERT_TRUE(a.Create(40, 6, 0, section));
      ASSERT_TRUE(b.Create(40, 6, 0, section));
      paint_random(local, a, 0x00FF00);
      paint_random(local, b, 0x00FF00);
      a.m_ColourKey = 0x00FF00;
      b.Blit(&a, 3, 1);
      b.Blit(&b, -2, 1);
      results[pass].assign(section->m_Bits, section->m_Bits + section->m_Stride * 7);
    }
    EXPECT_EQ(results[0], results[1]) << set->name;
  }
}

}  // namespace
}  // namespace image_test
