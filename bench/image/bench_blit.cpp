// Blits of a full-screen 800 x 600 picture onto an 800 x 600 back buffer,
// beside a plain memcpy of the same 1.44 MB as the yardstick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/image/bitmap.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int64_t kBytes = int64_t{kWidth} * kHeight * 3;
constexpr int kKey = 0xFF00FF;

// Deterministic noise; every fourth pixel is the key colour, and the plane
// mixes opaque, clear and translucent levels in equal parts.
struct Pictures {
  OBitmap source{kWidth, kHeight};
  OBitmap target{kWidth, kHeight};

  Pictures() {
    uint32_t state = 1;
    auto next = [&state] { return state = state * 214013u + 2531011u, (state >> 16) & 0x7FFF; };
    uint8_t* row = source.Pixels();
    for (int r = 0; r < kHeight; ++r, row += source.Stride()) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t c = (x % 4 == 0) ? kKey : (next() << 9 ^ next()) & 0xFFFFFF;
        row[3 * x] = c & 0xFF;
        row[3 * x + 1] = (c >> 8) & 0xFF;
        row[3 * x + 2] = (c >> 16) & 0xFF;
      }
    }
    source.m_ColourKey = kKey;
    target.m_FillColour = 0xCCCCFF;
  }

  void add_plane() {
    source.CreateAlphaPlane();
    uint8_t* plane = source.AlphaPlane();
    for (int i = 0; i < kWidth * kHeight; ++i) plane[i] = (i % 3 == 0) ? 0 : (i % 3 == 1) ? 255 : 96;
  }
};

void finish(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * kBytes); }

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kBytes, 1), to(kBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitKeyed(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    p.target.Blit(&p.source, 0, 0);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitUnkeyed(benchmark::State& state) {
  Pictures p;
  p.source.m_ColourKey = -1;
  for (auto _ : state) {
    p.target.Blit(&p.source, 0, 0);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitBlend128(benchmark::State& state) {
  Pictures p;
  p.source.m_Transparency = 128;
  for (auto _ : state) {
    p.target.Blit(&p.source, 0, 0);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitSilhouette(benchmark::State& state) {
  Pictures p;
  p.source.m_Transparency = 256;
  for (auto _ : state) {
    p.target.Blit(&p.source, 0, 0);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitPlane(benchmark::State& state) {
  Pictures p;
  p.add_plane();
  for (auto _ : state) {
    p.target.Blit(&p.source, 0, 0);
    benchmark::ClobberMemory();
  }
  finish(state);
}

void BM_BlitBilinear(benchmark::State& state) {
  Pictures p;
  p.add_plane();
  for (auto _ : state) {
    p.target.BlitBilinear(&p.source, 0.5, 0.25);
    benchmark::ClobberMemory();
  }
  finish(state);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BlitKeyed);
BENCHMARK(BM_BlitUnkeyed);
BENCHMARK(BM_BlitBlend128);
BENCHMARK(BM_BlitSilhouette);
BENCHMARK(BM_BlitPlane);
BENCHMARK(BM_BlitBilinear);

}  // namespace
