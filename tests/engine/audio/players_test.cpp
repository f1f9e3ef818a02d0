// The two global players: built before main (the music worker already
// running), torn down after it, the worker told to quit and both lines set
// back. The check after main runs from an exit handler registered before
// the players were built, so it runs after they are destroyed.

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/players.h"
#include "platform/headless/headless_audio.h"

namespace {

namespace audio = plat::headless::audio;

void check_after_players() {
  const auto records = audio::mci_records();
  const char* failure = nullptr;
  if (records.empty() || records.back().command != "close OMusic_Bkground_Music") {
    failure = "the music worker did not close the device on its way out";
  } else if (audio::line_value(plat::LineKind::WaveOut) != 65535 ||
             audio::line_value(plat::LineKind::Synthesizer) != 65535) {
    failure = "a mixer line was not set back";
  } else if (audio::open_mixers() != 0) {
    failure = "a mixer device is still open";
  }
  if (failure != nullptr) {
    std::fprintf(stderr, "after main: %s\n", failure);
    std::_Exit(3);
  }
}

struct ExitCheck {
  ExitCheck() { std::atexit(check_after_players); }
};
__attribute__((init_priority(101))) ExitCheck g_exit_check;

TEST(Players, BuiltBeforeMainWithTheWorkerRunning) {
  EXPECT_TRUE(MusicPlayer.m_Thread.running());
  EXPECT_EQ(SoundPlayer.m_StartVolume, 65535);
  EXPECT_EQ(MusicPlayer.m_StartVolume, 65535);
  EXPECT_EQ(audio::open_mixers(), 2);
  EXPECT_EQ(VolumeNoticeTarget, &MusicPlayer.m_Synth) << "the last one built";
}

TEST(Players, VolumesChangedDuringTheRunAreSetBackAfterIt) {
  SoundPlayer.SetVolume(1000);
  MusicPlayer.SetVolume(2000);
  MusicPlayer.Play(MusicTrackId::Random);
  EXPECT_EQ(audio::line_value(plat::LineKind::WaveOut), 1000u);
  EXPECT_EQ(audio::line_value(plat::LineKind::Synthesizer), 2000u);
}

}  // namespace
