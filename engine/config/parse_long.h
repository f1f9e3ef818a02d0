#pragma once

// The one conversion for every place where the game reads a decimal number
// from text the way the C runtime's atol does: leading white space, an
// optional sign, then decimal digits up to the first other character (0
// when there are none).
//
// The game's runtime had a 32-bit long whose atol saturated on overflow;
// here long is 64 bits and a plain atol would wrap when the result is
// stored in an int ("4294967396" would become 100 and pass range checks).
// So values beyond the 32-bit range saturate to INT32_MIN or INT32_MAX, and
// range checks apply to that.

#include <cstdint>
#include <string>

namespace config {

int32_t parse_long(const char* text);
inline int32_t parse_long(const std::string& text) { return parse_long(text.c_str()); }

}  // namespace config
