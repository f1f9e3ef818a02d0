#pragma once

// SDL2_mixer behind plat/audio.h: one output opened on first use and never
// closed (the players' static destructors still use it), one mixer channel
// per sound buffer plus one for the system player, and MIDI music through
// SDL_mixer's FluidSynth decoder.

namespace plat::sdl {

// Opens the audio output on the first call; false when no device could be
// opened, which every audio call then reports as "no sound".
bool ensure_audio();

// The system player's voice is sounding.
bool system_voice_playing();

}  // namespace plat::sdl
