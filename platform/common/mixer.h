#pragma once

// The process's virtual mixer behind plat::MixerDevice.

#include <cstdint>

#include "plat/audio.h"

namespace plat::detail {

struct LineSetup {
  bool present = true;
  bool disabled = false;  // the volume control is there but refuses changes
  uint32_t min = 0;
  uint32_t max = 65535;
};

// Three present lines at their maximum, unmuted, with the default range.
// Open devices stay open.
void reset_mixer();
// The line's value becomes its new maximum.
void configure_line(LineKind line, const LineSetup& setup);
// Another program moved the line: every open device hears of it.
void change_line_externally(LineKind line, uint32_t value);
uint32_t mixer_line_value(LineKind line);
bool mixer_line_muted(LineKind line);
// The scale this program applies to its output on the line: 0 .. 1, 0
// while muted. Safe to read from an audio thread.
float mixer_line_gain(LineKind line);
int open_mixer_count();

}  // namespace plat::detail
