// Sound effects: the two playback modes, the buffer volume, and the file
// checks that decide between a buffer and the system player.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/engine/audio/audio_test_util.h"

namespace {

using namespace audio_test;
namespace audio = plat::headless::audio;
using audio::SoundCall;

// Real effect ids used as plain keys; each stands for the test file named after it, not for its
// usual sound.
constexpr int kA = SoundId::Launch, kB = SoundId::NewCubes, kLiar = SoundId::Explosion,
              kOver = SoundId::ColourCleared, kDeep = SoundId::Click, kZero = SoundId::Interface1;

// The names serve twice: as the file name under wav/ and as the label in the outcome strings.
const std::map<int, std::string> kNames = {{kA, "a"},       {kB, "b"},       {kLiar, "liar"},
                                           {kOver, "over"}, {kDeep, "deep"}, {kZero, "zero"}};

Bytes filled(size_t n, uint8_t value) { return Bytes(n, value); }

// Lays out six WAV files, good and bad, and a window, then plays them under virtual time, so that
// which effects overlap depends on the given times and not on the machine.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::reset();
    // a: 16-bit mono at 8000 Hz, 500 ms; b: 8-bit mono at 1000 Hz, 300 ms.
    write_file(dir_.path() / "wav/a.wav", wav(1, 8000, 16, filled(8000, 0x11)));
    write_file(dir_.path() / "wav/b.wav", wav(1, 1000, 8, filled(300, 0x22)));
    // 100 bytes whose header claims almost 4 GB of samples.
    write_file(dir_.path() / "wav/liar.wav", wav(1, 1000, 16, filled(56, 0x33), 0xFFFFFFF0));
    // One byte more announced than the file holds.
    write_file(dir_.path() / "wav/over.wav", wav(1, 1000, 16, filled(20, 0x44), 21));
    // A 24-bit file and one with no channels and no bits: both load as files, yet neither mode
    // plays them.
    write_file(dir_.path() / "wav/deep.wav", wav(1, 1000, 24, filled(300, 0x55)));
    write_file(dir_.path() / "wav/zero.wav", wav(0, 1000, 0, filled(30, 0x66)));
    plat::WindowDesc desc;
    // DirectSound mode needs a window to cooperate with, so one is made that leaves its messages
    // to the default handling.
    window_ = plat::create_window(desc, [](plat::Window& w, const plat::Message& m) {
      return plat::default_handle(w, m);
    }, nullptr);
  }
  void TearDown() override { plat::headless::reset(); }

  static void load_all(OSound& sound) {
    // All six must load, the broken ones too: Load does not judge the header, which matters when a
    // buffer is made or the effect is played. The backslash paths must reach files written with
    // forward slashes.
    for (const auto& [id, name] : kNames) ASSERT_TRUE(sound.Load(id, "wav\\" + name + ".wav")) << name;
  }

  // What one Play did, as "<time> <name> <how> <voices sounding after it>".
  static std::string play(OSound& sound, uint32_t at, int id) {
    // Times are absolute, so the plays of one scenario must be given in rising order.
    plat::headless::set_time(at);
    const size_t before = audio::sound_records().size();
    sound.Play(id, false);
    const auto records = audio::sound_records();
    std::string how = "none";
    // Looks at the calls made by this Play alone and keeps the last. "buf=" is a buffer that was
    // already sounding and goes on, "sys-" a request the system player turned down, "none" no call
    // at all.
    for (size_t i = before; i < records.size(); ++i) {
      if (records[i].call == SoundCall::Play) how = records[i].ok ? "buf+" : "buf=";
      if (records[i].call == SoundCall::PlaySound) how = records[i].ok ? "sys+" : "sys-";
    }
    const auto name = kNames.find(id);
    return std::to_string(at) + " " + (name != kNames.end() ? name->second : "?") + " " + how + " " +
           std::to_string(audio::sounding().size());
  }

  WorkDir dir_;
  std::unique_ptr<plat::Window> window_;
};

