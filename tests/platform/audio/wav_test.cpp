// RIFF parsing for the system player and the buffer format check.

#include <gtest/gtest.h>

#include "plat/audio.h"
#include "platform/common/wav.h"
#include "tests/support/riff_files.h"

namespace {

using namespace audio_test;

// Two channels of 2 bytes make a block of 4, and 22050 blocks a second make 88200 bytes.
TEST(PcmFormat, ReadsTheLittleEndianBlock) {
  const Bytes block = fmt_body(Format{1, 2, 22050, 16});
  const plat::PcmFormat f = plat::read_pcm_format(block);
  EXPECT_EQ(f.tag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.rate, 22050u);
  EXPECT_EQ(f.bytes_per_sec, 88200u);
  EXPECT_EQ(f.block_align, 4);
  EXPECT_EQ(f.bits, 16);
  // One byte short of the 16 the block needs. The 0xFF filling would show up in the tag if any of
  // it were read.
  EXPECT_EQ(plat::read_pcm_format(Bytes(15, 0xFF)).tag, 0) << "a short block reads as zeros";
}

// Taken are tag 1, one or two channels, 8 or 16 bits and rates from 100 to 200000, both included.
// The block must be channels times bits / 8: two channels of 16 bits need 4, so a block of 2 is
// refused.
TEST(PcmFormat, BufferFormatCheck) {
  struct Case {
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t block_align, bits;
    bool supported;
  } cases[] = {
      {1, 1, 22050, 2, 16, true},  {1, 2, 44100, 4, 16, true},  {1, 1, 8000, 1, 8, true},
      {1, 2, 100, 2, 8, true},     {1, 2, 200000, 4, 16, true}, {2, 1, 22050, 2, 16, false},
      {1, 0, 22050, 0, 16, false}, {1, 3, 22050, 6, 16, false}, {1, 1, 22050, 3, 24, false},
      {1, 1, 22050, 0, 0, false},  {1, 1, 0, 2, 16, false},     {1, 1, 99, 2, 16, false},
      {1, 1, 200001, 2, 16, false}, {1, 2, 22050, 2, 16, false}, {1, 1, 22050, 0, 16, false},
  };
  for (const Case& c : cases) {
    // The bytes per second are worked out from the rate and the block, so they always agree with
    // these and a refusal comes from the listed fields.
    const plat::PcmFormat f{c.tag, c.channels, c.rate, c.rate * c.block_align, c.block_align, c.bits};
    EXPECT_EQ(plat::pcm_format_supported(f), c.supported)
        << c.tag << " " << c.channels << " " << c.rate << " " << c.block_align << " " << c.bits;
  }
}

// The parser has to skip chunks it does not know and find the format even behind the data. The
// LIST chunk has 3 bytes; without counting its pad byte, the search would go on one byte too early
// and miss the data chunk.
TEST(RiffWave, ChunksInAnyOrderWithPaddingAndStrangers) {
  const Format f{1, 1, 1000, 8};
  Bytes chunks;
  chunk(chunks, "LIST", Bytes(3, 'x'));  // odd size: one pad byte follows
  chunk(chunks, "data", ramp(10));
  chunk(chunks, "fact", Bytes(4, 0));
  chunk(chunks, "fmt ", fmt_body(f));
  const Bytes file = riff(chunks);  // the parse points into it
  const auto wave = plat::detail::parse_riff_wave(file);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format.bits, 8);
  ASSERT_EQ(wave->data.size(), 10u);
  EXPECT_EQ(wave->data[0], 1);
  EXPECT_EQ(wave->data[9], 10);
  // 10 bytes at 1000 bytes per second are 10 ms.
  EXPECT_EQ(plat::detail::wave_duration_ms(*wave), 10u);
}

TEST(RiffWave, DataLongerThanTheFileIsCutToIt) {
  const Format f{1, 1, 1000, 16};
  // The chunk claims 0xFFFFFFF0 bytes and 57 are there. With 2 bytes a block, 28 whole blocks or
  // 56 bytes remain, and the odd byte is dropped.
  const Bytes file = canonical_wav(f, ramp(57), 0xFFFFFFF0);
  const auto wave = plat::detail::parse_riff_wave(file);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->data.size(), 56u) << "what the file holds, in whole blocks";
  // The rebuilt file must parse to the same 56 bytes, now with a size that is true. It is kept in
  // a variable because the second parse points into it.
  const Bytes rebuilt = plat::detail::canonical_riff(*wave);
  const auto again = plat::detail::parse_riff_wave(rebuilt);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->data.size(), 56u);
  EXPECT_TRUE(std::equal(again->data.begin(), again->data.end(), wave->data.begin()));
}

