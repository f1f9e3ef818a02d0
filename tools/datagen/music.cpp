// Background music: four calm General MIDI pieces of about two minutes,
// composed here from a plan each (key, tempo, groove, chord progressions,
// sounds) and a fixed seed: a soft intro, a verse and a chorus twice over
// (the quicker pieces sing the chorus once more), and an outro that settles
// on the home chord. Melody, accompaniment, pad, bass and a light drum kit
// each have a track of their own.
//
// Each piece has a groove of its own: a drum pattern, a bass rhythm and a
// feel (straight, or swung off-beats), so that the four do not sound like
// one song in four keys. Grooves are written as step strings, one character
// a sixteenth, so a pattern reads like a drum machine's row of buttons.

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/datagen/data_set.h"
#include "tools/datagen/midi.h"
#include "tools/datagen/random.h"

namespace datagen {

namespace {

constexpr int kTicks = 480;  // per quarter note
constexpr int kBar = 4 * kTicks;
constexpr int kSixteenth = kTicks / 4;
constexpr int kBarSteps = 16;
constexpr int kDrums = 9;  // General MIDI percussion channel

// General MIDI percussion keys.
constexpr int kAcousticKick = 35, kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kPedalHat = 44,
              kOpenHat = 46, kCrash = 49, kRide = 51, kTambourine = 54, kCabasa = 69, kMaracas = 70;

struct Chord {
  int root;                // semitones above the key's tonic
  std::vector<int> tones;  // above the root
};

const std::vector<int> kMaj = {0, 4, 7};
const std::vector<int> kMin = {0, 3, 7};
const std::vector<int> kMaj7 = {0, 4, 7, 11};
const std::vector<int> kMin7 = {0, 3, 7, 10};
const std::vector<int> kDom7 = {0, 4, 7, 10};

// One drum of a two-bar pattern: 32 steps, '.' a rest, a digit 1-9 a hit
// of that loudness.
// A line of the wrong length does not compile.
struct DrumLine {
  consteval DrumLine(int drum, std::string_view two_bars)
      : key(drum), steps(two_bars.size() == 2 * kBarSteps ? two_bars : throw "a drum line holds two bars") {}
  int key;
  std::string_view steps;
};
using DrumPattern = std::vector<DrumLine>;

// A one-bar bass figure: 16 steps; a letter starts a note, '-' holds it,
// '.' rests. R root, F fifth, O octave, T third, A a step into the next
// bar's root; upper case is accented.
struct BassFigure {
  consteval BassFigure(const char* bar)  // NOLINT(google-explicit-constructor): written as a literal
      : steps(std::string_view(bar).size() == kBarSteps ? bar : throw "a bass figure holds a bar") {}
  std::string_view steps;
};

struct Groove {
  int swing;  // ticks by which the off-beat eighths come late: 0 straight, 80 a triplet shuffle
  DrumPattern intro, verse, chorus;
  BassFigure bass_verse, bass_chorus;
};

// Steady eighths on a rim and a hi-hat, the kick on one and three.
const Groove kStraight = {
    0,
    {{kMaracas, "2...2...2...2...2...2...2...2..."}},
    {{kKick, /*      */ "5.......4.......5.......4......."},
     {kSideStick, /* */ "....3.......3.......3.......3..."},
     {kClosedHat, /* */ "3.2.3.2.3.2.3.2.3.2.3.2.3.2.3.2."}},
    {{kKick, /*      */ "5.....3.4.......5.....3.4......."},
     {kSideStick, /* */ "....3...........3..............."},
     {kSnare, /*     */ "............3...........3.....2."},
     {kRide, /*      */ "3.2.3.2.3.2.3.2.3.2.3.2.3.2.3.2."}},
    "R-----f-O---a---",
    "R-----f-O---f-a-",
};

// A bossa nova: the two-bar clave on the side stick, a soft surdo-like
// kick, a cabasa in sixteenths; the bass in dotted halves.
const Groove kBossa = {
    0,
    {{kSideStick, "3.....3.....3.......3.....3....."}},
    {{kAcousticKick, "4.....2.4.....2.4.....2.4.....2."},
     {kSideStick, /*  */ "3.....3.....3.......3.....3....."},
     {kCabasa, /*     */ "2111211121112111211121112111211."}},
    {{kAcousticKick, "5.....2.5.....2.5.....2.5.....2."},
     {kSideStick, /*  */ "4.....4.....4.......4.....4....."},
     {kCabasa, /*     */ "2111211121112111211121112111211."},
     {kPedalHat, /*   */ "....2.......2.......2.......2..."}},
    "R-----f-F-----r-",
    "R-----f-F-----a-",
};

// A half-time shuffle: swung hats, the backbeat on three.
const Groove kShuffle = {
    80,
    {{kClosedHat, "2.1.2.1.2.1.2.1.2.1.2.1.2.1.2.1."}},
    {{kKick, /*      */ "5.....3.......2.5.....3........."},
     {kSideStick, /* */ "........4...............4......."},
     {kClosedHat, /* */ "3.2.3.2.3.2.3.2.3.2.3.2.3.2.3.2."}},
    {{kKick, /*      */ "5.....3...3...2.5.....3...3....."},
     {kSnare, /*     */ "........5...............5......."},
     {kRide, /*      */ "3.2.3.2.3.2.3.2.3.2.3.2.3.2.3.2."},
     {kOpenHat, /*   */ "..............................3."}},
    "R-------F-------",
    "R-------F---o-a-",
};

// Light sixteenths: accented hats, a syncopated kick, claps on two and four.
const Groove kSixteenths = {
    0,
    {{kMaracas, "2111211121112111211121112111211."}},
    {{kKick, /*      */ "5......3..4.....5......3..4....."},
     {kSideStick, /* */ "....3.......3.......3.......3..."},
     {kClosedHat, /* */ "3121312131213121312131213121312."}},
    {{kKick, /*      */ "5......3..4...2.5......3..4....."},
     {kClap, /*      */ "....4.......4.......4.......4..."},
     {kClosedHat, /* */ "3121312131213121312131213121312."},
     {kOpenHat, /*   */ "..............3...............3."},
     {kTambourine, /**/ "....2.......2.......2.......2..."}},
    "R--o..f...R-----",
    "R--o..f-..R-o-a-",
};

struct Plan {
  const char* file;
  const char* title;
  double bpm;
  int tonic;  // pitch class of the key
  bool minor;
  std::vector<Chord> verse;  // one chord a bar, repeated to fill 8 bars
  std::vector<Chord> chorus;
  int lead, keys, pad, bass;  // General MIDI programs (0-based)
  int comp;                   // accompaniment figure
  const Groove& groove;
  bool encore;  // the chorus once more before the outro: a quick piece stays near two minutes
  uint64_t seed;
};

const int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

class Composer {
 public:
  explicit Composer(const Plan& plan)
      : plan_(plan),
        rnd_(plan.seed),
        tempo_(plan.title),
        lead_("lead"),
        keys_("keys"),
        pad_("pad"),
        bass_("bass"),
        drums_("drums") {}