// One scenario: faults switched on before the player exists, then plays and their outcomes,
// matched by position.
struct Scripted {
  const char* what;
  SoundMode mode;
  std::function<void()> faults;
  std::vector<std::pair<uint32_t, int>> plays;  // (time, id)
  std::vector<std::string> outcome;
};

TEST_F(SoundTest, ScriptedPlays) {
  // The times sit on the edges of the effects' lengths. In the first row a lasts 500 ms, so b is
  // dropped at 499 and starts at 500; b then lasts until 800, so a is dropped at 700. In the third
  // row liar's 56 real bytes at 2000 bytes a second last 28 ms, so over is dropped at 20 and
  // starts at 28.
  const Scripted table[] = {
      {"PlaySound mode never cuts a playing effect: the new one is dropped",
       SoundMode::PlaySound,
       {},
       {{0, kA}, {100, kB}, {499, kB}, {500, kB}, {700, kA}},
       {"0 a sys+ 1", "100 b sys- 1", "499 b sys- 1", "500 b sys+ 1", "700 a sys- 1"}},
      {"DirectSound mode overlaps different effects, lets a playing one go on, plays it again after its end",
       SoundMode::DirectSound,
       {},
       {{0, kA}, {100, kB}, {200, kA}, {400, kB}, {500, kA}},
       {"0 a buf+ 1", "100 b buf+ 2", "200 a buf= 2", "400 b buf+ 2", "500 a buf+ 2"}},
      {"a header announcing more data than the file holds gets no buffer and falls back",
       SoundMode::DirectSound,
       {},
       {{0, kLiar}, {10, kA}, {20, kOver}, {28, kOver}},
       {"0 liar sys+ 1", "10 a buf+ 2", "20 over sys- 2", "28 over sys+ 2"}},
      {"formats nothing can play stay silent in either mode",
       SoundMode::DirectSound,
       {},
       {{0, kDeep}, {1, kZero}},
       {"0 deep sys- 0", "1 zero sys- 0"}},
      {"a buffer the device refuses plays through the system player",
       SoundMode::DirectSound,
       [] { audio::sound_faults().buffer_fails = [](const plat::PcmFormat& f) { return f.bits == 8; }; },
       {{0, kB}, {100, kA}},
       {"0 b sys+ 1", "100 a buf+ 2"}},
      {"a buffer that cannot be locked is not kept",
       SoundMode::DirectSound,
       [] { audio::sound_faults().lock_fails = true; },
       {{0, kA}},
       {"0 a sys+ 1"}},
      {"without DirectSound the player stays in PlaySound mode",
       SoundMode::DirectSound,
       [] { audio::sound_faults().create_fails = true; },
       {{0, kA}, {100, kB}},
       {"0 a sys+ 1", "100 b sys- 1"}},
  };
  for (const Scripted& row : table) {
    SCOPED_TRACE(row.what);
    // Clears the faults and the clock of the row before.
    plat::headless::reset();
    if (row.faults) row.faults();
    std::vector<std::string> outcome;
    {
      OSound sound;
      // Loaded before the mode is set, so the switch itself must make the buffers for sounds
      // already there. The result of SetMode is not checked, since one row makes it fail.
      load_all(sound);
      sound.SetMode(window_.get(), row.mode);
      for (const auto& [at, id] : row.plays) outcome.push_back(play(sound, at, id));
    }
    EXPECT_EQ(outcome, row.outcome);
  }
}

TEST_F(SoundTest, VolumeMapping) {
  const std::pair<int, int> table[] = {{0, -3000},     {1, -2999}, {0x8000, -1499},
                                       {65534, 0},     {65535, 0}, {16384, -2249}};
  // The figures fit -3000 + volume * 3000 / 65535, cut toward zero: volume 1 gives -2999.95 and so
  // -2999, 0x8000 gives -1499.98 and so -1499, and 65534 already gives 0.
  for (const auto& [volume, centibels] : table) EXPECT_EQ(OSoundData::Centibels(volume), centibels) << volume;
}

