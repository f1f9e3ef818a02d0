#include "engine/codec/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bit by bit, most significant bit first, as the checksum is defined.
uint32_t reference_crc(const std::string& bytes, uint32_t polynomial) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= uint32_t{static_cast<uint8_t>(c)} << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ polynomial : crc << 1;
  }
  return ~crc;
}

TEST(Crc32, Bzip2CheckValue) { EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u); }

TEST(Crc32, NoBytesGiveZero) { EXPECT_EQ(Crc32(nullptr, 0), 0u); }

TEST(Crc32, MatchesTheBitwiseDefinitionForEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 37 + i / 256);
  EXPECT_EQ(Crc32(bytes.data(), bytes.size()), reference_crc(bytes, kCrc32Polynomial));
  // Another polynomial gets its own table, and the default one is unharmed.
  EXPECT_EQ(Crc32(bytes.data(), bytes.size(), 0x1EDC6F41u), reference_crc(bytes, 0x1EDC6F41u));
  EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u);
}

}  // namespace