TEST(RiffWave, RefusesWhatItCannotPlay) {
  const Format pcm{1, 1, 1000, 16};
  Bytes no_data;
  chunk(no_data, "fmt ", fmt_body(pcm));
  Bytes no_fmt;
  chunk(no_fmt, "data", ramp(8));
  // 14 bytes are fewer than the 16 of a format block.
  Bytes short_fmt;
  chunk(short_fmt, "fmt ", Bytes(14, 1));
  chunk(short_fmt, "data", ramp(8));
  Bytes fmt_cut;  // the fmt chunk runs past the end of the file
  tag(fmt_cut, "data");
  put32(fmt_cut, 0);
  tag(fmt_cut, "fmt ");
  // The header promises 16 bytes and only 8 follow. A format chunk that is cut off is refused,
  // whereas a data chunk is shortened to what is there.
  put32(fmt_cut, 16);
  append(fmt_cut, Bytes(8, 1));
  Bytes bad_block;
  // A block of 3 bytes does not fit 16-bit mono, which needs 2.
  chunk(bad_block, "fmt ", fmt_body(pcm, 3, 3000));
  chunk(bad_block, "data", ramp(8));
  Bytes not_wave = riff(no_data);
  not_wave[8] = 'X';

  const Bytes cases[] = {Bytes{},         Bytes{'R', 'I', 'F', 'F'}, not_wave,    riff(no_data),
                         riff(no_fmt),    riff(short_fmt),           riff(fmt_cut), riff(bad_block)};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(plat::detail::parse_riff_wave(cases[i])) << "case " << i;
  }
}

// A sound longer than the longest is refused, counted from its samples
// (an ADPCM format block's claim of bytes a second is not believed): at
// 16-bit 1000 Hz, at the lowest rate of 8 bits, and as 4-bit ADPCM.
TEST(RiffWave, SoundsLongerThanTheLongestAreRefused) {
  const uint32_t seconds = plat::kMaxSoundMs / 1000;
  // The claimed 1000000000 bytes a second would make any file look like an instant. The limit
  // holds only because the samples are counted: 431 blocks of 256 bytes are 220672 samples, or
  // 10.008 s at 22050 Hz.
  const auto adpcm = [](size_t bytes) {
    Bytes chunks;
    chunk(chunks, "fmt ", fmt_body(Format{2, 1, 22050, 4}, 256, 1000000000));
    chunk(chunks, "data", Bytes(bytes, 0));
    return riff(chunks);
  };
  struct Case {
    const char* name;
    Bytes file;
    bool taken;
  };
  // The cases come in pairs on either side of the limit, one sample apart for PCM: 2 bytes at 16
  // bits, 1 byte at 8 bits. At 100 Hz that single byte is 10 ms.
  const Case cases[] = {
      {"16-bit at the longest", canonical_wav(Format{1, 1, 1000, 16}, Bytes(2000 * seconds, 0)), true},
      {"16-bit a sample longer", canonical_wav(Format{1, 1, 1000, 16}, Bytes(2000 * seconds + 2, 0)), false},
      {"8-bit at 100 Hz at the longest", canonical_wav(Format{1, 1, 100, 8}, Bytes(100 * seconds, 0)), true},
      {"8-bit at 100 Hz a sample longer", canonical_wav(Format{1, 1, 100, 8}, Bytes(100 * seconds + 1, 0)), false},
      // Two samples a byte: 430 blocks are 9.98 s at 22050 Hz, 431 more.
      {"ADPCM within", adpcm(430 * 256), true},
      {"ADPCM a block longer", adpcm(431 * 256), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::detail::parse_riff_wave(c.file).has_value(), c.taken) << c.name;
  }
}

TEST(RiffWave, AdpcmIsUnderstood) {
  Format f{2, 1, 22050, 4};
  Bytes chunks;
  chunk(chunks, "fmt ", fmt_body(f, 256, 11155));
  chunk(chunks, "data", Bytes(512, 0));
  const Bytes file = riff(chunks);
  const auto wave = plat::detail::parse_riff_wave(file);
  ASSERT_TRUE(wave);
  // The 512 bytes are two blocks. By the claimed rate they last 45.9 ms and by their 1024 samples
  // 46.4 ms, so both ways come to 46 when rounded.
  EXPECT_EQ(plat::detail::wave_duration_ms(*wave), 46u);  // 512 bytes at 11155 per second
}

}  // namespace
