/*
 * Makes the heads of files whose length fields claim a large body, and a writer that gives such a
 * head a file of the claimed size without storing the body. A caller builds a head, then passes it
 * to write_sparse with the total size, which has to include the head itself for the length field
 * to be true.
 */
#include "tools/hostile/hostile_sizes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/clip/clp_format.h"
#include "plat/le_bytes.h"

namespace hostile {

Bytes container_head_with_stored_length(uint32_t stored_length) {
  Bytes bytes = container_with_section(0, 0);
  // One frame is declared; the resize then adds its 12-byte head and two 4-byte lengths to the
  // 28-byte header, all zeroed before they are filled in.
  le_bytes::store32(&bytes[12], 1);
  bytes.resize(clp::kHeaderBytes + clp::kFrameHeadBytes + clp::kJpegLengthsBytes, 0);
  uint8_t* head = &bytes[clp::kHeaderBytes];
  le_bytes::store32(head, 8);
  le_bytes::store32(head + 4, 8);
  le_bytes::store32(head + 8, static_cast<uint32_t>(ClipFrameType::Jpeg));
  le_bytes::store32(head + 12, stored_length);
  le_bytes::store32(head + 16, stored_length);
  return bytes;
}

Bytes wav_head_with_data_length(uint32_t data_length) {
  constexpr uint32_t kRate = 22050;
  Bytes bytes(44, 0);
  uint8_t* p = bytes.data();
  std::memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  le_bytes::store32(p + 4, 36 + data_length);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  le_bytes::store32(p + 16, 16);
  le_bytes::store16(p + 20, 1);  // PCM
  le_bytes::store16(p + 22, 1);  // mono
  le_bytes::store32(p + 24, kRate);
  le_bytes::store32(p + 28, 2 * kRate);
  le_bytes::store16(p + 32, 2);
  le_bytes::store16(p + 34, 16);
  std::memcpy(p + 36, "data", 4);
  le_bytes::store32(p + 40, data_length);
  return bytes;
}

bool write_sparse(const std::string& path, std::span<const uint8_t> head, uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A head longer than the file is cut, so the write never goes past size.
  const size_t count = std::min<uint64_t>(head.size(), size);
  bool ok = count == 0 || ::write(fd, head.data(), count) == static_cast<ssize_t>(count);
  // The call stands before "&& ok" so that it runs even after a short write; close likewise runs
  // in every case, and any failure makes the result false. The file stays on disk then.
  ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

}  // namespace hostile
