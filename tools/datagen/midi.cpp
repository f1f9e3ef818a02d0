/*
 * Turns timed note, control and tempo calls into the bytes of a Standard MIDI File. Events may be
 * added in any order: chunk() sorts a copy and converts absolute ticks to delta times, and
 * midi_file() puts the header in front of the tracks' chunks.
 */
#include "tools/datagen/midi.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Data bytes must keep the top bit clear, or a reader would take them for status bytes.
uint8_t byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

// Collects 7-bit groups from the low end, then emits them in reverse; 200 becomes 0x81 0x48. Five
// groups are enough for 32 bits.
void put_vlq(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(buf[--n]);
}

void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void MidiTrack::add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
  events_.push_back({tick, order, std::move(bytes)});
}

// Velocity is raised to at least 1 because a note-on with velocity 0 means note-off. A length of 0
// becomes 1, since at an equal tick the note-off would sort before its own note-on.
void MidiTrack::note(uint32_t tick, int channel, int key, int velocity, uint32_t length) {
  const uint8_t ch = static_cast<uint8_t>(channel & 0x0F);
  add(tick, 2, {static_cast<uint8_t>(0x90 | ch), byte(key), byte(std::max(1, velocity))});
  add(tick + std::max<uint32_t>(length, 1), 1, {static_cast<uint8_t>(0x80 | ch), byte(key), 0});
}

void MidiTrack::program(uint32_t tick, int channel, int program) {
  add(tick, 0, {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), byte(program)});
}

void MidiTrack::control(uint32_t tick, int channel, int controller, int value) {
  add(tick, 0, {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), byte(controller), byte(value)});
}

// Stored as microseconds per quarter note in three bytes: 120 gives 500000, or 07 A1 20.
void MidiTrack::tempo(uint32_t tick, double beats_per_minute) {
  const auto us = static_cast<uint32_t>(std::lround(60e6 / beats_per_minute));
  add(tick, 0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
}

void MidiTrack::time_signature(uint32_t tick, int numerator, int denominator_power) {
  add(tick, 0, {0xFF, 0x58, 0x04, byte(numerator), byte(denominator_power), 24, 8});
}

std::vector<uint8_t> MidiTrack::chunk() const {
  std::vector<Event> sorted = events_;
  // Stable, so events with equal tick and order keep the order they were added in.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  std::vector<uint8_t> body;
  body.push_back(0);
  body.push_back(0xFF);
  body.push_back(0x03);
  put_vlq(body, static_cast<uint32_t>(name_.size()));
  body.insert(body.end(), name_.begin(), name_.end());
  uint32_t now = 0;
  for (const Event& e : sorted) {
    put_vlq(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  put_be(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> midi_file(const std::vector<MidiTrack>& tracks, int ticks_per_quarter) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  put_be(out, 6, 4);
  put_be(out, 1, 2);
  put_be(out, static_cast<uint32_t>(tracks.size()), 2);
  // Must stay below 0x8000, as a set top bit would select SMPTE time.
  put_be(out, static_cast<uint32_t>(ticks_per_quarter), 2);
  for (const MidiTrack& t : tracks) {
    const std::vector<uint8_t> c = t.chunk();
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

}  // namespace datagen
