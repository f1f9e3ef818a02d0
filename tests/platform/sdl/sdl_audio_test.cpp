// The SDL audio backend making real sound: SDL's disk driver writes the
// mix to a file, which must hold what was played. Runs in one process (the
// output is opened once and never closed), under xvfb-run like the other
// SDL smoke test.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "plat/audio.h"
#include "platform/sdl/sdl_probe.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Both paths are set once for the suite. The output file keeps growing from test to test, so each
// test notes its size first and judges only what comes after.
fs::path g_dir;
fs::path g_output;

// Low byte first, as WAV files need it. put32 builds on this with the low half first: 0x12345678
// is stored as 78 56 34 12.
void put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Takes a length so that exactly the tag's characters are written, without the terminating null.
void append(Bytes& out, const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(text[i]));
}

// A 440 Hz tone, 16-bit mono at 22050 Hz.
Bytes tone(int ms) {
  Bytes samples;
  // Integer division drops a partial frame: 250 ms gives 5512 frames, or 11024 bytes. The product
  // must fit an int, which limits ms to about 97,000.
  const int frames = 22050 * ms / 1000;
  for (int i = 0; i < frames; ++i) {
    const double v = 12000.0 * std::sin(2.0 * M_PI * 440.0 * i / 22050.0);
    // The step through int16_t keeps the two's complement bits of negative samples: -1 is stored
    // as FF FF.
    put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  return samples;
}

Bytes wav_file(const Bytes& samples) {
  Bytes out;
  append(out, "RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make the 36.
  put32(out, static_cast<uint32_t>(36 + samples.size()));
  append(out, "WAVEfmt ", 8);
  // The 16 bytes of the format chunk follow: PCM, one channel, 22050 frames a second, 22050 * 2 =
  // 44100 bytes a second, 2 bytes a frame, 16 bits a sample.
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, 22050);
  put32(out, 44100);
  put16(out, 2);
  put16(out, 16);
  append(out, "data", 4);
  put32(out, static_cast<uint32_t>(samples.size()));
  for (uint8_t b : samples) out.push_back(b);
  return out;
}

// A standard MIDI file of four quarter notes at 120 beats a minute: two
// seconds of piano.
Bytes short_midi() {
  Bytes track;
  for (uint8_t note : std::initializer_list<uint8_t>{60, 64, 67, 72}) {
    // Two events, each led by its delay in ticks: note on at once with velocity 0x64, then note
    // off 0x60 = 96 ticks later. No tempo is set, so the MIDI default makes 96 ticks half a
    // second.
    const uint8_t on[] = {0x00, 0x90, note, 0x64, 0x60, 0x80, note, 0x00};
    for (uint8_t b : on) track.push_back(b);
  }
  const uint8_t end[] = {0x00, 0xFF, 0x2F, 0x00};
  for (uint8_t b : end) track.push_back(b);
  Bytes out;
  append(out, "MThd", 4);
  // Big-endian: length 6, format 0, one track, 96 ticks a quarter note.
  const uint8_t header[] = {0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
  for (uint8_t b : header) out.push_back(b);
  append(out, "MTrk", 4);
  // The chunk length is known only after the events are built: 4 * 8 bytes of notes and 4 of end
  // marker give 36, stored high byte first.
  const uint32_t n = static_cast<uint32_t>(track.size());
  const uint8_t length[] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                            static_cast<uint8_t>(n)};
  for (uint8_t b : length) out.push_back(b);
  for (uint8_t b : track) out.push_back(b);
  return out;
}

// The limit is a ceiling, not a fixed delay: the predicate is polled every 5 ms and the first
// success returns at once. It may run many times, so it must bear repetition.
bool eventually(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

uintmax_t output_size() {
  std::error_code ignored;
  const uintmax_t size = fs::file_size(g_output, ignored);
  // A file that can't be measured, such as one not yet created, counts as empty. Otherwise the
  // size is rounded down to a multiple of 4 (1027 gives 1024), so that a later read from this
  // offset doesn't start in the middle of a sample.
  return size == static_cast<uintmax_t>(-1) ? 0 : size & ~uintmax_t{3};
}

// The loudest 16-bit sample the output holds from byte `from` on, once the
// driver has written what it mixed by now.
int loudest_since(uintmax_t from) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::ifstream in(g_output, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  int loudest = 0;
  char pair[2];
  while (in.read(pair, 2)) {
    // Each byte goes through uint8_t first: where char is signed, a low byte of 0x80 or more would
    // otherwise overwrite the high byte with ones. The sample is widened before abs, as 32768 does
    // not fit int16_t.
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(pair[0]) | (static_cast<uint8_t>(pair[1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

class SdlAudio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp replaces the X characters in place, so it needs a writable string; afterwards the
    // same string holds the real directory name.
    std::string name = (fs::temp_directory_path() / "vorlix-sdl-audio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    g_dir = name;
    // The driver and its file are chosen through the environment, which must be done before SetUp
    // first opens the audio output.
    g_output = g_dir / "mix.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", g_output.c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(g_dir, ignored);
  }
  void SetUp() override { ASSERT_TRUE(plat::sdl::probe::ensure_audio()) << "the disk driver must open"; }
};

TEST_F(SdlAudio, ABufferPlaysToItsEndAndIsHeard) {
  const uintmax_t start = output_size();
  auto device = plat::SoundDevice::create();
  ASSERT_TRUE(device);
  const Bytes samples = tone(250);
  // The same layout as in wav_file: PCM, mono, 22050 frames and 44100 bytes a second, 2 bytes a
  // frame, 16 bits.
  const plat::PcmFormat format{1, 1, 22050, 44100, 2, 16};
  auto buffer = device->create_buffer(format, static_cast<uint32_t>(samples.size()));
  ASSERT_TRUE(buffer);
  const auto region = buffer->lock(0, static_cast<uint32_t>(samples.size()));
  ASSERT_EQ(region.size(), samples.size());
  std::copy(samples.begin(), samples.end(), region.begin());
  buffer->unlock();
  buffer->set_volume_cb(0);
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(buffer->play());
  EXPECT_EQ(buffer->status(), plat::kBufferPlaying);
  EXPECT_TRUE(buffer->play()) << "no effect while it plays";
  ASSERT_TRUE(eventually([&] { return buffer->status() == 0; }, std::chrono::seconds(5)));
  // The tone lasts 250 ms, so 200 leaves a margin for timing while still catching a buffer that
  // stops early.
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200)) << "played to its end";
  // The tone peaks at 12000; the lower bound leaves room for what conversion and mixing do to it.
  EXPECT_GT(loudest_since(start), 8000);

  // At -100 dB (the floor) the same sound leaves the output silent.
  const uintmax_t quiet_start = output_size();
  // loudest_since has just waited 300 ms for the driver to write, so the end of the loud tone lies
  // before quiet_start and can't spoil the check for silence.
  buffer->set_volume_cb(-10000);
  ASSERT_TRUE(buffer->play()) << "from the start again";
  ASSERT_TRUE(eventually([&] { return buffer->status() == 0; }, std::chrono::seconds(5)));
  EXPECT_EQ(loudest_since(quiet_start), 0);
}

TEST_F(SdlAudio, TheSystemPlayerKeepsItsSoundAndFollowsTheWaveOutLine) {
  const Bytes file = wav_file(tone(300));
  // SndAsync makes the call return while the sound still plays, and SndNoStop makes a second call
  // fail instead of cutting the first one off. The test waits for the voice to end after each
  // accepted play, so the file bytes outlive it.
  const uint32_t flags = plat::SndMemory | plat::SndAsync | plat::SndNoDefault | plat::SndNoWait | plat::SndNoStop;
  uintmax_t start = output_size();
  ASSERT_TRUE(plat::play_sound_memory(file, flags));
  EXPECT_FALSE(plat::play_sound_memory(file, flags)) << "dropped while the first sounds";
  ASSERT_TRUE(eventually([] { return !plat::sdl::probe::system_voice_playing(); }, std::chrono::seconds(5)));
  EXPECT_GT(loudest_since(start), 8000);

  // The line scales this program's voice: at 0 nothing is heard.
  auto mixer = plat::MixerDevice::open(0, nullptr);
  ASSERT_TRUE(mixer);
  const uint32_t control = mixer->volume_control(mixer->line(plat::LineKind::WaveOut)->line_id)->control_id;
  // The two ends of the control's range as used here, one value for each call to set.
  const uint32_t zero[1] = {0}, full[1] = {65535};
  ASSERT_TRUE(mixer->set(control, zero));
  start = output_size();
  ASSERT_TRUE(plat::play_sound_memory(file, flags));
  ASSERT_TRUE(eventually([] { return !plat::sdl::probe::system_voice_playing(); }, std::chrono::seconds(5)));
  EXPECT_EQ(loudest_since(start), 0);
  // Full volume is put back because the tests of this suite share one process and its audio
  // output.
  ASSERT_TRUE(mixer->set(control, full));
}

TEST_F(SdlAudio, AMidiFilePlaysThroughTheSequencerToItsEnd) {
  // The blanks in the directory name make the quotes in the open command necessary.
  const fs::path midi = g_dir / "dir with blanks" / "tune.mid";
  fs::create_directories(midi.parent_path());
  {
    const Bytes bytes = short_midi();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the sequencer opens it.
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  const uintmax_t start = output_size();
  std::string path = midi.string();
  // The command gets the path with Windows separators although the file was made with slashes, so
  // the open works only if the backend maps them back.
  std::replace(path.begin(), path.end(), '/', '\\');
  ASSERT_EQ(plat::mci_send_string("open \"" + path + "\" type sequencer alias Tune", nullptr, 0), 0u);
  char reply[32] = {};
  ASSERT_EQ(plat::mci_send_string("status Tune mode", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "stopped");
  ASSERT_EQ(plat::mci_send_string("play Tune", nullptr, 0), 0u);
  // The mode reads "stopped" both before and after playing. Seeing "playing" in between proves
  // that the later "stopped" means the end of the tune.
  ASSERT_EQ(plat::mci_send_string("status Tune mode wait", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "playing");
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(eventually(
      [&] {
        plat::mci_send_string("status Tune mode", reply, sizeof reply);
        return std::string(reply) == "stopped";
      },
      std::chrono::seconds(15)));
  // The notes span two seconds; 1500 ms allows for timing but not for a tune broken off halfway.
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1500)) << "played to its end";
  EXPECT_GT(loudest_since(start), 500) << "the sound font made sound";
  EXPECT_EQ(plat::mci_send_string("close Tune", nullptr, 0), 0u);
  // The first close gave up the alias, so the name no longer stands for a device.
  EXPECT_EQ(plat::mci_send_string("close Tune", nullptr, 0), plat::kMciInvalidDeviceName);

  fs::create_directories(g_dir / "junk");
  // The name ends in .mid but the content lacks the MThd header, so the open itself must fail, not
  // a later play.
  std::ofstream(g_dir / "junk" / "a.mid") << "RIFF....WAVE not a tune";
  EXPECT_EQ(plat::mci_send_string("open \"" + (g_dir / "junk" / "a.mid").string() + "\" type sequencer alias J",
                                  nullptr, 0),
            plat::kMciInvalidFile);
}

}  // namespace
