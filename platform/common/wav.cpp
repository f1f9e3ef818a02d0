/*
 * Turns the bytes of a RIFF WAVE file into a format block and a view of its samples, measures how
 * long they sound, and rebuilds a minimal file from them. parse_riff_wave walks the chunks,
 * decodes the format with read_pcm_format and lets it through only if wave_format_playable and the
 * length limit agree. The resulting WaveData holds spans into the caller's bytes, so those must
 * outlive it. wave_duration_ms divides by format fields without checking them and relies on the
 * parser having refused zeros.
 */
#include "platform/common/wav.h"

#include <algorithm>
#include <cstring>

#include "plat/le_bytes.h"

namespace plat {

namespace {

constexpr uint32_t kMinRate = 100, kMaxRate = 200000;

bool tag_is(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

// Multiplying both sides in 64 bits avoids a rounding division: 44100 samples at 22050 Hz pass
// when the limit is at least 2000 ms.
bool samples_within_longest_sound(uint64_t samples, uint32_t rate) {
  return samples * 1000 <= uint64_t{kMaxSoundMs} * rate;
}

// Writes tag, size and body at p; returns the end, padded to even.
uint8_t* put_chunk(uint8_t* p, const char (&tag)[5], std::span<const uint8_t> body) {
  std::memcpy(p, tag, 4);
  le_bytes::store32(p + 4, static_cast<uint32_t>(body.size()));
  if (!body.empty()) std::memcpy(p + 8, body.data(), body.size());
  // A 5-byte body ends at p + 14: 8 for the header, 5, and 1 of padding. The padding byte is not
  // written here, so the buffer must already be zeroed.
  return p + 8 + body.size() + (body.size() & 1);
}

}  // namespace

PcmFormat read_pcm_format(std::span<const uint8_t> bytes) {
  PcmFormat f;
  if (bytes.size() < kPcmFormatBytes) return f;
  const uint8_t* p = bytes.data();
  f.tag = le_bytes::load16(p);
  f.channels = le_bytes::load16(p + 2);
  f.rate = le_bytes::load32(p + 4);
  f.bytes_per_sec = le_bytes::load32(p + 8);
  f.block_align = le_bytes::load16(p + 12);
  f.bits = le_bytes::load16(p + 14);
  return f;
}

bool pcm_format_supported(const PcmFormat& f) {
  // The block size must follow from the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
  return f.tag == kWaveFormatPcm && (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) &&
         f.rate >= kMinRate && f.rate <= kMaxRate && f.block_align == f.channels * f.bits / 8;
}

namespace detail {

bool wave_format_playable(const PcmFormat& f) {
  if (f.tag == kWaveFormatPcm) return pcm_format_supported(f);
  if (f.tag != kWaveFormatAdpcm && f.tag != kWaveFormatImaAdpcm) return false;
  // Both fields later serve as divisors, block_align when the data is cut and bytes_per_sec for
  // the duration.
  return (f.channels == 1 || f.channels == 2) && f.bits == 4 && f.rate >= kMinRate && f.rate <= kMaxRate &&
         f.block_align > 0 && f.bytes_per_sec > 0;
}

std::optional<WaveData> parse_riff_wave(std::span<const uint8_t> file) {
  if (file.size() < 12 || !tag_is(file.data(), "RIFF") || !tag_is(file.data() + 8, "WAVE")) return std::nullopt;
  // The RIFF size is not trusted either: the chunks run to the file's end.
  std::optional<std::span<const uint8_t>> fmt, data;
  uint64_t pos = 12;
  while (pos + 8 <= file.size() && !(fmt && data)) {
    const uint8_t* header = file.data() + pos;
    const uint64_t size = le_bytes::load32(header + 4);
    const uint64_t body = pos + 8;
    const uint64_t available = std::min<uint64_t>(size, file.size() - body);
    const std::span<const uint8_t> chunk = file.subspan(static_cast<size_t>(body), static_cast<size_t>(available));
    if (!fmt && tag_is(header, "fmt ")) fmt = chunk;
    if (!data && tag_is(header, "data")) data = chunk;
    // Steps by the declared size, not the clamped one. A 5-byte chunk at 12 puts the next at 26,
    // after its padding; in 64 bits a huge size runs past the end and stops the loop instead of
    // wrapping.
    pos = body + size + (size & 1);
  }
  if (!fmt || !data || fmt->size() < kPcmFormatBytes) return std::nullopt;
  WaveData wave;
  wave.format = read_pcm_format(*fmt);
  if (!wave_format_playable(wave.format)) return std::nullopt;
  wave.fmt_chunk = *fmt;
  // With blocks of 4, 1003 bytes become 1000.
  const size_t whole = data->size() - data->size() % wave.format.block_align;
  wave.data = data->first(whole);
  // From the samples themselves (4 bits each for ADPCM), not the bytes a
  // second the format block claims.
  const PcmFormat& f = wave.format;
  const bool short_enough = f.tag == kWaveFormatPcm ? pcm_within_longest_sound(f, whole)
                                                    : samples_within_longest_sound(uint64_t{whole} * 2 / f.channels, f.rate);
  if (!short_enough) return std::nullopt;
  return wave;
}

bool pcm_within_longest_sound(const PcmFormat& format, uint64_t bytes) {
  return format.block_align != 0 && samples_within_longest_sound(bytes / format.block_align, format.rate);
}

uint32_t wave_duration_ms(const WaveData& wave) {
  const PcmFormat& f = wave.format;
  // Rounded up: a sound of a few samples still sounds for a moment.
  uint64_t ms;
  if (f.tag == kWaveFormatPcm) {
    // One sample at 22050 Hz gives (1000 + 22049) / 22050 = 1 ms rather than 0.
    ms = (static_cast<uint64_t>(wave.data.size() / f.block_align) * 1000 + f.rate - 1) / f.rate;
  } else {
    ms = (static_cast<uint64_t>(wave.data.size()) * 1000 + f.bytes_per_sec - 1) / f.bytes_per_sec;
  }
  return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

std::vector<uint8_t> canonical_riff(const WaveData& wave) {
  const auto padded = [](size_t n) { return n + (n & 1); };
  std::vector<uint8_t> out(12 + 8 + padded(wave.fmt_chunk.size()) + 8 + padded(wave.data.size()), 0);
  std::memcpy(out.data(), "RIFF", 4);
  le_bytes::store32(out.data() + 4, static_cast<uint32_t>(out.size() - 8));
  std::memcpy(out.data() + 8, "WAVE", 4);
  // The inner call returns the end of the format chunk, which is where the data chunk starts.
  put_chunk(put_chunk(out.data() + 12, "fmt ", wave.fmt_chunk), "data", wave.data);
  return out;
}

}  // namespace detail

}  // namespace plat
