// The seven sound effects, synthesised: 16-bit mono PCM at 22050 Hz in
// WAV files with the canonical 44-byte header and nothing else (the
// program's sound buffers read the format at offset 20, the length at 40
// and the samples from 44, and walk no chunks).
//
// Effects are short, because the system player drops an effect asked for
// while another plays; each starts and ends at rest, with short fades, so
// that nothing clicks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/le_bytes.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/random.h"

namespace datagen {

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * M_PI;

using Signal = std::vector<double>;

Signal silence(double seconds) { return Signal(static_cast<size_t>(seconds * kRate), 0.0); }

double time_of(size_t i) { return static_cast<double>(i) / kRate; }

// Adds a tone whose frequency glides exponentially from f0 to f1, with an
// attack and an exponential decay, plus overtones at the given ratios.
struct Tone {
  double start = 0;     // seconds
  double f0 = 440;
  double f1 = 440;
  double glide = 0.1;   // seconds from f0 to f1
  double gain = 0.5;
  double attack = 0.004;
  double decay = 0.1;   // time constant in seconds
  std::vector<std::pair<double, double>> partials = {{1, 1}};  // ratio, gain
};

void add_tone(Signal& s, const Tone& t) {
  double phase[8] = {};
  for (size_t i = static_cast<size_t>(t.start * kRate); i < s.size(); ++i) {
    const double local = time_of(i) - t.start;
    const double k = std::min(1.0, local / t.glide);
    const double f = t.f0 * std::pow(t.f1 / t.f0, k);
    const double env = std::min(1.0, local / t.attack) * std::exp(-local / t.decay);
    double v = 0;
    for (size_t p = 0; p < t.partials.size() && p < 8; ++p) {
      phase[p] += kTwoPi * f * t.partials[p].first / kRate;
      // Higher partials die sooner, as in struck things.
      v += t.partials[p].second * std::sin(phase[p]) * std::exp(-local * (t.partials[p].first - 1) * 6);
    }
    s[i] += t.gain * env * v;
  }
}

// Noise through a resonant band-pass whose centre moves from c0 to c1 (Hz).
void add_noise_sweep(Signal& s, uint64_t seed, double c0, double c1, double q, double gain,
                     const std::function<double(double)>& envelope) {
  Random rnd(seed);
  double low = 0, band = 0;
  const double duration = time_of(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = time_of(i);
    const double centre = c0 * std::pow(c1 / c0, t / duration);
    const double f = 2 * std::sin(M_PI * std::min(centre, kRate / 6.0) / kRate);
    const double in = rnd.range(-1, 1);
    // A state-variable filter: stable for these settings and cheap.
    low += f * band;
    const double high = in - low - band / q;
    band += f * high;
    s[i] += gain * envelope(t) * band;
  }
}

void fade_ends(Signal& s, double fade_in, double fade_out) {
  const size_t in = std::min(s.size(), static_cast<size_t>(fade_in * kRate));
  const size_t out = std::min(s.size(), static_cast<size_t>(fade_out * kRate));
  for (size_t i = 0; i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / static_cast<double>(in));
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / static_cast<double>(out));
  if (!s.empty()) {
    s.front() = 0;
    s.back() = 0;
  }
}

void normalise(Signal& s, double peak) {
  double m = 1e-9;
  for (double v : s) m = std::max(m, std::abs(v));
  for (double& v : s) v *= peak / m;
}

std::vector<uint8_t> wav_file(const Signal& s) {
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  std::vector<uint8_t> out(44 + static_cast<size_t>(data));
  auto u32 = [&](size_t at, uint32_t v) { le_bytes::store32(out.data() + at, v); };
  auto u16 = [&](size_t at, uint16_t v) { le_bytes::store16(out.data() + at, v); };
  auto tag = [&](size_t at, const char* t) { std::copy_n(t, 4, out.begin() + static_cast<ptrdiff_t>(at)); };
  tag(0, "RIFF");
  u32(4, 36 + data);
  tag(8, "WAVE");
  tag(12, "fmt ");
  u32(16, 16);
  u16(20, 1);  // PCM
  u16(22, 1);  // mono
  u32(24, kRate);
  u32(28, kRate * 2);
  u16(32, 2);
  u16(34, 16);
  tag(36, "data");
  u32(40, data);
  for (size_t i = 0; i < s.size(); ++i) {
    const auto q = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767));
    u16(44 + 2 * i, static_cast<uint16_t>(q));
  }
  return out;
}