TEST_F(SoundTest, DirectSoundVolumeGoesToEveryBufferAndZeroStillSounds) {
  OSound sound;
  load_all(sound);
  ASSERT_TRUE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  const auto buffers = audio::live_buffers();
  // Four of the six sounds have none: two announce more data than they hold and two have formats
  // that cannot be played.
  ASSERT_EQ(buffers.size(), 2u) << "a and b";
  sound.SetVolume(0);
  for (int id : buffers) EXPECT_EQ(audio::buffer_volume(id), -3000);
  EXPECT_EQ(audio::line_value(plat::LineKind::WaveOut), 65535u) << "the line is left alone";
  // Volume 0 is a low level rather than silence, so the effect still takes a voice.
  sound.Play(kA, false);
  EXPECT_EQ(audio::sounding().size(), 1u);
  sound.SetVolume(0x8000);
  sound.Play(kB, false);
  EXPECT_EQ(audio::buffer_volume(buffers[1]), -1499);
}

TEST_F(SoundTest, PlaySoundVolumeIsTheLineAndIsPutBackAtTheEnd) {
  // Fixes the line's state before the player is built, because the player reads its start volume
  // from it.
  audio::set_line(plat::LineKind::WaveOut, {true, false, 0, 65535});
  {
    OSound sound;
    EXPECT_EQ(sound.m_StartVolume, 65535);
    EXPECT_EQ(sound.m_Volume, 0x8000);
    sound.SetVolume(1000);
    EXPECT_EQ(audio::line_value(plat::LineKind::WaveOut), 1000u);
    sound.SetVolume(70000);
    EXPECT_EQ(audio::line_value(plat::LineKind::WaveOut), 1000u) << "outside the control's range";
    // The player keeps the number it was given even though the line refused it and stayed at 1000.
    EXPECT_EQ(sound.m_Volume, 70000);
  }
  EXPECT_EQ(audio::line_value(plat::LineKind::WaveOut), 65535u);
}

TEST_F(SoundTest, PlaysAreSilentWhenDisabledUnknownOrUnloaded) {
  OSound sound;
  load_all(sound);
  sound.m_Enabled = false;
  EXPECT_EQ(play(sound, 0, kA), "0 a none 0");
  sound.m_Enabled = true;
  EXPECT_EQ(play(sound, 0, 12345), "0 ? none 0");
  sound.Unload(kA);
  EXPECT_EQ(play(sound, 0, kA), "0 a none 0");
  // Unloading one id leaves the others playable; the mode was never set, so this goes to the
  // system player.
  EXPECT_EQ(play(sound, 0, kB), "0 b sys+ 1");
  sound.Unload(SoundId::All);
  EXPECT_TRUE(sound.m_Sounds.empty());
  // By 1000 ms the 300 ms effect from the play above has ended, so the voice count is 0 as well.
  EXPECT_EQ(play(sound, 1000, kB), "1000 b none 0");
}

TEST_F(SoundTest, LoadReplacesAndAFailedLoadLeavesTheIdEmpty) {
  OSound sound;
  ASSERT_TRUE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  ASSERT_TRUE(sound.Load(kA, "WAV/A.WAV")) << "names are found without regard to case";
  ASSERT_TRUE(sound.m_Sounds.at(kA).m_SoundData) << "loaded in DirectSound mode: a buffer at once";
  // The whole file is kept in memory: the 44-byte header and 8000 bytes of samples.
  EXPECT_EQ(sound.m_Sounds.at(kA).m_Bytes.size(), 44u + 8000u);
  ASSERT_TRUE(sound.Load(kA, "wav/b.wav"));
  EXPECT_EQ(sound.m_Sounds.at(kA).m_FileName, "wav/b.wav");
  EXPECT_EQ(audio::live_buffers().size(), 1u) << "the old buffer went with the old sound";
  // The old sound is dropped even though nothing replaces it, and its buffer goes too.
  EXPECT_FALSE(sound.Load(kA, "wav/missing.wav"));
  EXPECT_FALSE(sound.m_Sounds.contains(kA));
  EXPECT_TRUE(audio::live_buffers().empty());
}

