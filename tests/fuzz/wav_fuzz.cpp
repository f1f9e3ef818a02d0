// Any bytes as a sound effect, through both ways the program plays one:
// the system player's RIFF parse (chunks in any order, sizes trusted only
// as far as the file reaches) and the sound buffer filled from the mapped
// file by its 44-byte header. Neither may read outside the file or make a
// buffer larger than the file; what parsed must come back unchanged
// through the two-chunk file made from it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/sound.h"
#include "plat/audio.h"
#include "platform/common/wav.h"
#include "platform/headless/headless_audio.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;
using fuzz::InputFile;

bool inside(std::span<const uint8_t> part, std::span<const uint8_t> whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

bool same_format(const plat::PcmFormat& a, const plat::PcmFormat& b) {
  return a.tag == b.tag && a.channels == b.channels && a.rate == b.rate && a.bytes_per_sec == b.bytes_per_sec &&
         a.block_align == b.block_align && a.bits == b.bits;
}

bool same_bytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void parse(std::span<const uint8_t> file) {
  const auto wave = plat::detail::parse_riff_wave(file);
  plat::play_sound_memory(file, plat::SndMemory | plat::SndAsync);
  if (!wave) return;
  check(inside(wave->fmt_chunk, file) && inside(wave->data, file));
  check(plat::detail::wave_format_playable(wave->format));
  check(wave->data.size() % wave->format.block_align == 0);
  plat::detail::wave_duration_ms(*wave);
  const std::vector<uint8_t> rebuilt = plat::detail::canonical_riff(*wave);
  const auto again = plat::detail::parse_riff_wave(rebuilt);
  check(again && same_format(again->format, wave->format));
  check(same_bytes(again->fmt_chunk, wave->fmt_chunk) && same_bytes(again->data, wave->data));
}

void fill_buffer(const InputFile& input, std::span<const uint8_t> file) {
  input.write(file);

  const std::unique_ptr<plat::SoundDevice> device = plat::SoundDevice::create();
  check(device != nullptr);
  OSoundData sound(device.get());
  if (!sound.CreateBuffer(input.path()) || !sound.Fill()) return;
  const uint32_t length = sound.DataLength();
  check(length <= file.size() - OSoundData::kDataOffset);
  const std::vector<uint8_t> filled = plat::headless::audio::buffer_bytes(1);
  check(same_bytes(filled, file.subspan(OSoundData::kDataOffset, length)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InputFile input("wav");
  // Every call is recorded; a fresh record per input keeps memory flat.
  plat::headless::audio::reset();
  const std::span<const uint8_t> file(data, size);
  parse(file);
  fill_buffer(input, file);
  return 0;
}
