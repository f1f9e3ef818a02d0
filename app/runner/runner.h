#pragma once

// Runs the program on the headless backend from a script: a virtual clock
// from 0, a desktop of the given size, what the program shows and opens
// printed as it happens, and the script's reports on standard output.

#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/script.h"
#include "plat/types.h"

namespace runner {

struct Options {
  std::string script_path;  // "-": standard input; empty: no script
  std::string out_dir = ".";
  plat::Size desktop{1280, 1024};
  bool no_sound = false;     // no sound device and no mixer
  uint32_t time_limit = 0;   // virtual ms; 0: none
  bool synthetic_font = false;
};

// False with a message for arguments it does not understand.
bool parse_arguments(int argc, char** argv, Options& options, std::string& error);

// The program's exit code.
int run(const Options& options, const std::vector<Command>& commands);

// FNV-1a, 64 bits, of the pixels as red, green, blue bytes, rows from the top.
uint64_t hash_pixels(const std::vector<uint32_t>& rgb);

}  // namespace runner