TEST_F(SoundTest, SetModePaths) {
  OSound sound;
  load_all(sound);
  EXPECT_TRUE(sound.SetMode(window_.get(), SoundMode::PlaySound)) << "same mode";
  // Version 4.9 is refused and 4.10 accepted further down, so the parts are compared as numbers,
  // not as a decimal fraction.
  plat::headless::faults().os = {4, 9};
  EXPECT_FALSE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  EXPECT_EQ(sound.m_Mode, SoundMode::PlaySound);
  audio::sound_faults().cooperative_fails = true;
  plat::headless::faults().os = {4, 10};
  EXPECT_FALSE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  // The device was created before cooperation failed, and must be let go again.
  EXPECT_FALSE(sound.m_DirectSound);
  EXPECT_FALSE(sound.SetMode(nullptr, SoundMode::DirectSound)) << "no window, no cooperation";
  audio::sound_faults().cooperative_fails = false;
  ASSERT_TRUE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  EXPECT_EQ(sound.m_Mode, SoundMode::DirectSound);
  EXPECT_TRUE(sound.m_Sounds.at(kA).m_SoundData);
  EXPECT_FALSE(sound.m_Sounds.at(kLiar).m_SoundData) << "kept in its entry even when null";
  // Going back frees the device and its buffers but keeps the loaded sounds, as the play below
  // shows.
  EXPECT_TRUE(sound.SetMode(window_.get(), SoundMode::PlaySound));
  EXPECT_FALSE(sound.m_DirectSound);
  EXPECT_TRUE(audio::live_buffers().empty());
  EXPECT_EQ(play(sound, 0, kA), "0 a sys+ 1");
}

TEST_F(SoundTest, ALostBufferIsRestoredAndFilledAgain) {
  OSound sound;
  ASSERT_TRUE(sound.SetMode(window_.get(), SoundMode::DirectSound));
  ASSERT_TRUE(sound.Load(kB, "wav/b.wav"));
  const int id = audio::live_buffers().at(0);
  EXPECT_EQ(audio::buffer_bytes(id), filled(300, 0x22));
  // Losing the buffer makes its contents worthless, so Play has to restore it and copy the samples
  // in again before it starts. The same id is read afterwards: the buffer is reused, not replaced.
  audio::lose_buffer(id);
  EXPECT_EQ(play(sound, 0, kB), "0 b buf+ 1");
  EXPECT_EQ(audio::buffer_bytes(id), filled(300, 0x22));
}

TEST_F(SoundTest, MapFileComparesTheLengthIn64Bits) {
  struct Case {
    const char* name;
    size_t samples;
    int64_t declared;
    bool maps;
  } cases[] = {
      {"huge.wav", 56, 0xFFFFFFF0, false}, {"exact.wav", 56, 56, true}, {"one_more.wav", 56, 57, false},
      {"empty.wav", 0, 0, true},
  };
  for (const Case& c : cases) {
    write_file(dir_.path() / c.name, wav(1, 1000, 16, filled(c.samples, 1), c.declared));
    OSoundData data(nullptr);
    // The header's 44 bytes and the declared length must fit the file. For huge.wav the sum is
    // 4294967324, which in 32 bits would wrap to 28 and seem to fit into 100 bytes; one_more.wav
    // needs 101 of 100.
    EXPECT_EQ(data.MapFile(c.name), c.maps) << c.name;
    EXPECT_EQ(data.DataLength(), c.maps ? static_cast<uint32_t>(c.declared) : 0u) << c.name;
  }
  // One byte too short to hold the header.
  write_file(dir_.path() / "short.wav", Bytes(43, 0));
  OSoundData data(nullptr);
  EXPECT_FALSE(data.MapFile("short.wav"));
  EXPECT_FALSE(data.MapFile("nothing.wav"));
}

