// bench_settings_file FILE TEXT: writes TEXT as a settings file the program
// reads ("vorlix.cfg"), so that the idle measurement can start the program
// in a given mode.

#include <cstdio>

#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_settings_file FILE TEXT\n");
    return 2;
  }
  return WriteKeyedFile(argv[1], argv[2], vorlix_keys::kSettings) ? 0 : 1;
}
