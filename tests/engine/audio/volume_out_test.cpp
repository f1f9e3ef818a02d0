// Mixer line volumes: the unavailable paths, the range check, and which
// instance hears the change notices.

#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/volume_out.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"

namespace {

namespace audio = plat::headless::audio;
using plat::LineKind;

// File-level because record_change is a plain function with no state of its own. SetUp empties it,
// or one test's calls would show up in the next.
std::vector<std::pair<int, unsigned>> g_calls;
void record_change(int volume, unsigned user_value) { g_calls.emplace_back(volume, user_value); }

class VolumeOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Faults, line settings and mixer records live outside the fixture, so they are reset both
    // before and after each test.
    plat::headless::reset();
    g_calls.clear();
  }
  void TearDown() override { plat::headless::reset(); }

  // Drains the message queue. Tests call this before looking at g_calls, since change notices
  // arrive as messages.
  static void dispatch_all() {
    plat::Message m;
    while (plat::peek_message(m)) plat::dispatch(m);
  }
};

TEST_F(VolumeOutTest, AvailableLineReadsAndSetsEveryChannel) {
  OVolumeOut out(MixerLine::Synthesizer);
  EXPECT_TRUE(out.IsAvailable());
  EXPECT_EQ(out.GetVolume(), 65535);
  EXPECT_EQ(out.GetMinimum(), 0u);
  EXPECT_EQ(out.GetMaximum(), 65535u);
  // Both ends count as steps: 65535 - 0 + 1 = 65536.
  EXPECT_EQ(out.GetSteps(), 65536u);
  EXPECT_EQ(out.m_Channels, 2);
  out.SetVolume(0);
  EXPECT_EQ(out.GetVolume(), 0);
  const auto records = audio::mixer_records();
  // Must stop the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().values, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(audio::line_value(LineKind::Synthesizer), 0u);
  EXPECT_EQ(audio::line_value(LineKind::WaveOut), 65535u);
}

TEST_F(VolumeOutTest, ValuesOutsideTheRangeAreIgnoredNotClamped) {
  // Present, not disabled, range 10 to 1000. The line starts at its maximum, hence the 1000 read
  // below.
  audio::set_line(LineKind::WaveOut, {true, false, 10, 1000});
  OVolumeOut out(MixerLine::WaveOut);
  const size_t before = audio::mixer_records().size();
  // One above the range, one below it, 65536, which would turn into 0 if cut to 16 bits, and -1,
  // which becomes the largest unsigned value.
  for (unsigned v : {1001u, 9u, 65535u + 1, static_cast<unsigned>(-1)}) out.SetVolume(v);
  EXPECT_EQ(audio::mixer_records().size(), before) << "nothing reached the mixer";
  EXPECT_EQ(out.GetVolume(), 1000);
  // The lower bound itself is accepted.
  out.SetVolume(10);
  EXPECT_EQ(out.GetVolume(), 10);
}

TEST_F(VolumeOutTest, UnavailablePathsAnswerMinusOne) {
  struct Case {
    const char* what;
    // Runs before the OVolumeOut is built, because the constructor is what meets the fault.
    void (*inject)();
    // Whether the mixer stays open although the line is unavailable, which only the disabled
    // control does.
    bool open;
  } cases[] = {
      {"no mixer", [] { audio::mixer_faults().no_device = true; }, false},
      {"no wave output", [] { audio::mixer_faults().wave_probe_fails = true; }, false},
      {"no notice window", [] { audio::mixer_faults().message_window_fails = true; }, false},
      {"mixer refuses to open", [] { audio::mixer_faults().open_fails = true; }, false},
      {"line missing", [] { audio::set_line(LineKind::WaveOut, {false}); }, false},
      {"control disabled", [] { audio::set_line(LineKind::WaveOut, {true, true}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so without this a fault such as no_device would carry
    // over into the next case.
    plat::headless::reset();
    c.inject();
    OVolumeOut out(MixerLine::WaveOut);
    EXPECT_EQ(out.m_Open, c.open);
    EXPECT_FALSE(out.IsAvailable());
    EXPECT_EQ(out.GetVolume(), -1);
    EXPECT_EQ(out.GetMaximum(), static_cast<unsigned>(-1));
    EXPECT_EQ(out.GetMinimum(), static_cast<unsigned>(-1));
    EXPECT_EQ(out.GetSteps(), static_cast<unsigned>(-1));
    out.SetVolume(5);
    // Records of other kinds or refused attempts may exist; only a set that succeeded is wrong.
    for (const auto& r : audio::mixer_records()) EXPECT_FALSE(r.set && r.ok);
    // An open mixer is enough to become the notice target, even with the control disabled.
    EXPECT_EQ(VolumeNoticeTarget, c.open ? &out : nullptr);
    EXPECT_EQ(audio::open_mixers(), c.open ? 1 : 0);
  }
}

// A line whose mixer was closed has nothing to answer: it reads -1 and
// ignores settings, instead of asking a mixer that is gone.
TEST_F(VolumeOutTest, AClosedLineAnswersMinusOne) {
  OVolumeOut out(MixerLine::WaveOut);
  ASSERT_TRUE(out.IsAvailable());
  out.CloseMixer();
  EXPECT_FALSE(out.IsAvailable());
  EXPECT_EQ(out.GetVolume(), -1);
  out.SetVolume(5);
  // Asked of the headless line directly, since the closed object answers -1 whatever the line
  // holds.
  EXPECT_EQ(audio::line_value(LineKind::WaveOut), 65535u);
  EXPECT_EQ(audio::open_mixers(), 0);
}

TEST_F(VolumeOutTest, OnlyTheLastInstanceBuiltHearsNoticesUntilEitherIsDestroyed) {
  // Held by pointer so that one can be destroyed while the other lives on. The order matters:
  // music is built last and takes over the notices.
  auto sound = std::make_unique<OVolumeOut>(MixerLine::WaveOut);
  auto music = std::make_unique<OVolumeOut>(MixerLine::Synthesizer);
  sound->SetChangeCallback(record_change, 1);
  music->SetChangeCallback(record_change, 2);
  EXPECT_EQ(VolumeNoticeTarget, music.get());

  audio::external_change(LineKind::Synthesizer, 300);
  audio::external_change(LineKind::WaveOut, 400);
  dispatch_all();
  // Each change reaches both notice windows, and each window hands it to
  // the music instance, which acts only on its own control.
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, unsigned>>{{300, 2}, {300, 2}}));

  g_calls.clear();
  music->SetVolume(500);  // the program's own change is announced too
  dispatch_all();
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, unsigned>>{{500, 2}, {500, 2}}));

  g_calls.clear();
  // Destroying sound clears the target although it pointed to music, so music hears nothing more
  // while still alive.
  sound.reset();
  EXPECT_EQ(VolumeNoticeTarget, nullptr);
  audio::external_change(LineKind::Synthesizer, 600);
  dispatch_all();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(VolumeOutTest, SwitchOffMutesTheLineAndSwitchOnUnmutes) {
  OVolumeOut out(MixerLine::WaveOut);
  out.SwitchOff();
  EXPECT_TRUE(audio::line_muted(LineKind::WaveOut));
  out.SwitchOn();
  EXPECT_FALSE(audio::line_muted(LineKind::WaveOut));
  EXPECT_EQ(out.GetVolume(), 65535) << "muting leaves the volume";
}

}  // namespace
