#pragma once

// Helpers of the cipher tests, written from the format's description alone.

#include <cstdint>
#include <string>
#include <vector>

namespace cipher_test {

// Exchanges 0x80<->0x02, 0x40<->0x01, 0x20<->0x08, 0x10<->0x04: the files'
// cipher is standard DES with this exchange on both sides of every block.
inline uint8_t exchange_bits(uint8_t b) {
  constexpr int kPartner[8] = {6, 7, 4, 5, 2, 3, 0, 1};  // bit i <-> bit kPartner[i]
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i)
    if ((b >> i) & 1) out = static_cast<uint8_t>(out | 1 << kPartner[i]);
  return out;
}

inline std::vector<uint8_t> from_hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string to_hex(const uint8_t* bytes, size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// Every byte value, then a pattern, so that lengths cut through both.
inline std::string sample_text(size_t length) {
  std::string out(length, '\0');
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(i < 256 ? i : (i * 7 + i / 256) & 0xFF);
  return out;
}

}  // namespace cipher_test
