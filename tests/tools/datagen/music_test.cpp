// The generated music read back as a sequencer reads it: each track lasts
// about two minutes, every part keeps to its register, and the four pieces
// differ in tempo, drum pattern and bass rhythm, not only in key.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/datagen/datagen_test_util.h"
#include "tools/datagen/data_set.h"

namespace {

// Generates the music once for the whole suite, parses each file of the output's music folder and
// compares the results with fixed ranges and with each other. Reader walks the bytes of one file
// and fills a Song, putting the notes of all its tracks into one list under absolute ticks. The
// suite's set-up stores the songs by file name in a static map, which the tests then only read.
// Parts are told apart by channel alone, counted from 0 as in the low four bits of a status byte,
// so 9 is the percussion channel that General MIDI numbers 10.
constexpr int kDrumChannel = 9;
constexpr int kBassChannel = 3;
constexpr int kLeadChannel = 0;

struct Note {
  uint64_t tick;
  int channel;
  int key;
};

// What a player needs of a format-1 file: the tempo, the notes started and
// the tick of the last event.
struct Song {
  int ticks_per_quarter = 0;
  // Half a second a quarter, or 120 beats a minute, is what MIDI assumes when a file sets no
  // tempo.
  uint32_t micros_per_quarter = 500000;
  int tempo_events = 0;
  uint64_t end = 0;
  std::vector<Note> notes;

  // Right only while one tempo holds throughout, which is why tempo events are counted. With 480
  // ticks a quarter, 500000 microseconds and an end at tick 115200, this gives 240 quarters, or
  // 120 seconds.
  double seconds() const { return static_cast<double>(end) / ticks_per_quarter * micros_per_quarter / 1e6; }
  uint64_t bar() const { return 4u * static_cast<uint64_t>(ticks_per_quarter); }
  std::vector<Note> of(int channel) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.channel == channel) out.push_back(n);
    return out;
  }
};

class Reader {
 public:
  explicit Reader(std::vector<uint8_t> bytes) : b_(std::move(bytes)) {}

  bool Read(Song& song) {
    if (!Tag("MThd") || Be(4) != 6 || Be(2) != 1) return false;
    const uint32_t tracks = Be(2);
    song.ticks_per_quarter = static_cast<int>(Be(2));
    for (uint32_t t = 0; t < tracks; ++t)
      if (!Track(song)) return false;
    // Bytes left over after the last track fail the read, and so does a zero division, by which
    // seconds() and the bar remainders would divide.
    return at_ == b_.size() && song.ticks_per_quarter > 0;
  }

 private:
  bool Track(Song& song) {
    if (!Tag("MTrk")) return false;
    const uint32_t chunk = Be(4);
    const size_t end = at_ + chunk;
    // Tracks of a format-1 file sound together, so the clock of each starts again from zero.
    uint64_t now = 0;
    while (at_ < end && at_ < b_.size()) {
      now += Vlq();
      const uint8_t status = Byte();
      // Must be tested before the branch below, since 0xFF is also at least 0x80.
      if (status == 0xFF) {
        const uint8_t type = Byte();
        const uint32_t length = Vlq();
        if (type == 0x51 && length == 3) {
          song.micros_per_quarter = Be(3);
          ++song.tempo_events;
        } else {
          at_ += length;
        }
      } else if (status >= 0x80) {
        const int kind = status >> 4;
        const uint8_t key = Byte();
        // Program change and channel pressure carry a single data byte; taking a second would
        // swallow the next event's delta time.
        const uint8_t value = kind == 0xC || kind == 0xD ? 0 : Byte();
        // A note-on with velocity 0 is a note-off by MIDI convention. Status 0x99 splits into kind
        // 9 and channel 9.
        if (kind == 0x9 && value > 0) song.notes.push_back({now, status & 0x0F, key});
      } else {
        return false;  // the writer uses no running status
      }
      song.end = std::max(song.end, now);
    }
    // An event that runs past its chunk leaves the cursor beyond the end and fails here.
    return at_ == end;
  }

