#pragma once

// The keyed file: the enciphered container of the settings file, the saved
// games, the options files and the help text.
//
//   offset 0: c = n - n % 8 + 8 bytes, the padded text enciphered (des.h)
//   offset c: 4 bytes, Crc32 of the n text bytes, little-endian
//
// An empty text makes a 12-byte file. The key is a text of which the first
// 8 bytes are used (vorlix_keys.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// False when the file cannot be written, or would be larger than the
// reader takes (config::kMaxKeyedFileBytes); the old file is then
// untouched (the new one is written beside it and renamed over it).
bool WriteKeyedFile(std::string_view path, std::string_view text, std::string_view key);

// True with the text (any bytes, zero bytes included); false for a missing
// or unreadable file, a file under 4 bytes or over
// config::kMaxKeyedFileBytes, an impossible length or a CRC that does not
// match, which is also what a wrong key gives, and when the memory for the
// text cannot be had. text is untouched on failure.
bool ReadKeyedFile(std::string_view path, std::string& text, std::string_view key);

namespace config {

// The largest keyed file that is read or written. The largest the program
// makes is a save: two move logs (the running game and the last finished
// one) of about 36 bytes a launch and 9 a cube of a wave, a Top-10 text
// and two hundred small keys (6 KB): a long game of two thousand launches
// with a wave every few of them logs about 100 KB. Half a megabyte is room
// for two games a few times that long, and costs the reader of the worst
// text (a quarter of a million keys) some 50 ms and a few megabytes; a
// larger file is damaged or not ours, and is refused before it is read.
inline constexpr uint64_t kMaxKeyedFileBytes = uint64_t{512} << 10;

// The size of the keyed file of a text of n bytes.
constexpr uint64_t keyed_file_bytes(uint64_t n) { return n - n % 8 + 8 + 4; }
// Whether the keyed file of a text of n bytes is one the reader takes.
constexpr bool fits_keyed_file(uint64_t n) { return keyed_file_bytes(n) <= kMaxKeyedFileBytes; }

// The same container in memory, for the data-set builder and the tests.
std::vector<uint8_t> encode_keyed_file(std::string_view text, std::string_view key);
bool decode_keyed_file(std::span<const uint8_t> file, std::string& text, std::string_view key);

}  // namespace config
