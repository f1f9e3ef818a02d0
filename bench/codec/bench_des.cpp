// Deciphering throughput of the keyed files' cipher, on 1 MB as a sprite
// container's frames or a large save would need. Compare with
// `openssl speed -provider legacy -provider default -evp des-cbc`.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/codec/des.h"

namespace {

constexpr size_t kBytes = size_t{1} << 20;
constexpr char kKey[] = "BenchKey";

std::vector<uint8_t> noise(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 1;
  for (auto& byte : bytes) byte = static_cast<uint8_t>((state = state * 214013u + 2531011u) >> 16);
  return bytes;
}

void BM_DesCbcDecrypt(benchmark::State& state) {
  const std::vector<uint8_t> plain = noise(kBytes);
  std::vector<uint8_t> cipher(kBytes + 8);
  DesCbcEncrypt(plain.data(), plain.size(), cipher.data(), cipher.size(), kKey);
  std::vector<uint8_t> out(cipher.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(DesCbcDecrypt(cipher.data(), cipher.size(), out.data(), out.size(), kKey));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_DesCbcDecrypt)->Unit(benchmark::kMillisecond);

// Enciphering cannot overlap blocks (each waits for the one before), like
// OpenSSL's des-cbc figure.
void BM_DesCbcEncrypt(benchmark::State& state) {
  const std::vector<uint8_t> plain = noise(kBytes);
  std::vector<uint8_t> cipher(kBytes + 8);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DesCbcEncrypt(plain.data(), plain.size(), cipher.data(), cipher.size(), kKey));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_DesCbcEncrypt)->Unit(benchmark::kMillisecond);

}  // namespace
