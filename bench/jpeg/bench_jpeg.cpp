// Decoding an 800 x 600 JPEG held in memory into a bitmap, beside libjpeg's
// plain decode loop on the same bytes (one row at a time into a scratch row,
// the way the library's own command-line decoder reads) as the yardstick.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

#include "engine/image/bitmap.h"
#include "tools/clp/clp_writer.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A picture with smooth shading, edges and some grain, at the quality and
// chroma subsampling of a typical photograph.
std::vector<uint8_t> make_picture() {
  clp::Picture picture{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3)};
  uint32_t state = 1;
  uint8_t* out = picture.bgr.data();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x, out += 3) {
      state = state * 214013u + 2531011u;
      const int grain = static_cast<int>((state >> 16) & 15) - 8;
      const double wave = 60 * std::sin(x * 0.02) * std::cos(y * 0.03);
      const int edge = ((x / 50 + y / 40) & 1) * 50;
      for (int c = 0; c < 3; ++c) {  // red, green, blue
        const int v = static_cast<int>(100 + wave + edge + grain + c * 30 + (c == 0 ? x : y) / 10);
        out[2 - c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  }
  return clp::encode_jpeg(picture, clp::JpegSettings{85, false});
}

// With VORLIX_BENCH_JPEG_FILE set, the picture is also written there, so
// that libjpeg-turbo's own djpeg can be timed on the very same bytes.
const std::vector<uint8_t>& picture() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> made = make_picture();
    if (const char* path = std::getenv("VORLIX_BENCH_JPEG_FILE")) {
      if (FILE* file = std::fopen(path, "wb")) {
        std::fwrite(made.data(), 1, made.size(), file);
        std::fclose(file);
      }
    }
    return made;
  }();
  return bytes;
}

// The sprite loader's case: every frame is a fresh bitmap.
void BM_LoadJpegMemoryNewBitmap(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = picture();
  for (auto _ : state) {
    OBitmap bitmap;
    if (!bitmap.LoadJpegMemory(jpeg.data(), jpeg.size())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_LoadJpegMemoryNewBitmap)->Unit(benchmark::kMillisecond);

// Decoding into a bitmap of the same size: written in place.
void BM_LoadJpegMemoryInPlace(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = picture();
  OBitmap bitmap(kWidth, kHeight);
  for (auto _ : state) {
    if (!bitmap.LoadJpegMemory(jpeg.data(), jpeg.size())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(bitmap.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LoadJpegMemoryInPlace)->Unit(benchmark::kMillisecond);

// The yardstick: the library's defaults (RGB output), one scan line per call
// into one scratch row, nothing kept.
void BM_LibjpegPlainDecode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = picture();
  std::vector<uint8_t> row(kWidth * 3);
  for (auto _ : state) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW r = row.data();
      jpeg_read_scanlines(&info, &r, 1);
      benchmark::DoNotOptimize(row.data());
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LibjpegPlainDecode)->Unit(benchmark::kMillisecond);

}  // namespace
