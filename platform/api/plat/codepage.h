#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Code page 1252 text to UTF-8 (the five undefined bytes map to U+FFFD).
std::string cp1252_to_utf8(std::string_view text);
// UTF-8 to code page 1252; characters it cannot hold are dropped.
std::string utf8_to_cp1252(std::string_view utf8);
// UTF-8 to code page 437; characters it cannot hold become '?'.
std::string utf8_to_cp437(std::string_view utf8);

// Decodes one UTF-8 character at pos, advancing pos; malformed bytes yield
// U+FFFD and advance by one.
char32_t next_utf8(std::string_view utf8, size_t& pos);

}  // namespace plat
