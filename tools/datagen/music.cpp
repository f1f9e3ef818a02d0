// Background music: four calm General MIDI pieces of about two minutes,
// composed here from a plan each (key, tempo, chord progressions, sounds)
// and a fixed seed: a soft intro, a verse and a chorus twice over, and an
// outro that settles on the home chord. Melody, accompaniment, pad, bass
// and a light drum kit each have a track of their own.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/data_set.h"
#include "tools/datagen/midi.h"
#include "tools/datagen/random.h"

namespace datagen {

namespace {

constexpr int kTicks = 480;  // per quarter note
constexpr int kBar = 4 * kTicks;
constexpr int kEighth = kTicks / 2;
constexpr int kDrums = 9;  // General MIDI percussion channel

struct Chord {
  int root;                 // semitones above the key's tonic
  std::vector<int> tones;   // above the root
};

const std::vector<int> kMaj = {0, 4, 7};
const std::vector<int> kMin = {0, 3, 7};
const std::vector<int> kMaj7 = {0, 4, 7, 11};
const std::vector<int> kMin7 = {0, 3, 7, 10};
const std::vector<int> kDom7 = {0, 4, 7, 10};

struct Plan {
  const char* file;
  const char* title;
  double bpm;
  int tonic;      // pitch class of the key
  bool minor;
  std::vector<Chord> verse;   // one chord a bar, repeated to fill 8 bars
  std::vector<Chord> chorus;
  int lead, keys, pad, bass;  // General MIDI programs (0-based)
  int comp;                   // accompaniment figure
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

    const Chord home = plan_.minor ? Chord{0, kMin} : Chord{0, kMaj};
    uint32_t bar = 0;
    // Intro: pad and accompaniment alone.
    for (int i = 0; i < 4; ++i) play_bar(bar++, plan_.verse[i % plan_.verse.size()], Part::Intro, 0.7 + 0.075 * i);
    const Motif verse = make_motif(), chorus = make_motif();
    for (int round = 0; round < 2; ++round) {
      for (Part part : {Part::Verse, Part::Chorus}) {
        const auto& chords = part == Part::Verse ? plan_.verse : plan_.chorus;
        const Motif& motif = part == Part::Verse ? verse : chorus;
        for (int i = 0; i < 8; ++i) {
          const Chord& c = chords[i % chords.size()];
          play_bar(bar, c, part, round == 0 ? 0.92 : 1.0);
          melody_bar(bar, c, motif, i, round);
          ++bar;
        }
      }
    }
    // Outro: the verse's first chords, quieter each bar, then home.
    for (int i = 0; i < 3; ++i) play_bar(bar++, plan_.verse[i % plan_.verse.size()], Part::Outro, 0.85 - 0.15 * i);
    final_chord(bar, home);
    return midi_file({tempo_, lead_, keys_, pad_, bass_, drums_}, kTicks);
  }

 private:
  enum class Part { Intro, Verse, Chorus, Outro };

  // A rhythm for two bars: (start, length) in eighths.
  using Rhythm = std::vector<std::pair<int, int>>;
  struct Motif {
    Rhythm first, second;
  };

  void setup(MidiTrack& t, int channel, int program, int volume, int pan, int reverb) {
    if (channel != kDrums) t.program(0, channel, program);
    t.control(0, channel, 7, volume);
    t.control(0, channel, 10, pan);
    t.control(0, channel, 91, reverb);
    t.control(0, channel, 93, channel == kDrums ? 0 : 25);
  }

  int velocity(int base) { return std::clamp(base + rnd_.below(9) - 4, 1, 127); }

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

  void melody_bar(uint32_t bar, const Chord& c, const Motif& motif, int index, int round) {
    const uint32_t start = bar * kBar;
    const bool cadence = index == 7 || (index == 3 && round == 1);
    if (cadence) {
      // Phrase ends rest on a chord tone, long.
      step_ = nearest_chord_step(index == 7 ? (step_ > 3 ? 7 : 0) : step_, c);
      lead_.note(start, 0, melody_key(step_), velocity(74), 6 * kEighth);
      return;
    }
    const Rhythm& r = index % 2 == 0 ? motif.first : motif.second;
    for (size_t n = 0; n < r.size(); ++n) {
      const bool strong = r[n].first % 4 == 0;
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
      lead_.note(start + r[n].first * kEighth, 0, melody_key(step_), velocity(round ? vel + 4 : vel),
                 r[n].second * kEighth - 20);
    }
  }

  // The chord's keys from a given lowest key upward.
  std::vector<int> voicing(const Chord& c, int low) const {
    std::vector<int> keys;
    int root = low + ((plan_.tonic + c.root - low) % 12 + 12) % 12;
    for (int t : c.tones) keys.push_back(root + t);
    return keys;
  }

