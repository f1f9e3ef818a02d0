// Every blit mode on a full-screen 800 x 600 picture and on a 40 x 40 cube,
// beside a plain memcpy of the same bytes as the yardstick. Each mode runs
// with the kernels the program picks ("active") and, where this processor
// has them, with each instruction-set level and the plain loops, so that one
// run shows them all:
//   bench_blit --benchmark_filter='/800x600' --benchmark_repetitions=9

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image/bitmap.h"

// The tree before the vector kernels has no table; the same benchmark
// then measures what the blits do there.
#if __has_include("engine/image/blit_kernels.h")
#include "engine/image/blit_kernels.h"
#define VORLIX_BLIT_KERNELS 1
#endif

namespace {

constexpr int kKey = 0xFF00FF;

struct Size {
  int width, height;
  int64_t bytes() const { return int64_t{width} * height * 3; }
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Deterministic noise; every fourth pixel is the key colour, and the plane
// mixes opaque, clear and translucent levels in equal parts.
struct Pictures {
  OBitmap source;
  OBitmap target;

  explicit Pictures(Size size) : source(size.width, size.height), target(size.width, size.height) {
    uint32_t state = 1;
    auto next = [&state] { return state = state * 214013u + 2531011u, (state >> 16) & 0x7FFF; };
    uint8_t* row = source.Pixels();
    for (int r = 0; r < size.height; ++r, row += source.Stride()) {
      for (int x = 0; x < size.width; ++x) {
        const uint32_t c = (x % 4 == 0) ? kKey : (next() << 9 ^ next()) & 0xFFFFFF;
        row[3 * x] = c & 0xFF;
        row[3 * x + 1] = (c >> 8) & 0xFF;
        row[3 * x + 2] = (c >> 16) & 0xFF;
      }
    }
    source.m_ColourKey = kKey;
    target.m_FillColour = 0xCCCCFF;
  }

  void add_plane(Size size) {
    source.CreateAlphaPlane();
    uint8_t* plane = source.AlphaPlane();
    for (int i = 0; i < size.width * size.height; ++i) plane[i] = (i % 3 == 0) ? 0 : (i % 3 == 1) ? 255 : 96;
  }
};

enum class Mode { Keyed, Unkeyed, Blend128, Silhouette, Plane, Bilinear };

struct ModeInfo {
  Mode mode;
  const char* name;
};

const ModeInfo kModes[] = {
    {Mode::Keyed, "BM_BlitKeyed"},           {Mode::Unkeyed, "BM_BlitUnkeyed"}, {Mode::Blend128, "BM_BlitBlend128"},
    {Mode::Silhouette, "BM_BlitSilhouette"}, {Mode::Plane, "BM_BlitPlane"},     {Mode::Bilinear, "BM_BlitBilinear"},
};

void memcpy_bench(benchmark::State& state, Size size) {
  std::vector<uint8_t> from(static_cast<size_t>(size.bytes()), 1), to(static_cast<size_t>(size.bytes()), 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * size.bytes());
}

// `set`: the kernels to use, or null for the program's own choice.
template <class Set>
void blit_bench(benchmark::State& state, Mode mode, Size size, const Set* set) {
#ifdef VORLIX_BLIT_KERNELS
  blit_kernels::use(set ? *set : blit_kernels::best());
#else
  (void)set;
#endif
  Pictures p(size);
  if (mode == Mode::Unkeyed) p.source.m_ColourKey = -1;
  if (mode == Mode::Blend128) p.source.m_Transparency = 128;
  if (mode == Mode::Silhouette) p.source.m_Transparency = 256;
  if (mode == Mode::Plane || mode == Mode::Bilinear) p.add_plane(size);
  for (auto _ : state) {
    if (mode == Mode::Bilinear) {
      p.target.BlitBilinear(&p.source, 0.5, 0.25);
    } else {
      p.target.Blit(&p.source, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * size.bytes());
#ifdef VORLIX_BLIT_KERNELS
  blit_kernels::use(blit_kernels::best());
#endif
}

#ifdef VORLIX_BLIT_KERNELS
using Set = blit_kernels::Kernels;
#else
using Set = int;
#endif

bool registered = [] {
  for (const Size size : {Size{800, 600}, Size{40, 40}}) {
    benchmark::RegisterBenchmark(("BM_Memcpy/" + size.name()).c_str(),
                                 [size](benchmark::State& state) { memcpy_bench(state, size); });
    std::vector<std::pair<std::string, const Set*>> sets{{"active", nullptr}};
#ifdef VORLIX_BLIT_KERNELS
    sets.emplace_back("reference", &blit_kernels::reference());
    const char* const levels[] = {"sse2", "ssse3", "sse41", "avx2"};
    for (int i = 0; i < blit_kernels::kLevelCount; ++i) {
      if (const Set* set = blit_kernels::for_level(static_cast<blit_kernels::Level>(i))) {
        sets.emplace_back(levels[i], set);
      }
    }
#endif
    for (const ModeInfo& m : kModes) {
      for (const auto& [set_name, set] : sets) {
        const std::string name = std::string(m.name) + "/" + set_name + "/" + size.name();
        benchmark::RegisterBenchmark(name.c_str(), [mode = m.mode, size, set = set](benchmark::State& state) {
          blit_bench(state, mode, size, set);
        });
      }
    }
  }
  return true;
}();

}  // namespace
