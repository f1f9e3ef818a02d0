#pragma once

// The headless backend's entries of the backend table (headless_backend.cpp),
// each defined beside the state it uses.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/common/backend.h"

namespace plat::headless::entries {

// headless.cpp: runs the script's steps that are due.
void pump_events();

// headless_audio.cpp: the injected mixer faults, the scripted tracks and the
// record of mixer calls and MCI commands (which can also hold a command).
bool audio_output_present();
bool wave_out_probe();
bool mixer_open_allowed();
bool message_window_allowed();
std::unique_ptr<detail::SequencerTrack> open_sequencer_track(const std::string& native_path, uint32_t* error);
void record_mixer_call(bool set, uint32_t control_id, std::span<const uint32_t> values, bool ok);
void mci_command_begins(std::string_view command);
void mci_command_ended(std::string_view command, uint32_t result, std::string_view reply);

}  // namespace plat::headless::entries
