// The MCI command-string interpreter over the headless sequencer.

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "plat/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/riff_files.h"

namespace {

using namespace audio_test;
namespace audio = plat::headless::audio;

// Runs command strings against real files in a temporary directory. The track has a space in its
// directory and in its name, so a command works only with the path in quotes.
class MciTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::reset();
    write_file(dir_.path() / "my music" / "track one.mid", tiny_midi());
    write_file(dir_.path() / "garbage.mid", std::string("this is no MIDI file"));
    track_ = (dir_.path() / "my music" / "track one.mid").string();
    // The three values are the result of open, the length in milliseconds and whether the track
    // plays until end_track is called. Here open succeeds and the track stops by itself after 3000
    // ms.
    audio::script_track(track_, {0, 3000, false});
  }
  void TearDown() override { plat::headless::reset(); }

  // The track's path as the game writes it: backslashes throughout.
  std::string windows_path() const {
    std::string p = track_;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
  }

  // path() serves for building file system paths, while dir_ / name gives text that can be joined
  // straight into a command.
  TempDir dir_;
  std::string track_;
};

// One command with the virtual time it is sent at and what must come back. An empty reply and
// nullptr differ: the first means that an empty string was written, the second that the buffer was
// not touched.
struct Step {
  uint32_t at_ms;
  std::string command;  // "$TRACK" and "$DIR" are replaced
  uint32_t result;
  const char* reply;    // expected reply; nullptr: the buffer stays untouched
};

// The steps share one interpreter and build on each other, so their order matters. A refused open
// must leave its alias free: B is refused several times and still opens near the end.
TEST_F(MciTest, CommandsReturnsAndReplies) {
  // Played at 0, the 3000 ms track still plays at 2999 and is stopped at 3000. The second play
  // begins at 3000, so the close at 3500 hits a playing track. Keywords and aliases ignore case:
  // "a" collides with the open A, and "close b" closes B. Asking for an alias that is not open
  // gives 263.
  const Step steps[] = {
      {0, "status A mode", 263, nullptr},
      {0, "open \"$TRACK\" type sequencer alias A", 0, ""},
      {0, "open \"$TRACK\" type sequencer alias a", 289, nullptr},
      {0, "status A mode", 0, "stopped"},
      {0, "play A", 0, ""},
      {0, "STATUS a MODE wait", 0, "playing"},
      {2999, "status A mode", 0, "playing"},
      {3000, "status A mode wait", 0, "stopped"},
      {3000, "play A", 0, ""},
      {3500, "status A mode", 0, "playing"},
      {3500, "close A wait", 0, ""},
      {3500, "close A", 263, nullptr},
      {3500, "play A", 263, nullptr},
      {3500, "open \"$DIR\\nothing.mid\" type sequencer alias B", 275, nullptr},
      {3500, "open \"$DIR\\garbage.mid\" type sequencer alias B", 296, nullptr},
      {3500, "status B mode", 263, nullptr},
      {3500, "open \"$DIR\\my music\" type sequencer alias B", 275, nullptr},
      {3500, "open \"$TRACK\" type waveaudio alias B", 263, nullptr},
      {3500, "open \"$TRACK\" type sequencer", 273, nullptr},
      {3500, "open \"$TRACK type sequencer alias B", 294, nullptr},
      {3500, "open \"$TRACK\" type sequencer alias B notify", 274, nullptr},
      {3500, "open \"$TRACK\" type sequencer alias B bogus", 259, nullptr},
      {3500, "pause B", 261, nullptr},
      {3500, "", 261, nullptr},
      {3500, "open \"$TRACK\" type sequencer alias B", 0, ""},
      {3500, "status B", 273, nullptr},
      {3500, "status B position", 259, nullptr},
      {3500, "close b", 0, ""},
  };
  std::string dir = dir_.path().string();
  std::replace(dir.begin(), dir.end(), '/', '\\');
  for (const Step& step : steps) {
    plat::headless::set_time(step.at_ms);
    std::string command = step.command;
    // Only the first occurrence is replaced, which is enough because no command holds a
    // placeholder twice. 6 and 4 are the lengths of the placeholders.
    if (const size_t at = command.find("$TRACK"); at != std::string::npos) command.replace(at, 6, windows_path());
    if (const size_t at = command.find("$DIR"); at != std::string::npos) command.replace(at, 4, dir);
    char reply[64];
    // The '#' filling tells an untouched buffer from one that got an empty reply. The zero in the
    // last byte keeps the string comparison inside the array even when nothing was written.
    std::memset(reply, '#', sizeof reply);
    reply[sizeof reply - 1] = '\0';
    EXPECT_EQ(plat::mci_send_string(command, reply, sizeof reply), step.result) << command;
    if (step.reply != nullptr) {
      EXPECT_STREQ(reply, step.reply) << command;
    } else {
      EXPECT_EQ(reply[0], '#') << command << ": reply touched";
    }
  }
  // Each command leaves one record, the empty and the refused ones too, so a record's index is
  // that of its step: 3 is the first status after the open, 7 the one at 3000.
  const auto records = audio::mci_records();
  ASSERT_EQ(records.size(), std::size(steps));
  EXPECT_EQ(records[3].reply, "stopped");
  EXPECT_EQ(records[7].time, 3000u);
  EXPECT_EQ(records[7].result, 0u);
}

