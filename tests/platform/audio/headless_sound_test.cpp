// Sound buffers and the system player's voice as timelines on the virtual
// clock.

#include <gtest/gtest.h>

#include "plat/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/riff_files.h"

namespace {

using namespace audio_test;
namespace audio = plat::headless::audio;
using audio::SoundCall;

// 16-bit mono at 1000 samples per second: 2 bytes a millisecond.
constexpr plat::PcmFormat kMono16{1, 1, 1000, 2000, 2, 16};

// Every test leaves its faults, clock and records as they are and counts on the reset before the
// next one. Buffer ids run from 1 in order of creation, while id 0 in the list of sounding voices
// is the system player.
class HeadlessSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::reset(); }
  void TearDown() override { plat::headless::reset(); }

  // Walks a copy of the records from the newest back, so it must be asked right after the call
  // under test. With no match it adds a failure that does not stop the test and returns a default
  // record.
  static audio::SoundRecord last(SoundCall call) {
    const auto records = audio::sound_records();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (it->call == call) return *it;
    }
    ADD_FAILURE() << "no such record";
    return {};
  }
};

// 2000 bytes at 2000 bytes per second last 1000 ms, so a play begun at 0 ends at 1000.
TEST_F(HeadlessSoundTest, BufferPlaysToItsEndAndThenFromTheStart) {
  auto device = plat::SoundDevice::create();
  ASSERT_TRUE(device);
  auto buffer = device->create_buffer(kMono16, 2000);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->play());
  EXPECT_EQ(last(SoundCall::Play).duration_ms, 1000u);
  plat::headless::set_time(400);
  // The second play returns true as well; only its record tells that nothing was restarted. The
  // end therefore stays at 1000 and does not move to 1400.
  EXPECT_TRUE(buffer->play());
  EXPECT_FALSE(last(SoundCall::Play).ok) << "no restart while playing";
  // The end is exclusive: 999 is the last millisecond that sounds, and at 1000 the status is
  // already 0.
  plat::headless::set_time(999);
  EXPECT_EQ(buffer->status(), plat::kBufferPlaying);
  plat::headless::set_time(1000);
  EXPECT_EQ(buffer->status(), 0u);
  EXPECT_TRUE(buffer->play());
  EXPECT_TRUE(last(SoundCall::Play).ok);
  EXPECT_EQ(last(SoundCall::Play).duration_ms, 1000u) << "the position went back to 0";
}

TEST_F(HeadlessSoundTest, PositionsAndVolumes) {
  auto device = plat::SoundDevice::create();
  auto buffer = device->create_buffer(kMono16, 2000);
  // Positions count bytes, not milliseconds: byte 1000 lies 500 ms into the sound, which leaves
  // 500 ms to play.
  buffer->set_position(1000);
  buffer->play();
  EXPECT_EQ(last(SoundCall::Play).duration_ms, 500u);
  plat::headless::set_time(100);
  buffer->set_position(0);  // a playing buffer continues from there
  // Set back to byte 0 at time 100, the buffer has its full 1000 ms ahead again and ends at 1100,
  // not at the 500 of the first play.
  plat::headless::set_time(1099);
  EXPECT_EQ(audio::sounding(), std::vector<int>{1});
  plat::headless::set_time(1100);
  EXPECT_TRUE(audio::sounding().empty());
  // Volumes are clamped at both ends, not refused: -20000 becomes the minimum and 5 becomes 0, the
  // loudest there is.
  buffer->set_volume_cb(-20000);
  EXPECT_EQ(audio::buffer_volume(1), plat::kMinCentibels);
  buffer->set_volume_cb(5);
  EXPECT_EQ(audio::buffer_volume(1), 0);
}

TEST_F(HeadlessSoundTest, LocksAndLostBuffers) {
  auto device = plat::SoundDevice::create();
  auto buffer = device->create_buffer(kMono16, 8);
  // Offset 4 plus 5 bytes reaches 9 in a buffer of 8. Such a lock gives an empty region, not a
  // shortened one.
  EXPECT_TRUE(buffer->lock(4, 5).empty()) << "past the end";
  // The region is the buffer's own range from byte 2 up to but not including byte 6, so the four
  // sevens land there and the zeros around them stay.
  auto region = buffer->lock(2, 4);
  ASSERT_EQ(region.size(), 4u);
  std::fill(region.begin(), region.end(), 7);
  buffer->unlock();
  EXPECT_EQ(audio::buffer_bytes(1), (std::vector<uint8_t>{0, 0, 7, 7, 7, 7, 0, 0}));
  // A lost buffer refuses play and lock until it is restored. Its bytes are then zeros, so whoever
  // restores it has to fill it again.
  audio::lose_buffer(1);
  EXPECT_EQ(buffer->status(), plat::kBufferLost);
  EXPECT_FALSE(buffer->play());
  EXPECT_TRUE(buffer->lock(0, 8).empty());
  EXPECT_TRUE(buffer->restore());
  EXPECT_EQ(audio::buffer_bytes(1), std::vector<uint8_t>(8, 0)) << "a restored buffer comes back empty";
  // The buffer is restored by now, so this empty region comes from the fault and not from the
  // loss.
  audio::sound_faults().lock_fails = true;
  EXPECT_TRUE(buffer->lock(0, 8).empty());
}

