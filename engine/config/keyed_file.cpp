#include "engine/config/keyed_file.h"

#include <new>

#include "engine/codec/crc32.h"
#include "engine/codec/des.h"
#include "plat/files.h"
#include "plat/le_bytes.h"

namespace config {

std::vector<uint8_t> encode_keyed_file(std::string_view text, std::string_view key) {
  const auto* plain = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  std::vector<uint8_t> file(n - n % 8 + 8 + 4);
  const size_t c = DesCbcEncrypt(plain, n, file.data(), file.size(), key);
  le_bytes::store32(file.data() + c, Crc32(plain, n));
  return file;
}

namespace {

bool decode(std::span<const uint8_t> file, std::string& text, std::string_view key) {
  if (file.size() < 4) return false;
  const size_t m = file.size() - 4;
  const size_t r = m - m % 8;
  std::vector<uint8_t> plain(r);
  // Blocks that do not fill 8 bytes at the end are ignored.
  const int64_t length = DesCbcDecrypt(file.data(), m, plain.data(), plain.size(), key);
  if (length < 0 || static_cast<uint64_t>(length) > r) return false;
  const size_t n = static_cast<size_t>(length);
  if (Crc32(plain.data(), n) != le_bytes::load32(file.data() + m)) return false;
  text.assign(reinterpret_cast<const char*>(plain.data()), n);
  return true;
}

}  // namespace

// Memory that cannot be had fails the read like damage does; text is then
// untouched (assign gives the strong guarantee).
bool decode_keyed_file(std::span<const uint8_t> file, std::string& text, std::string_view key) {
  try {
    return decode(file, text, key);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace config

// A file the reader would refuse is not written: the old one stays.
bool WriteKeyedFile(std::string_view path, std::string_view text, std::string_view key) {
  if (!config::fits_keyed_file(text.size())) return false;
  return plat::replace_file(path, config::encode_keyed_file(text, key));
}

bool ReadKeyedFile(std::string_view path, std::string& text, std::string_view key) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(path, bytes, config::kMaxKeyedFileBytes)) return false;
  return config::decode_keyed_file(bytes, text, key);
}
