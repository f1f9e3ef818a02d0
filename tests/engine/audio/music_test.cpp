// The music player and its worker on the headless sequencer: the commands
// it sends, the order it handles requests in, the poll that follows a
// track's end, and the hand-over that loses nothing.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/music.h"
#include "plat/rand.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/engine/audio/audio_test_util.h"

namespace {

using namespace audio_test;
namespace audio = plat::headless::audio;
using Commands = std::vector<std::string>;

// The two close commands tell steps apart. A play that opens a track sends the "wait" form, then
// the bare one, then open and play; a stop, or a play with nothing to open, sends the "wait" form
// alone. A bare close with no open after it comes from shutting down.
const std::string kCloseWait = "close OMusic_Bkground_Music wait";
const std::string kClose = "close OMusic_Bkground_Music";
const std::string kPlay = "play OMusic_Bkground_Music";
const std::string kStatus = "status OMusic_Bkground_Music mode wait";

// The path goes between double quotes, so a path holding one would end the quoted part early and
// its rest would be read as command words.
std::string open_command(const std::string& path) {
  return "open \"" + path + "\" type sequencer alias OMusic_Bkground_Music";
}

// Keeps the command text alone, so a whole run can be compared with one list; tests that need the
// reply, the result or the time read mci_records() themselves.
Commands commands() {
  Commands out;
  for (const auto& r : audio::mci_records()) out.push_back(r.command);
  return out;
}

// The worker sends from its own thread, so tests wait here before they look. This is a lower
// bound: a test that must show nothing more was sent sleeps a little and counts again.
bool has_commands(size_t n) {
  return eventually([n] { return commands().size() >= n; });
}

// Lets virtual time pass in small steps, as a fast clock would, until pred
// holds; false after max_ms of virtual time.
bool advance_until(const std::function<bool()>& pred, uint32_t max_ms = 10000, uint32_t step = 20) {
  // pred is asked before the first step, so a condition that already holds moves no time. The 2 ms
  // of real sleep let the worker's thread react to one step before the next; without them virtual
  // time could run far past the moment a test measures.
  for (uint32_t passed = 0; passed <= max_ms; passed += step) {
    if (pred()) return true;
    plat::headless::advance(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The last step may be the one that made pred true, so it is asked once more.
  return pred();
}

// Returns a copy taken under the lock, because the worker changes the table on its own thread.
std::map<int, std::string> table(MusicShared& shared) {
  std::lock_guard lock(shared.MusicLock);
  return shared.TrackTable;
}

// Gives each test a player on a freshly reset device and four small MIDI files to hand it. Tests
// drive it from their own thread and watch the worker through the recorded commands and the shared
// state.
class MusicTest : public ::testing::Test {
 protected:
  // The reset comes before the player is built, so the player starts on a clean device. The files
  // must exist too, since AddTrack refuses a path with no file.
  void SetUp() override {
    plat::headless::reset();
    for (int i = 0; i < 4; ++i) {
      tracks_.push_back(dir_ / ("music/t" + std::to_string(i) + ".mid"));
      write_file(tracks_.back(), tiny_midi());
    }
    music_ = std::make_unique<OMusic>();
  }
  // The player goes first: its shutdown still sends a close and sets the line volume, which must
  // not land in the state the next test starts from.
  void TearDown() override {
    music_.reset();
    plat::headless::reset();
  }

  // Returns once the worker is stuck inside the first command of the request, so whatever is asked
  // next piles up until hold_mci(false). The request must therefore be one that sends a command. A
  // held command enters the records when it is let go, not before.
  void hold_worker_in(const std::function<void()>& request) {
    audio::hold_mci(true);
    request();
    ASSERT_TRUE(eventually([] { return audio::held_mci_commands() == 1; }));
  }

  // Declared first and so destroyed last: the folder outlives the player that opens files in it.
  WorkDir dir_;
  std::vector<std::string> tracks_;
  std::unique_ptr<OMusic> music_;
};

TEST_F(MusicTest, PlayClosesOpensAndPlaysARandomTrack) {
  // With a single track in the table, the random choice can fall on nothing else, so the exact
  // commands are known.
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  EXPECT_FALSE(music_->m_Playing);
  music_->Play(MusicTrackId::Random);
  EXPECT_TRUE(music_->m_Playing);
  ASSERT_TRUE(has_commands(4));
  EXPECT_EQ(commands(), (Commands{kCloseWait, kClose, open_command(tracks_[0]), kPlay}));
  EXPECT_EQ(audio::playing_track(), tracks_[0]);
  music_->Stop();
  EXPECT_FALSE(music_->m_Playing);
  ASSERT_TRUE(has_commands(5));
  EXPECT_EQ(commands().back(), kCloseWait);
  EXPECT_EQ(audio::playing_track(), "");
}

TEST_F(MusicTest, TheWorkerDrawsItsOwnSeededNumbers) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(music_->AddTrack(i, tracks_[i]));
  // Repeats the worker's seeding on this thread to foretell its choices. This holds as long as
  // calendar_seconds() gives the value the worker seeded with.
  plat::crt_srand(static_cast<unsigned>(plat::calendar_seconds()));
  std::vector<std::string> expected;
  expected.reserve(4);
  for (int i = 0; i < 4; ++i) expected.push_back(open_command(tracks_[plat::crt_rand() % 3]));
  plat::crt_srand(1);  // the test thread's sequence is not the worker's
  std::vector<std::string> opened;
  for (int i = 0; i < 4; ++i) {
    music_->Play(MusicTrackId::Random);
    // Waiting for all four commands of one Play keeps the next from merging with it. The open is
    // the third of each four, so the opens sit at 2, 6, 10 and 14.
    ASSERT_TRUE(has_commands(4 * (i + 1)));
    opened.push_back(commands()[4 * i + 2]);
  }
  EXPECT_EQ(opened, expected);
}

TEST_F(MusicTest, ATrackThatEndsIsFollowedByARandomTrackAtTheNextPoll) {
  for (int i = 0; i < 3; ++i) {
    audio::script_track(tracks_[i], {0, 0, true});
    ASSERT_TRUE(music_->AddTrack(i, tracks_[i]));
  }
  music_->Play(MusicTrackId::Random);
  ASSERT_TRUE(has_commands(4));
  // The choice was random, so the test asks which track plays in order to end that one.
  const std::string first = audio::playing_track();
  ASSERT_FALSE(first.empty());

  // While the track plays, the polls find it playing and do nothing else.
  ASSERT_TRUE(advance_until([] { return commands().size() >= 6; }));
  EXPECT_EQ(commands()[4], kStatus);
  EXPECT_EQ(commands()[5], kStatus);
  EXPECT_EQ(audio::mci_records()[5].reply, "playing");
  EXPECT_GE(audio::mci_records()[5].time - audio::mci_records()[4].time, 1000u) << "one poll a second";

  // The count and the time are taken before the track ends, so records[before_end] is the first
  // command after it: the poll that notices.
  const size_t before_end = commands().size();
  const uint32_t ended_at = plat::time_ms();
  audio::end_track(first);
  ASSERT_TRUE(advance_until([] { return !audio::playing_track().empty(); }));
  const auto records = audio::mci_records();
  ASSERT_GE(records.size(), before_end + 5);
  EXPECT_EQ(records[before_end].command, kStatus);
  EXPECT_EQ(records[before_end].reply, "stopped");
  // Up to a second until the next poll, and some slack because virtual time may move on before the
  // worker reacts.
  EXPECT_LE(records[before_end].time - ended_at, 1500u);
  EXPECT_EQ(records[before_end + 1].command, kCloseWait);
  EXPECT_EQ(records[before_end + 2].command, kClose);
  // Compares the first six characters, since the next track is again a random one.
  EXPECT_EQ(records[before_end + 3].command.substr(0, 6), "open \"");
  EXPECT_EQ(records[before_end + 4].command, kPlay);
  EXPECT_TRUE(music_->m_Playing);
}

TEST_F(MusicTest, PendingRequestsAreHandledInEventOrder) {
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  ASSERT_TRUE(music_->AddTrack(1, tracks_[1]));
  hold_worker_in([&] { music_->Play(0); });
  // Remove came before Play, but Play comes first in the wait order; Remove
  // stays signalled until the wait takes it.
  music_->RemoveTrack(1);
  music_->Play(1);
  audio::hold_mci(false);
  // The removal is handled last, so once the table has shrunk the commands of Play(1) are
  // complete. That they open track 1 shows it was still in the table at that time.
  ASSERT_TRUE(eventually([&] { return table(*music_->m_Shared).size() == 1; }));
  EXPECT_EQ(commands(), (Commands{kCloseWait, kClose, open_command(tracks_[0]), kPlay,  // Play(0)
                                  kCloseWait, kClose, open_command(tracks_[1]), kPlay}));  // Play(1)
  EXPECT_EQ(table(*music_->m_Shared).count(0), 1u);
  for (int e = 1; e < kMusicEventCount; ++e) EXPECT_FALSE(music_->m_Shared->m_Events[e].is_set()) << e;
}

// A Stop and a Play that reach the worker together, while it opens a slow
// track: the device ends as the later of the two left it, whichever the
// wait takes first, and m_Playing says the same.
TEST_F(MusicTest, AStopAndAPlayWaitingTogetherEndAsTheLastOneAsked) {
  struct Case {
    const char* name;
    // Also the expected outcome: when the stop came first, the play was the last request and the
    // device must end up playing.
    bool stop_first;
  };
  for (const Case c : {Case{"stop then play", true}, Case{"play then stop", false}}) {
    SCOPED_TRACE(c.name);
    music_.reset();
    plat::headless::reset();
    music_ = std::make_unique<OMusic>();
    audio::set_default_track({.open_ms = 500});
    ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
    music_->Play(MusicTrackId::Random);
    // The worker is now inside the open, so the two requests below find it busy and wait together.
    ASSERT_TRUE(eventually([] { return audio::slow_opens_waiting() == 1; }));
    if (c.stop_first) {
      music_->Stop();
      music_->Play(MusicTrackId::Random);
    } else {
      music_->Play(MusicTrackId::Random);
      music_->Stop();
    }
    // Lets the opens end, and the worker take whatever waits, until it has
    // nothing left to do and has polled the device once.
    const auto idle = [&] {
      // A status poll as the last command is not enough by itself, as a request could still be
      // signalled or an open under way; all three conditions together mean the worker has caught
      // up.
      if (audio::slow_opens_waiting() != 0) return false;
      for (int e = 1; e < kMusicEventCount; ++e) {
        if (music_->m_Shared->m_Events[e].is_set()) return false;
      }
      const Commands sent = commands();
      return !sent.empty() && sent.back() == kStatus;
    };
    ASSERT_TRUE(advance_until(idle, 10000, 100));
    EXPECT_EQ(music_->m_Playing, c.stop_first);
    EXPECT_EQ(audio::playing_track(), c.stop_first ? tracks_[0] : "");
    // The closing poll confirms it from the device's side: an open track answers "playing", a
    // closed device gives an empty reply.
    EXPECT_EQ(audio::mci_records().back().reply, c.stop_first ? "playing" : "");
  }
}

TEST_F(MusicTest, QuitComesFirstAndStaysSet) {
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  ASSERT_TRUE(music_->AddTrack(1, tracks_[1]));
  hold_worker_in([&] { music_->Play(0); });
  music_->Play(1);
  // Keeps the shared state alive, so it can be read after the player is gone.
  const std::shared_ptr<MusicShared> shared = music_->m_Shared;
  // The destructor waits for the worker, and the worker is held until this thread lets it go;
  // destroying the player here would use up that wait before the release.
  std::thread destroy([&] { music_.reset(); });
  ASSERT_TRUE(eventually([&] { return shared->m_Events[static_cast<int>(MusicEvent::Quit)].is_set(); }));
  audio::hold_mci(false);
  destroy.join();
  EXPECT_TRUE(shared->m_WorkerEnded);
  // Play(0) was under way and runs to its end. Play(1) was signalled but Quit is taken before it,
  // so nothing is left but the close on the way out.
  EXPECT_EQ(commands(), (Commands{kCloseWait, kClose, open_command(tracks_[0]), kPlay, kClose}));
  EXPECT_TRUE(shared->m_Events[static_cast<int>(MusicEvent::Quit)].is_set()) << "manual reset";
  EXPECT_TRUE(shared->m_Events[static_cast<int>(MusicEvent::Play)].is_set()) << "never taken";
}

TEST_F(MusicTest, AddTrackReturnsOnlyOnceTheWorkerTookIt) {
  hold_worker_in([&] { music_->Stop(); });
  // Atomic because it is read while the adder runs; `added` is read after the join and needs no
  // such care.
  std::atomic<bool> returned{false};
  bool added = false;
  std::thread adder([&] {
    added = music_->AddTrack(0, tracks_[0]);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(returned);
  audio::hold_mci(false);
  adder.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(table(*music_->m_Shared).at(0), tracks_[0]);
}

TEST_F(MusicTest, NoRequestIsLostWhileTheWorkerIsBusy) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(music_->AddTrack(i, tracks_[i]));
  // As the folder scan does it: stop, remove all, add while the worker is
  // still busy with the stop.
  hold_worker_in([&] { music_->Stop(); });
  // RemoveTrack returns at once while AddTrack blocks until the worker takes it, which is why the
  // add below has its own thread.
  music_->RemoveTrack(MusicTrackId::All);
  bool added = false;
  std::thread adder([&] { added = music_->AddTrack(0, tracks_[3]); });
  // Both requests must be queued before the worker is let go, or the test would not show that they
  // survive waiting together.
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(music_->m_Shared->MusicLock);
    return music_->m_Shared->m_Requests.size() == 2;
  }));
  audio::hold_mci(false);
  adder.join();
  EXPECT_TRUE(added);
  // The order is kept as well: the add carried out before the removal would leave the table empty.
  EXPECT_EQ(table(*music_->m_Shared), (std::map<int, std::string>{{0, tracks_[3]}}));

