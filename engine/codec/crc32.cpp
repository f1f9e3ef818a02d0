/*
 * Computes the CRC one byte at a time, from a compile-time table or one built for the call.
 */
#include "engine/codec/crc32.h"

namespace {

constexpr Crc32Table kTable = Crc32BuildTable(kCrc32Polynomial);

uint32_t crc_with(const Crc32Table& table, const uint8_t* bytes, size_t count) {
  uint32_t crc = 0xFFFFFFFFu;
  // Both index operands are below 256, so their XOR stays inside the table.
  for (size_t i = 0; i < count; ++i) crc = (crc << 8) ^ table[(crc >> 24) ^ bytes[i]];
  return ~crc;
}

}  // namespace

uint32_t Crc32(const void* data, size_t count, uint32_t polynomial) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (polynomial == kCrc32Polynomial) return crc_with(kTable, bytes, count);
  const Crc32Table table = Crc32BuildTable(polynomial);
  return crc_with(table, bytes, count);
}
