#pragma once

// RIFF WAVE parsing for the system sound player, shared by both backends so
// that they accept and refuse the same files.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "plat/audio.h"

namespace plat::detail {

struct WaveData {
  PcmFormat format;
  std::span<const uint8_t> fmt_chunk;  // the whole body, with any ADPCM extras
  std::span<const uint8_t> data;       // cut to the file and to whole blocks
};

// The first "fmt " and "data" chunks of a RIFF WAVE file, in any order.
// Chunk sizes are trusted only as far as the file reaches. nullopt for a
// file that is not RIFF WAVE, lacks either chunk, has a format the player
// cannot decode (see wave_format_playable), or whose samples would sound
// longer than kMaxSoundMs.
std::optional<WaveData> parse_riff_wave(std::span<const uint8_t> file);

// PCM as a sound buffer takes it, or MS/IMA ADPCM with 1 or 2 channels of
// 4 bits in non-empty blocks.
bool wave_format_playable(const PcmFormat& format);

// How long the data sounds.
uint32_t wave_duration_ms(const WaveData& wave);

// Whether `bytes` of PCM in `format` (one pcm_format_supported takes) sound
// no longer than kMaxSoundMs.
bool pcm_within_longest_sound(const PcmFormat& format, uint64_t bytes);

// A minimal RIFF file of just the two chunks, for decoders that must not
// see the rest of the original.
std::vector<uint8_t> canonical_riff(const WaveData& wave);

}  // namespace plat::detail