TEST_F(HeadlessSoundTest, CreationFaultsAndRefusedFormats) {
  auto device = plat::SoundDevice::create();
  EXPECT_FALSE(device->create_buffer(plat::PcmFormat{1, 0, 1000, 0, 0, 16}, 100));
  EXPECT_FALSE(device->create_buffer(plat::PcmFormat{1, 1, 1000, 3000, 3, 24}, 100));
  // The size must be a whole number of blocks: with 2 bytes a block, 3 is refused and 4 is taken.
  EXPECT_FALSE(device->create_buffer(kMono16, 3));
  EXPECT_TRUE(device->create_buffer(kMono16, 4));
  // Dividing first counts whole seconds, so this is the exact limit only while the longest sound
  // is a whole number of seconds. Two bytes more are one 16-bit sample too many.
  const uint32_t longest = plat::kMaxSoundMs / 1000 * kMono16.bytes_per_sec;
  EXPECT_TRUE(device->create_buffer(kMono16, longest));
  EXPECT_FALSE(device->create_buffer(kMono16, longest + 2)) << "longer than the longest sound";
  // The fault is asked with each format, so one setting can fail 16-bit buffers and still let the
  // 8-bit one through.
  audio::sound_faults().buffer_fails = [](const plat::PcmFormat& f) { return f.bits == 16; };
  EXPECT_FALSE(device->create_buffer(kMono16, 100));
  EXPECT_TRUE(device->create_buffer(plat::PcmFormat{1, 1, 1000, 1000, 1, 8}, 100));
  EXPECT_FALSE(device->set_cooperative_normal(nullptr));
  audio::sound_faults().create_fails = true;
  EXPECT_FALSE(plat::SoundDevice::create());
  // The records are read after the failed creation, because a refused call is recorded too, with
  // ok false.
  const auto records = audio::sound_records();
  EXPECT_EQ(records.back().call, SoundCall::CreateDevice);
  EXPECT_FALSE(records.back().ok);
}

TEST_F(HeadlessSoundTest, SystemPlayerDropsANewSoundWhileOneSoundsWithNoStop) {
  const Bytes wav = canonical_wav(Format{1, 1, 1000, 16}, Bytes(1000, 0));  // 500 ms
  const uint32_t flags = plat::SndMemory | plat::SndAsync | plat::SndNoDefault | plat::SndNoWait;
  EXPECT_TRUE(plat::play_sound_memory(wav, flags | plat::SndNoStop));
  // The first sound ends at 500, so at 499 it still holds the voice. With NoStop the new sound is
  // dropped, which shows both in the return value and in the record.
  plat::headless::set_time(499);
  EXPECT_FALSE(plat::play_sound_memory(wav, flags | plat::SndNoStop));
  EXPECT_FALSE(last(SoundCall::PlaySound).ok);
  EXPECT_TRUE(plat::play_sound_memory(wav, flags)) << "without NoStop the voice is cut";
  // The sound that cut in at 499 lasts 500 ms and ends at 999. At 998 it still sounds; at 999 the
  // voice is free and even a NoStop sound is taken.
  plat::headless::set_time(998);
  EXPECT_EQ(audio::sounding(), std::vector<int>{0});
  plat::headless::set_time(999);
  EXPECT_TRUE(plat::play_sound_memory(wav, flags | plat::SndNoStop));
  EXPECT_FALSE(plat::play_sound_memory(wav, plat::SndAsync)) << "only from memory";
  EXPECT_FALSE(plat::play_sound_memory(Bytes(44, 0), flags)) << "not RIFF";
}

TEST_F(HeadlessSoundTest, SystemPlayerUsesTheWaveOutLine) {
  auto mixer = plat::MixerDevice::open(0, nullptr);
  // 32768 of 65535 is a gain of 0.500008, hence the comparison with a tolerance.
  const uint32_t half[2] = {32768, 32768};
  mixer->set(mixer->volume_control(mixer->line(plat::LineKind::WaveOut)->line_id)->control_id, half);
  // The last argument is the size the data chunk claims, far beyond the 100 bytes that follow.
  // Those 100 bytes at 2000 per second make the 50 ms.
  const Bytes wav = canonical_wav(Format{1, 1, 1000, 16}, Bytes(100, 0), 0xFFFFFFF0);
  EXPECT_TRUE(plat::play_sound_memory(wav, plat::SndMemory));
  const auto record = last(SoundCall::PlaySound);
  EXPECT_NEAR(record.gain, 0.5f, 0.001f);
  EXPECT_EQ(record.data_bytes, 100u) << "a data chunk longer than the file plays what is there";
  EXPECT_EQ(record.duration_ms, 50u);
}

}  // namespace
