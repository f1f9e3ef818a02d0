#pragma once

#include <string_view>

namespace plat {

// Opens a web link in the default browser; the result is not known.
void shell_open(std::string_view url);

struct OsVersion {
  unsigned major = 10;
  unsigned minor = 0;
};
// A fixed version that every check of the game accepts.
OsVersion os_version();

// Ends the process with the code; static destructors run.
[[noreturn]] void exit_process(int code);

}  // namespace plat