void write_sound(Output& out, const std::string& path, Signal s, double peak, double fade_out = 0.006) {
  normalise(s, peak);
  fade_ends(s, 0.0015, fade_out);
  const std::vector<uint8_t> bytes = wav_file(s);
  out.write_bytes(path, bytes);
}

Signal click() {
  // A soft wooden tick.
  Signal s = silence(0.04);
  add_tone(s, {.f0 = 1900, .f1 = 1500, .glide = 0.02, .gain = 0.6, .attack = 0.0008, .decay = 0.006,
               .partials = {{1, 1}, {2.3, 0.3}}});
  add_tone(s, {.f0 = 520, .f1 = 420, .glide = 0.03, .gain = 0.5, .attack = 0.001, .decay = 0.01});
  return s;
}

Signal blip(double f) {
  Signal s = silence(0.1);
  add_tone(s, {.f0 = f, .f1 = f * 1.5, .glide = 0.05, .gain = 0.7, .attack = 0.003, .decay = 0.035,
               .partials = {{1, 1}, {2, 0.2}}});
  return s;
}

Signal launch() {
  // A short whoosh that rises as the cube leaves.
  Signal s = silence(0.14);
  add_noise_sweep(s, 21, 500, 2800, 2.2, 1.0, [](double t) { return std::sin(M_PI * std::min(1.0, t / 0.14)); });
  add_tone(s, {.f0 = 260, .f1 = 520, .glide = 0.12, .gain = 0.25, .attack = 0.01, .decay = 0.06});
  return s;
}

std::vector<std::pair<double, double>> bell() { return {{1, 1}, {2.0, 0.35}, {2.76, 0.25}, {4.07, 0.1}}; }

Signal new_cubes() {
  // Three bell notes rising: something is on its way.
  Signal s = silence(0.42);
  const double notes[] = {659.26, 830.61, 987.77};  // E5, G#5, B5
  for (int i = 0; i < 3; ++i)
    add_tone(s, {.start = 0.06 * i, .f0 = notes[i], .f1 = notes[i], .gain = 0.5, .attack = 0.002, .decay = 0.12,
                 .partials = bell()});
  return s;
}

Signal explosion() {
  // A soft pop and a puff, with a few glints: cubes bursting into sparkles.
  Signal s = silence(0.36);
  add_noise_sweep(s, 33, 2600, 260, 0.9, 1.0, [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t / 0.07); });
  add_tone(s, {.f0 = 180, .f1 = 70, .glide = 0.12, .gain = 0.8, .attack = 0.002, .decay = 0.06});
  const double glints[] = {2093, 2637, 3136};
  for (int i = 0; i < 3; ++i)
    add_tone(s, {.start = 0.03 + 0.045 * i, .f0 = glints[i], .f1 = glints[i], .gain = 0.12, .attack = 0.001,
                 .decay = 0.05, .partials = bell()});
  return s;
}

Signal colour_cleared() {
  // A bright rising arpeggio that opens into a held major chord.
  Signal s = silence(0.82);
  const double notes[] = {523.25, 659.26, 783.99, 1046.5};  // C5 E5 G5 C6
  const std::vector<std::pair<double, double>> brass = {{1, 1}, {2, 0.45}, {3, 0.25}, {4, 0.12}};
  for (int i = 0; i < 4; ++i)
    add_tone(s, {.start = 0.08 * i, .f0 = notes[i], .f1 = notes[i], .gain = 0.35, .attack = 0.006, .decay = 0.18,
                 .partials = brass});
  for (double f : {523.25, 659.26, 783.99, 1046.5})
    add_tone(s, {.start = 0.34, .f0 = f, .f1 = f * 1.003, .glide = 0.4, .gain = 0.18, .attack = 0.03, .decay = 0.22,
                 .partials = bell()});
  return s;
}

}  // namespace

void write_sounds(Output& out) {
  write_sound(out, "wav/i0.wav", click(), 0.55, 0.004);
  write_sound(out, "wav/i1.wav", blip(880), 0.5);
  write_sound(out, "wav/i2.wav", blip(660), 0.5);
  write_sound(out, "wav/g0.wav", launch(), 0.6);
  write_sound(out, "wav/g1.wav", new_cubes(), 0.6, 0.04);
  write_sound(out, "wav/g2.wav", explosion(), 0.7, 0.04);
  write_sound(out, "wav/g3.wav", colour_cleared(), 0.65, 0.08);
}

}  // namespace datagen