  std::vector<uint8_t> compose() {
    tempo_.tempo(0, plan_.bpm);
    tempo_.time_signature(0, 4, 2);
    setup(lead_, 0, plan_.lead, 96, 64, 70);
    setup(keys_, 1, plan_.keys, 78, 44, 60);
    setup(pad_, 2, plan_.pad, 62, 84, 80);
    setup(bass_, 3, plan_.bass, 92, 64, 30);
    setup(drums_, kDrums, 0, 70, 64, 50);

    const std::vector<Bar> bars = form();
    for (size_t b = 0; b < bars.size(); ++b) {
      const Chord& next = b + 1 < bars.size() ? *bars[b + 1].chord : home();
      play_bar(static_cast<uint32_t>(b), bars[b], next);
    }
    final_chord(static_cast<uint32_t>(bars.size()), home());
    return midi_file({tempo_, lead_, keys_, pad_, bass_, drums_}, kTicks);
  }

 private:
  enum class Part { Intro, Verse, Chorus, Outro };

  // A rhythm for two bars: (start, length) in eighths.
  using Rhythm = std::vector<std::pair<int, int>>;
  struct Motif {
    Rhythm first, second;
  };

  struct Bar {
    const Chord* chord;
    Part part;
    double level;
    int index = 0;  // bar within its verse or chorus
    int round = 0;
    const Motif* motif = nullptr;  // null: no melody
  };