// A sound file past the cap is refused before it is read or mapped, as a
// missing one is: no sound, no buffer. One at the cap is a sound with its
// buffer. (The files are a head whose data reaches their end, and a hole.)
TEST_F(SoundTest, AFilePastTheCapIsRefusedLikeAMissingOne) {
  for (const uint64_t size : {kMaxSoundFileBytes, kMaxSoundFileBytes + 2}) {
    SCOPED_TRACE(size);
    const bool within = size <= kMaxSoundFileBytes;
    // The header announces exactly what the resized file will hold, so the size is the sole reason
    // for a refusal. The step of 2 keeps 16-bit samples whole.
    write_file(dir_.path() / "capped.wav", wav(1, 22050, 16, {}, static_cast<int64_t>(size - 44)));
    std::filesystem::resize_file(dir_.path() / "capped.wav", size);
    OSound sound;
    ASSERT_TRUE(sound.SetMode(window_.get(), SoundMode::DirectSound));
    EXPECT_EQ(sound.Load(kA, "capped.wav"), within);
    EXPECT_EQ(sound.m_Sounds.contains(kA), within);
    EXPECT_EQ(audio::live_buffers().size(), within ? 1u : 0u);
    // MapFile keeps to the cap by itself, not just through Load.
    OSoundData data(nullptr);
    EXPECT_EQ(data.MapFile("capped.wav"), within);
  }
}

TEST_F(SoundTest, ReadPadsAShortReadWithSilence) {
  write_file(dir_.path() / "u8.wav", wav(1, 1000, 8, {1, 2, 3}));
  write_file(dir_.path() / "s16.wav", wav(1, 1000, 16, {1, 2, 3, 4}));
  OSoundData data(nullptr);
  ASSERT_TRUE(data.MapFile("u8.wav"));
  // Filled with a value found in neither the samples nor the silence, so a byte left unwritten
  // would show.
  Bytes out(8, 0xEE);
  EXPECT_EQ(data.Read(out), 3u);
  // Silence is 0x80 in unsigned 8-bit samples and 0 in 16-bit ones. The count returned covers the
  // bytes from the file, not the padding.
  EXPECT_EQ(out, (Bytes{1, 2, 3, 0x80, 0x80, 0x80, 0x80, 0x80}));
  EXPECT_EQ(data.Read(out), 0u) << "at the end";
  data.Rewind();
  Bytes two(2);
  EXPECT_EQ(data.Read(two), 2u);
  // Reading goes on where the last call stopped: one byte is left, and the second is padded.
  EXPECT_EQ(data.Read(two), 1u);
  EXPECT_EQ(two, (Bytes{3, 0x80}));

  // Mapping another file replaces the first and starts at its beginning, with no Unmap between.
  ASSERT_TRUE(data.MapFile("s16.wav"));
  Bytes wide(6, 0xEE);
  EXPECT_EQ(data.Read(wide), 4u);
  EXPECT_EQ(wide, (Bytes{1, 2, 3, 4, 0, 0}));
  data.Unmap();
  EXPECT_EQ(data.Read(wide), 0u);
  EXPECT_EQ(data.DataLength(), 0u);
}

TEST_F(SoundTest, FillReportsAFailedLock) {
  auto device = plat::SoundDevice::create();
  OSoundData data(device.get());
  ASSERT_TRUE(data.CreateBuffer("wav/a.wav"));
  audio::sound_faults().lock_fails = true;
  EXPECT_FALSE(data.Fill());
  audio::sound_faults().lock_fails = false;
  // A failed lock does no lasting harm: the same buffer can be filled once locking works.
  EXPECT_TRUE(data.Fill());
  OSound sound;
  audio::sound_faults().lock_fails = true;
  // A buffer that could not be filled is not handed out, so the caller gets nothing and can fall
  // back.
  EXPECT_FALSE(sound.CreateSoundData("wav/a.wav", device.get()));
}

}  // namespace
