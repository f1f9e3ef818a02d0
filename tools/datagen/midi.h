#pragma once

// A small Standard MIDI File writer (format 1): tracks of timed channel
// events, each written sorted by time with running-free status bytes and
// variable-length delta times, ended by an end-of-track event.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class MidiTrack {
 public:
  explicit MidiTrack(std::string name) : name_(std::move(name)) {}

  void note(uint32_t tick, int channel, int key, int velocity, uint32_t length);
  void program(uint32_t tick, int channel, int program);
  void control(uint32_t tick, int channel, int controller, int value);
  // Meta events, for the first track.
  void tempo(uint32_t tick, double beats_per_minute);
  void time_signature(uint32_t tick, int numerator, int denominator_power);

  // The whole "MTrk" chunk.
  std::vector<uint8_t> chunk() const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // at one tick: controls first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
  };
  void add(uint32_t tick, int order, std::vector<uint8_t> bytes);

  std::string name_;
  std::vector<Event> events_;
};

// The file: header chunk (format 1, ticks per quarter note) and the tracks.
std::vector<uint8_t> midi_file(const std::vector<MidiTrack>& tracks, int ticks_per_quarter);

}  // namespace datagen