  Chord home() const { return plan_.minor ? Chord{0, kMin} : Chord{0, kMaj}; }

  // Intro: pad and accompaniment alone; then verse and chorus twice (and
  // the chorus again for an encore); the outro: the verse's first chords,
  // quieter each bar.
  std::vector<Bar> form() {
    verse_ = make_motif();
    chorus_ = make_motif();
    const auto& v = plan_.verse;
    std::vector<Bar> bars;
    bars.reserve(4 + 5 * 8 + 3);  // intro, at most five sections, outro
    for (int i = 0; i < 4; ++i) bars.push_back({&v[i % v.size()], Part::Intro, 0.7 + 0.075 * i});
    const auto section = [&](Part part, int round) {
      const auto& chords = part == Part::Verse ? plan_.verse : plan_.chorus;
      const Motif* motif = part == Part::Verse ? &verse_ : &chorus_;
      for (int i = 0; i < 8; ++i)
        bars.push_back({&chords[i % chords.size()], part, round == 0 ? 0.92 : 1.0, i, round, motif});
    };
    for (int round = 0; round < 2; ++round) {
      section(Part::Verse, round);
      section(Part::Chorus, round);
    }
    if (plan_.encore) section(Part::Chorus, 2);
    for (int i = 0; i < 3; ++i) bars.push_back({&v[i % v.size()], Part::Outro, 0.85 - 0.15 * i});
    return bars;
  }

  void setup(MidiTrack& t, int channel, int program, int volume, int pan, int reverb) {
    if (channel != kDrums) t.program(0, channel, program);
    t.control(0, channel, 7, volume);
    t.control(0, channel, 10, pan);
    t.control(0, channel, 91, reverb);
    t.control(0, channel, 93, channel == kDrums ? 0 : 25);
  }

  int velocity(int base) { return std::clamp(base + rnd_.below(9) - 4, 1, 127); }

  // Ticks from the start of a bar to a sixteenth step; off-beat eighths come
  // late by the groove's swing.
  uint32_t at(int step) const {
    const int swing = step % 4 == 2 ? plan_.groove.swing : 0;
    return static_cast<uint32_t>(step * kSixteenth + swing);
  }
  uint32_t span(int step, int steps) const { return at(step + steps) - at(step); }

  const int* scale() const { return plan_.minor ? kMinorScale : kMajorScale; }

  // Scale step s (0 = the tonic of the melody's octave) as a key number.
  int melody_key(int s) const {
    const int base = 60 + plan_.tonic % 12;  // the tonic from C4 up: the tune lies around C5
    const int octave = static_cast<int>(std::floor(s / 7.0));
    return base + 12 * octave + scale()[s - 7 * octave];
  }

  bool in_chord(int key, const Chord& c) const {
    const int pc = ((key - plan_.tonic - c.root) % 12 + 12) % 12;
    return std::find(c.tones.begin(), c.tones.end(), pc) != c.tones.end();
  }

  Rhythm pick_rhythm() {
    static const Rhythm kRhythms[] = {
        {{0, 2}, {2, 1}, {3, 1}, {4, 3}},
        {{0, 3}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 4}},
        {{0, 4}, {4, 2}, {6, 2}},
        {{1, 1}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 2}, {4, 1}, {5, 3}},
    };
    return kRhythms[rnd_.below(6)];
  }

  Motif make_motif() { return {pick_rhythm(), pick_rhythm()}; }

  // The chord tone nearest to step s, looking a few steps either way.
  int nearest_chord_step(int s, const Chord& c) {
    for (int d = 0; d <= 3; ++d) {
      const int order[2] = {rnd_.chance(0.5) ? d : -d, rnd_.chance(0.5) ? -d : d};
      for (int o : order)
        if (in_chord(melody_key(s + o), c) && s + o >= -2 && s + o <= 9) return s + o;
    }
    return s;
  }

