#pragma once

// CRC-32/BZIP2, the keyed files' trailer: polynomial 0x04C11DB7 taken most
// significant bit first, initial value 0xFFFFFFFF, result complemented, no
// reflection. "123456789" gives 0xFC891918; no bytes give 0.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint32_t kCrc32Polynomial = 0x04C11DB7;

using Crc32Table = std::array<uint32_t, 256>;

// Entry i: i in the top byte, shifted left 8 times with the polynomial
// XORed in whenever the top bit falls out.
constexpr Crc32Table Crc32BuildTable(uint32_t polynomial) {
  Crc32Table table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i << 24;
    for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ polynomial : value << 1;
    table[i] = value;
  }
  return table;
}

// Every caller passes the default; another polynomial costs a table build.
uint32_t Crc32(const void* data, size_t count, uint32_t polynomial = kCrc32Polynomial);