  // Several removals waiting together are all carried out.
  ASSERT_TRUE(music_->AddTrack(1, tracks_[1]));
  ASSERT_TRUE(music_->AddTrack(2, tracks_[2]));
  hold_worker_in([&] { music_->Stop(); });
  // Two removals signal the same kind of event, which cannot count, so both must be found in the
  // queue.
  music_->RemoveTrack(1);
  music_->RemoveTrack(2);
  audio::hold_mci(false);
  ASSERT_TRUE(eventually([&] { return table(*music_->m_Shared).size() == 1; }));
  EXPECT_EQ(table(*music_->m_Shared).count(0), 1u);
}

TEST_F(MusicTest, RepeatedPlaysCoalesceIntoTheLast) {
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  ASSERT_TRUE(music_->AddTrack(1, tracks_[1]));
  hold_worker_in([&] { music_->Stop(); });
  music_->Play(0);
  music_->Play(5);
  music_->Play(1);
  audio::hold_mci(false);
  // One close for the Stop and four commands for Play(1). Handled one by one, the requests would
  // give ten: 1 for the Stop, 4 for track 0, 1 for the unknown track 5 and 4 for track 1.
  ASSERT_TRUE(has_commands(5));
  ASSERT_TRUE(eventually([] { return !audio::playing_track().empty(); }));
  EXPECT_EQ(commands(), (Commands{kCloseWait, kCloseWait, kClose, open_command(tracks_[1]), kPlay}));
}