  bool Tag(const char* tag) {
    const bool ok = at_ + 4 <= b_.size() && std::equal(tag, tag + 4, b_.begin() + static_cast<ptrdiff_t>(at_));
    at_ += 4;
    return ok;
  }
  uint8_t Byte() { return at_ < b_.size() ? b_[at_++] : 0; }
  uint32_t Be(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | Byte();
    return v;
  }
  // Seven bits a byte, high bit set on all but the last: 0x81 0x48 gives 128 + 72 = 200.
  uint32_t Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = Byte();
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    return v;
  }

  std::vector<uint8_t> b_;
  size_t at_ = 0;
};

class MusicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new datagen_test::Scratch("music");
    datagen::Output out(scratch_->path().string());
    datagen::write_music(out);
    ASSERT_TRUE(out.ok());
    songs_ = new std::map<std::string, Song>;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_->path() / "music")) {
      std::ifstream f(entry.path(), std::ios::binary);
      Reader reader({std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()});
      Song song;
      // A file that fails to parse is reported but does not stop the others from being read.
      EXPECT_TRUE(reader.Read(song)) << entry.path();
      (*songs_)[entry.path().filename().string()] = song;
    }
  }
  static void TearDownTestSuite() {
    delete songs_;
    delete scratch_;
  }

  static datagen_test::Scratch* scratch_;
  static std::map<std::string, Song>* songs_;
};

datagen_test::Scratch* MusicTest::scratch_ = nullptr;
std::map<std::string, Song>* MusicTest::songs_ = nullptr;

TEST_F(MusicTest, FourTracksOfAboutTwoMinutes) {
  ASSERT_EQ(songs_->size(), 4u);
  for (const auto& [name, song] : *songs_) {
    SCOPED_TRACE(name);
    EXPECT_EQ(song.tempo_events, 1);
    EXPECT_GE(song.seconds(), 101.0);
    EXPECT_LE(song.seconds(), 133.0);
  }
}

TEST_F(MusicTest, EveryPartKeepsToItsRegister) {
  const struct {
    int channel, low, high;
  } registers[] = {{kLeadChannel, 55, 91}, {1, 48, 96}, {2, 48, 84}, {kBassChannel, 28, 60}, {kDrumChannel, 35, 81}};
  for (const auto& [name, song] : *songs_) {
    for (const auto& r : registers) {
      SCOPED_TRACE(name + " channel " + std::to_string(r.channel));
      const std::vector<Note> notes = song.of(r.channel);
      // Without this, a silent part would pass the range checks below unnoticed.
      ASSERT_FALSE(notes.empty());
      for (const Note& n : notes) {
        EXPECT_GE(n.key, r.low);
        EXPECT_LE(n.key, r.high);
      }
    }
  }
}

// Where in the bar (or the two-bar drum pattern) the notes start, in ticks:
// swung off-beats count as other places than straight ones.
std::set<std::pair<uint64_t, int>> drum_places(const Song& song) {
  std::set<std::pair<uint64_t, int>> out;
  // At 480 ticks a quarter the pattern is 3840 ticks long, so a hit at tick 4080 falls on place
  // 240. Repeats of the pattern collapse in the set.
  for (const Note& n : song.of(kDrumChannel)) out.insert({n.tick % (2 * song.bar()), n.key});
  return out;
}
std::set<uint64_t> bass_places(const Song& song) {
  std::set<uint64_t> out;
  // The key is left out, so the same rhythm played on other notes counts as equal.
  for (const Note& n : song.of(kBassChannel)) out.insert(n.tick % song.bar());
  return out;
}

TEST_F(MusicTest, EachTrackHasItsOwnTempoDrumsAndBassRhythm) {
  std::set<uint32_t> tempi;
  std::set<std::set<std::pair<uint64_t, int>>> drums;
  std::set<std::set<uint64_t>> basses;
  for (const auto& [name, song] : *songs_) {
    tempi.insert(song.micros_per_quarter);
    drums.insert(drum_places(song));
    basses.insert(bass_places(song));
  }
  // Equal entries merge in a set, so the sizes match only if no two songs share a value.
  EXPECT_EQ(tempi.size(), songs_->size());
  EXPECT_EQ(drums.size(), songs_->size());
  EXPECT_EQ(basses.size(), songs_->size());
}

}  // namespace