  void play_bar(uint32_t bar, const Chord& c, Part part, double level) {
    const uint32_t start = bar * kBar;
    const auto scaled = [&](int v) { return velocity(static_cast<int>(v * level)); };
    // Pad: the chord held through the bar.
    for (int k : voicing(c, 55)) pad_.note(start, 2, k, scaled(48), kBar - 10);
    // Accompaniment figure.
    const std::vector<int> v = voicing(c, 60);
    switch (plan_.comp) {
      case 0: {  // rolling eighths
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i)
          keys_.note(start + i * kEighth, 1, v[order[i] % v.size()] + (i == 5 ? 12 : 0), scaled(i % 2 ? 44 : 54), kEighth + 60);
        break;
      }
      case 1: {  // broken chord on the beats
        for (int i = 0; i < 4; ++i) keys_.note(start + i * kTicks, 1, v[(i + (i == 3)) % v.size()], scaled(i ? 46 : 56), kTicks);
        break;
      }
      default: {  // gentle strums on one and the "and" of two
        for (size_t i = 0; i < v.size(); ++i) {
          keys_.note(start + 18 * static_cast<uint32_t>(i), 1, v[i], scaled(52), 3 * kEighth);
          keys_.note(start + 3 * kEighth + 18 * static_cast<uint32_t>(i), 1, v[i], scaled(42), 5 * kEighth);
        }
        break;
      }
    }
    // Bass: root, fifth, root, and a step toward the next bar.
    const int root = 36 + ((plan_.tonic + c.root) % 12 + 12) % 12;
    if (part != Part::Intro) {
      bass_.note(start, 3, root, scaled(82), 3 * kEighth - 20);
      bass_.note(start + 3 * kEighth, 3, root + 7, scaled(66), kEighth - 10);
      bass_.note(start + 2 * kTicks, 3, root + 12, scaled(72), kTicks - 20);
      bass_.note(start + 3 * kTicks, 3, root + (rnd_.chance(0.5) ? 7 : 5), scaled(64), kTicks - 30);
    } else if (bar % 2 == 1) {
      bass_.note(start, 3, root, scaled(70), kBar - 40);
    }
    drums(start, part, level);
  }

  void drums(uint32_t start, Part part, double level) {
    const auto hit = [&](int beat_eighth, int key, int vel) {
      drums_.note(start + beat_eighth * kEighth, kDrums, key, velocity(static_cast<int>(vel * level)), kEighth / 2);
    };
    if (part == Part::Intro) {
      for (int i = 0; i < 8; i += 2) hit(i, 70, 30);  // maracas
      return;
    }
    const bool chorus = part == Part::Chorus;
    hit(0, 36, 66);
    hit(4, 36, 58);
    if (chorus) hit(3, 36, 44);
    hit(2, 37, 42);
    hit(6, chorus ? 38 : 37, chorus ? 46 : 42);
    for (int i = 0; i < 8; ++i) hit(i, chorus ? 51 : 42, i % 2 ? 26 : 36);
    if (part == Part::Outro) return;
    if (chorus && start % (8 * kBar) == 0) hit(0, 49, 44);
  }

  void final_chord(uint32_t bar, const Chord& c) {
    const uint32_t start = bar * kBar;
    for (int k : voicing(c, 55)) pad_.note(start, 2, k, velocity(50), 2 * kBar);
    for (int k : voicing(c, 60)) keys_.note(start, 1, k, velocity(48), 2 * kBar);
    lead_.note(start, 0, melody_key(0), velocity(62), 2 * kBar);
    bass_.note(start, 3, 36 + plan_.tonic % 12, velocity(66), 2 * kBar);
    drums_.note(start, kDrums, 49, velocity(30), kBar);
    // A silent last beat, so players do not cut the ring of the chord.
    drums_.note(start + 3 * kBar - 10, kDrums, 42, 1, 5);
  }

  const Plan& plan_;
  Random rnd_;
  MidiTrack tempo_, lead_, keys_, pad_, bass_, drums_;
  int step_ = 2;
};

}  // namespace

void write_music(Output& out) {
  // Keys given by pitch class: 0 C, 2 D, 5 F, 9 A.
  const Plan plans[] = {
      {"music/track1.mid", "Drift", 84, 5, false,
       {{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kMaj}},
       {{5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin}},
       73, 4, 89, 33, 0, 101},
      {"music/track2.mid", "Glass Garden", 96, 2, false,
       {{0, kMaj}, {7, kMaj}, {9, kMin}, {5, kMaj}},
       {{5, kMaj}, {0, kMaj}, {7, kMaj}, {9, kMin}},
       12, 46, 48, 32, 1, 202},
      {"music/track3.mid", "Night Tiles", 76, 9, true,
       {{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}},
       {{5, kMin7}, {10, kMaj}, {3, kMaj7}, {7, kMaj}},
       11, 0, 88, 35, 0, 303},
      {"music/track4.mid", "Cloud Steps", 100, 0, false,
       {{2, kMin7}, {7, kDom7}, {0, kMaj7}, {9, kMin7}},
       {{5, kMaj7}, {4, kMin7}, {2, kMin7}, {7, kDom7}},
       8, 24, 52, 32, 2, 404},
  };
  for (const Plan& plan : plans) {
    Composer composer(plan);
    const std::vector<uint8_t> bytes = composer.compose();
    out.write_bytes(plan.file, bytes);
  }
}

}  // namespace datagen