TEST_F(MusicTest, AddTrackGivesUpWhenTheWorkerIsGoneOrStuck) {
  MusicShared& shared = *music_->m_Shared;
  hold_worker_in([&] { music_->Stop(); });
  music_->m_AddTimeoutMs = 200;
  EXPECT_FALSE(music_->AddTrack(0, tracks_[0]));
  audio::hold_mci(false);
  music_->Play(0);
  // The second command belongs to Play(0), so by then the worker is past the point where it could
  // have taken the abandoned add.
  ASSERT_TRUE(has_commands(2));
  EXPECT_TRUE(table(shared).empty()) << "a request given up on never arrives";

  // Ends the worker while the player lives on, so AddTrack can be called with nobody to answer.
  shared.m_Events[static_cast<int>(MusicEvent::Quit)].set();
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(shared.MusicLock);
    return shared.m_WorkerEnded;
  }));
  // Far longer than the 30 seconds allowed below, so a quick return cannot come from the timeout.
  music_->m_AddTimeoutMs = 60000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(music_->AddTrack(0, tracks_[0]));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "no wait for a worker that ended";
  EXPECT_TRUE(shared.m_Requests.empty());
}

TEST_F(MusicTest, DestructorLeavesAStuckWorkerRunningOnItsOwnState) {
  music_->SetVolume(1000);
  EXPECT_EQ(audio::line_value(plat::LineKind::Synthesizer), 1000u);
  hold_worker_in([&] { music_->Stop(); });
  const std::shared_ptr<MusicShared> shared = music_->m_Shared;
  music_.reset();  // waits about a second, then lets the worker be
  EXPECT_FALSE(shared->m_WorkerEnded);
  const auto during = audio::mci_records();
  // The worker's own close is still held and so not recorded yet; it shows up after the release.
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].command, kClose) << "the player's own close";
  EXPECT_EQ(during[0].result, plat::kMciDeviceLocked);
  // The line volume is put back even though the worker never answered.
  EXPECT_EQ(audio::line_value(plat::LineKind::Synthesizer), 65535u);

  audio::hold_mci(false);
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(shared->MusicLock);
    return shared->m_WorkerEnded;
  }));
  // Once released, the worker finishes the Stop, finds Quit set, closes the device and ends.
  EXPECT_EQ(commands(), (Commands{kClose, kCloseWait, kClose}));
}

