#pragma once

// The SDL backend's entries of the backend table (sdl_backend.cpp), each
// defined beside the SDL state it uses. Free of SDL itself.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/common/backend.h"

namespace plat::sdl::entries {

// sdl_events.cpp: SDL's pending events into the queue, then the windows'
// batched paints and flushes.
void pump_events();
// sdl_video.cpp: a user event that ends SDL's wait.
void wake();

// sdl_audio.cpp: the audio device, the gains of the mixer lines, MIDI tracks
// through SDL_mixer.
bool audio_output_present();
bool wave_out_probe();
void mixer_line_changed(LineKind line);
std::unique_ptr<detail::SequencerTrack> open_sequencer_track(const std::string& native_path, uint32_t* error);

}  // namespace plat::sdl::entries
