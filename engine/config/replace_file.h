#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace config {

// Makes the file at path (a game path: '\\' or '/', case looked up as
// plat::native_path does) hold exactly bytes, or leaves the old file as it
// was. The bytes go to a new file beside it, every write is checked, the
// data is synced, and only then is the new file renamed over the old one:
// a crash, a kill or a full disk can no longer leave a cut-off settings
// file or save. False on any failure; a failed attempt leaves no temporary
// file behind.
bool replace_file(std::string_view path, std::span<const uint8_t> bytes);

}  // namespace config