TEST_F(MusicTest, PathsThatCannotBeQuotedSafelyAreRefused) {
  const std::string quoted = dir_ / "music/a\" type sequencer alias Evil \"b.mid";
  // The file really exists, so the refusal is due to its name and not to a missing file.
  write_file(quoted, tiny_midi());
  EXPECT_FALSE(music_->AddTrack(0, quoted));
  EXPECT_FALSE(TrackPathIsSafe(quoted));
  // The length is given because a plain literal would stop at the zero byte and leave just "a".
  EXPECT_FALSE(TrackPathIsSafe(std::string("a\0b.mid", 7)));
  EXPECT_TRUE(TrackPathIsSafe("C:\\My Music\\it's; $(x) & more.mid"));
  {
    std::lock_guard lock(music_->m_Shared->MusicLock);
    music_->m_Shared->TrackTable[7] = quoted;  // as if it had got in
  }
  music_->Play(7);
  // The path is checked again before the open: the worker closes what played and sends nothing
  // further.
  ASSERT_TRUE(has_commands(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(commands(), (Commands{kCloseWait}));
}

TEST_F(MusicTest, EdgeCases) {
  EXPECT_FALSE(music_->AddTrack(0, dir_ / "music/none.mid"));
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  ASSERT_TRUE(music_->AddTrack(0, tracks_[1]));
  EXPECT_EQ(table(*music_->m_Shared), (std::map<int, std::string>{{0, tracks_[1]}})) << "replaced";

  music_->Play(3);  // not in the table: stops whatever played
  ASSERT_TRUE(has_commands(1));
  music_->Play(0);
  ASSERT_TRUE(has_commands(5));
  EXPECT_EQ(commands(), (Commands{kCloseWait, kCloseWait, kClose, open_command(tracks_[1]), kPlay}));

  // After Stop the poll finds no device and starts nothing.
  music_->Stop();
  ASSERT_TRUE(has_commands(6));
  // Eight is six commands so far plus two polls.
  ASSERT_TRUE(advance_until([] { return commands().size() >= 8; }));
  EXPECT_EQ(commands()[6], kStatus);
  EXPECT_EQ(audio::mci_records()[6].result, 263u);
  EXPECT_EQ(commands()[7], kStatus);

  music_->RemoveTrack(MusicTrackId::All);
  ASSERT_TRUE(eventually([&] { return table(*music_->m_Shared).empty(); }));
  music_->Play(MusicTrackId::Random);
  // Eight commands so far and one close. Virtual time is not advanced here, so no poll adds to the
  // count.
  ASSERT_TRUE(has_commands(9));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(commands().size(), 9u);
  EXPECT_EQ(commands().back(), kCloseWait) << "an empty table: closed, nothing played";
}

TEST_F(MusicTest, ATrackThatFailsToOpenLeavesThePollSilent) {
  audio::script_track(tracks_[0], {plat::kMciInvalidFile, 0, false});
  ASSERT_TRUE(music_->AddTrack(0, tracks_[0]));
  music_->Play(0);
  // The play command is sent even after a failed open, so there are still four.
  ASSERT_TRUE(has_commands(4));
  const auto records = audio::mci_records();
  EXPECT_EQ(records[2].result, plat::kMciInvalidFile);
  EXPECT_EQ(records[3].result, 263u);
  // Two polls with no open after them: a failing status is not the "stopped" reply that starts
  // another track.
  ASSERT_TRUE(advance_until([] { return commands().size() >= 6; }));
  EXPECT_EQ(commands()[4], kStatus);
  EXPECT_EQ(commands()[5], kStatus);
  EXPECT_TRUE(music_->m_Playing) << "the window's tick does not ask again";
}

TEST(RandomTrackIdTest, StepsRandModSizeFromTheFirstKey) {
  const std::map<int, std::string> tracks = {{2, "x"}, {5, "y"}, {9, "z"}};
  // The keys have gaps, so a remainder taken for the key itself would show: 0, 1 and 2 must give
  // 2, 5 and 9.
  const int keys[] = {2, 5, 9};
  plat::crt_srand(7);
  std::vector<int> expected;
  expected.reserve(5);
  for (int i = 0; i < 5; ++i) expected.push_back(keys[plat::crt_rand() % 3]);
  plat::crt_srand(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomTrackId(tracks), expected[i]);

  // Notes the first number of the seed, then seeds again; if the empty call drew one, the next
  // number would be the second.
  plat::crt_srand(7);
  const int first = plat::crt_rand();
  plat::crt_srand(7);
  EXPECT_FALSE(RandomTrackId({}));
  EXPECT_EQ(plat::crt_rand(), first) << "an empty table draws no number";
}

}  // namespace