// The given length includes the terminator: 5 leaves room for "play" out of "playing", and 1 for
// the terminator alone. A cut reply is no error, and neither is a null buffer of length 0; the
// result is 0 each time.
TEST_F(MciTest, ShortReplyBufferIsCutAndTerminated) {
  ASSERT_EQ(plat::mci_send_string("open \"" + track_ + "\" type sequencer alias A", nullptr, 0), 0u);
  ASSERT_EQ(plat::mci_send_string("play A", nullptr, 0), 0u);
  char reply[8];
  std::memset(reply, '#', sizeof reply);
  EXPECT_EQ(plat::mci_send_string("status A mode", reply, 5), 0u);
  EXPECT_STREQ(reply, "play");
  EXPECT_EQ(reply[5], '#') << "nothing written past the given length";
  EXPECT_EQ(plat::mci_send_string("status A mode", reply, 1), 0u);
  EXPECT_EQ(reply[0], '\0');
  EXPECT_EQ(plat::mci_send_string("status A mode", nullptr, 0), 0u);
}

TEST_F(MciTest, ScriptedOpenErrorAndTrackPlayingUntilTold) {
  audio::script_track(dir_ / "broken.mid", {277, 0, false});
  // The file holds proper MIDI data, so the 277 can only come from the script. The failed open
  // leaves alias A free for the open that follows.
  write_file(dir_ / "broken.mid", tiny_midi());
  EXPECT_EQ(plat::mci_send_string("open \"" + (dir_ / "broken.mid") + "\" type sequencer alias A", nullptr, 0),
            277u);

  // Replaces the 3000 ms script of the fixture. With the last value true the length of 0 does not
  // count: the track still plays after 1000 seconds and stops only at end_track.
  audio::script_track(track_, {0, 0, true});
  ASSERT_EQ(plat::mci_send_string("open \"" + track_ + "\" type sequencer alias A", nullptr, 0), 0u);
  ASSERT_EQ(plat::mci_send_string("play A", nullptr, 0), 0u);
  plat::headless::advance(1'000'000);
  EXPECT_EQ(audio::playing_track(), track_);
  audio::end_track(track_);
  char reply[16] = {};
  EXPECT_EQ(plat::mci_send_string("status A mode", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "stopped");
  EXPECT_EQ(audio::playing_track(), "");
}

// A file without a script of its own takes the default one, here a length of 500 ms, so it has
// stopped after exactly 500.
TEST_F(MciTest, UnscriptedFilesOpenByTheirHeader) {
  write_file(dir_ / "plain.mid", tiny_midi());
  audio::set_default_track({0, 500, false});
  ASSERT_EQ(plat::mci_send_string("open \"" + (dir_ / "plain.mid") + "\" type sequencer alias A", nullptr, 0), 0u);
  ASSERT_EQ(plat::mci_send_string("play A", nullptr, 0), 0u);
  plat::headless::advance(500);
  char reply[16] = {};
  EXPECT_EQ(plat::mci_send_string("status A mode", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "stopped");
}

// The music player quotes a file name into its open command. A name with a
// double quote in it must not be able to open anything else, under any
// alias: the command it makes does not parse.
TEST_F(MciTest, AQuoteInAFileNameCannotChangeTheCommand) {
  // This is the file a quote in a name could lead to. It has to exist, or an open that went astray
  // would fail for want of a file and prove nothing.
  write_file(dir_ / "a.mid", tiny_midi());
  const std::string names[] = {
      "a.mid\" type sequencer alias Evil wait \"b.mid",
      "a.mid\"",
      "a.mid\" type sequencer alias Evil \"",
      "x\"; rm -rf ~; \".mid",
      "a.mid\" \"",
  };
  for (const std::string& name : names) {
    const std::string path = dir_ / name;
    // The file with the odd name exists as well, so the open is refused for the command's form and
    // not because the file is missing.
    write_file(path, tiny_midi());
    const std::string command = "open \"" + path + "\" type sequencer alias OMusic_Bkground_Music";
    EXPECT_NE(plat::mci_send_string(command, nullptr, 0), 0u) << command;
    char reply[16] = "untouched";
    // Neither the intended alias nor the smuggled one may be left open. The first name, for
    // example, ends the quoted path after a.mid and goes on with an alias Evil of its own.
    EXPECT_EQ(plat::mci_send_string("status OMusic_Bkground_Music mode", reply, sizeof reply), 263u);
    EXPECT_EQ(plat::mci_send_string("status Evil mode", reply, sizeof reply), 263u);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "a.mid"));
}

TEST_F(MciTest, HeldDeviceAnswersOtherThreadsBusyAndResetClosesEverything) {
  ASSERT_EQ(plat::mci_send_string("open \"" + track_ + "\" type sequencer alias A", nullptr, 0), 0u);
  // While held, the command of the other thread stays inside the interpreter. The loop waits until
  // it is there, since only then does the close meet a device that another thread has taken.
  audio::hold_mci(true);
  std::thread stuck([] { plat::mci_send_string("play A", nullptr, 0); });
  while (audio::held_mci_commands() == 0) std::this_thread::yield();
  // The answer comes at once instead of after the wait, and the refused close changes nothing: A
  // is still open when the held play goes on.
  EXPECT_EQ(plat::mci_send_string("close A", nullptr, 0), plat::kMciDeviceLocked);
  // The hold must end before the join, or the join would wait forever. After the join the play has
  // run, so the track can be checked.
  audio::hold_mci(false);
  stuck.join();
  EXPECT_EQ(audio::playing_track(), track_);
  // Reset closes A while it plays, so nothing sounds any more and the alias is unknown again.
  plat::headless::reset();
  EXPECT_EQ(audio::playing_track(), "");
  EXPECT_EQ(plat::mci_send_string("close A", nullptr, 0), 263u);
}

}  // namespace