  void melody_bar(uint32_t start, const Bar& bar) {
    const Chord& c = *bar.chord;
    const bool cadence = bar.index == 7 || (bar.index == 3 && bar.round > 0);
    if (cadence) {
      // Phrase ends rest on a chord tone, long.
      step_ = nearest_chord_step(bar.index == 7 ? (step_ > 3 ? 7 : 0) : step_, c);
      lead_.note(start, 0, melody_key(step_), velocity(74), span(0, 12));
      return;
    }
    const Rhythm& r = bar.index % 2 == 0 ? bar.motif->first : bar.motif->second;
    for (const auto& [eighth, eighths] : r) {
      const bool strong = eighth % 4 == 0;
      if (strong) {
        step_ = nearest_chord_step(step_ + rnd_.below(5) - 2, c);
      } else {
        const int move = rnd_.chance(0.7) ? (rnd_.chance(0.5) ? 1 : -1) : (rnd_.chance(0.5) ? 2 : -2);
        step_ = std::clamp(step_ + move, -2, 9);
      }
      // Drift back toward the middle of the range.
      if (step_ > 7 && rnd_.chance(0.5)) step_ -= 2;
      if (step_ < 0 && rnd_.chance(0.5)) step_ += 2;
      const int vel = strong ? 80 : 68;
      lead_.note(start + at(2 * eighth), 0, melody_key(step_), velocity(bar.round ? vel + 4 : vel),
                 span(2 * eighth, 2 * eighths) - 20);
    }
  }

  // The chord's keys from a given lowest key upward.
  std::vector<int> voicing(const Chord& c, int low) const {
    std::vector<int> keys;
    int root = low + ((plan_.tonic + c.root - low) % 12 + 12) % 12;
    for (int t : c.tones) keys.push_back(root + t);
    return keys;
  }

  void play_bar(uint32_t index, const Bar& bar, const Chord& next) {
    const uint32_t start = index * kBar;
    const Chord& c = *bar.chord;
    const auto scaled = [&](int v) { return velocity(static_cast<int>(v * bar.level)); };
    // Pad: the chord held through the bar.
    for (int k : voicing(c, 55)) pad_.note(start, 2, k, scaled(48), kBar - 10);
    accompaniment(start, voicing(c, 60), scaled);
    if (bar.part == Part::Intro) {
      if (index % 2 == 1) bass_.note(start, 3, bass_root(c), scaled(70), kBar - 40);
    } else {
      bass(start, bar.part == Part::Chorus ? plan_.groove.bass_chorus : plan_.groove.bass_verse, c, next, scaled);
    }
    drums(start, index, bar);
    if (bar.motif) melody_bar(start, bar);
  }

  template <typename Scaled>
  void accompaniment(uint32_t start, const std::vector<int>& v, const Scaled& scaled) {
    switch (plan_.comp) {
      case 0: {  // rolling eighths
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i)
          keys_.note(start + at(2 * i), 1, v[order[i] % v.size()] + (i == 5 ? 12 : 0), scaled(i % 2 ? 44 : 54),
                     span(2 * i, 2) + 60);
        break;
      }
      case 1: {  // broken chord on the beats
        for (int i = 0; i < 4; ++i)
          keys_.note(start + at(4 * i), 1, v[(i + (i == 3)) % v.size()], scaled(i ? 46 : 56), kTicks);
        break;
      }
      case 2: {  // gentle strums on one and the "and" of two
        for (size_t i = 0; i < v.size(); ++i) {
          const uint32_t roll = 18 * static_cast<uint32_t>(i);
          keys_.note(start + roll, 1, v[i], scaled(52), span(0, 6));
          keys_.note(start + at(6) + roll, 1, v[i], scaled(42), span(6, 10));
        }
        break;
      }
      default: {  // bossa comping: short chords off the beat
        const struct { int step, steps, vel; } stabs[] = {{0, 3, 50}, {6, 2, 42}, {10, 2, 40}, {12, 4, 46}};
        for (const auto& s : stabs)
          for (int k : v) keys_.note(start + at(s.step), 1, k, scaled(s.vel), span(s.step, s.steps) - 15);
        break;
      }
    }
  }

  int bass_root(const Chord& c) const { return 36 + ((plan_.tonic + c.root) % 12 + 12) % 12; }

  template <typename Scaled>
  void bass(uint32_t start, const BassFigure& figure, const Chord& c, const Chord& next, const Scaled& scaled) {
    const int root = bass_root(c);
    for (int step = 0; step < kBarSteps; ++step) {
      const char n = figure.steps[static_cast<size_t>(step)];
      if (n == '-' || n == '.') continue;
      int steps = 1;
      while (step + steps < kBarSteps && figure.steps[static_cast<size_t>(step) + static_cast<size_t>(steps)] == '-')
        ++steps;
      int key = root;
      switch (n | 0x20) {  // the letter in lower case
        case 'f': key = root + 7; break;
        case 'o': key = root + 12; break;
        case 't': key = root + c.tones[1]; break;
        case 'a': {
          // From a semitone below or a whole step above the next root.
          const int target = bass_root(next);
          key = rnd_.chance(0.5) ? target - 1 : target + 2;
          break;
        }
        default: break;
      }
      const bool accent = n >= 'A' && n <= 'Z';
      bass_.note(start + at(step), 3, key, scaled(accent ? 82 : 66), span(step, steps) - 20);
    }
  }

  void drums(uint32_t start, uint32_t index, const Bar& bar) {
    const Groove& g = plan_.groove;
    const DrumPattern& pattern = bar.part == Part::Intro ? g.intro : (bar.part == Part::Chorus ? g.chorus : g.verse);
    const double level = bar.part == Part::Intro ? 0.6 * bar.level : bar.level;
    const size_t half = (index % 2) * kBarSteps;  // which bar of the two-bar pattern
    for (const DrumLine& line : pattern) {
      for (size_t step = 0; step < kBarSteps; ++step) {
        const char d = line.steps[half + step];
        if (d < '1' || d > '9') continue;
        drums_.note(start + at(static_cast<int>(step)), kDrums, line.key,
                    velocity(static_cast<int>((12 * (d - '0') + 8) * level)), kSixteenth);
      }
    }
    if (bar.part == Part::Chorus && bar.index == 0) drums_.note(start, kDrums, kCrash, velocity(44), kSixteenth);
  }

  void final_chord(uint32_t index, const Chord& c) {
    const uint32_t start = index * kBar;
    for (int k : voicing(c, 55)) pad_.note(start, 2, k, velocity(50), 2 * kBar);
    for (int k : voicing(c, 60)) keys_.note(start, 1, k, velocity(48), 2 * kBar);
    lead_.note(start, 0, melody_key(0), velocity(62), 2 * kBar);
    bass_.note(start, 3, 36 + plan_.tonic % 12, velocity(66), 2 * kBar);
    drums_.note(start, kDrums, kCrash, velocity(30), kBar);
    // A silent last beat, so players do not cut the ring of the chord.
    drums_.note(start + 3 * kBar - 10, kDrums, kClosedHat, 1, 5);
  }

  const Plan& plan_;
  Random rnd_;
  MidiTrack tempo_, lead_, keys_, pad_, bass_, drums_;
  Motif verse_, chorus_;
  int step_ = 2;
};

}  // namespace

void write_music(Output& out) {
  // Keys given by pitch class: 0 C, 2 D, 5 F, 9 A.
  // clang-format off
  const Plan plans[] = {
      {"music/track1.mid", "Drift", 84, 5, false,
       {{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kMaj}},
       {{5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin}},
       73, 4, 89, 33, 0, kStraight, false, 101},
      {"music/track2.mid", "Glass Garden", 104, 2, false,
       {{0, kMaj7}, {7, kMaj}, {9, kMin7}, {5, kMaj7}},
       {{5, kMaj7}, {0, kMaj}, {2, kMin7}, {7, kDom7}},
       12, 24, 48, 32, 3, kBossa, true, 202},
      {"music/track3.mid", "Night Tiles", 80, 9, true,
       {{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}},
       {{5, kMin7}, {10, kMaj}, {3, kMaj7}, {7, kMaj}},
       11, 0, 88, 35, 1, kShuffle, false, 303},
      {"music/track4.mid", "Cloud Steps", 108, 0, false,
       {{2, kMin7}, {7, kDom7}, {0, kMaj7}, {9, kMin7}},
       {{5, kMaj7}, {4, kMin7}, {2, kMin7}, {7, kDom7}},
       8, 27, 52, 34, 2, kSixteenths, true, 404},
  };
  // clang-format on
  for (const Plan& plan : plans) {
    Composer composer(plan);
    const std::vector<uint8_t> bytes = composer.compose();
    out.write_bytes(plan.file, bytes);
  }
}

}  // namespace datagen
