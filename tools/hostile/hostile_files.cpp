#include "tools/hostile/hostile_files.h"

#include <algorithm>

#include "engine/clip/clp_format.h"
#include "plat/le_bytes.h"
#include "tools/clp/clp_writer.h"

namespace hostile {
namespace {

constexpr int kSmallSide = 16;
constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;

clp::Picture small_picture() {
  clp::Picture picture{kSmallSide, kSmallSide, {}};
  for (int y = 0; y < kSmallSide; ++y) {
    for (int x = 0; x < kSmallSide; ++x) {
      picture.bgr.insert(picture.bgr.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                             static_cast<uint8_t>((x + y) * 8)});
    }
  }
  return picture;
}

void put_be16(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value >> 8);
  p[1] = static_cast<uint8_t>(value);
}

bool is_frame_header(uint8_t code) { return code >= 0xC0 && code <= 0xC2; }

// The offset of the first marker with the given test, walking the marker
// segments before the first scan; the file's size when there is none.
template <typename Test>
size_t find_marker(const Bytes& jpeg, Test test) {
  size_t pos = 2;  // after the start-of-image marker
  while (pos + 4 <= jpeg.size() && jpeg[pos] == kMarker) {
    if (test(jpeg[pos + 1])) return pos;
    pos += 2 + (size_t{jpeg[pos + 2]} << 8 | jpeg[pos + 3]);
  }
  return jpeg.size();
}

Bytes declare(Bytes jpeg, int width, int height) {
  const size_t frame = find_marker(jpeg, is_frame_header);
  if (frame + 9 > jpeg.size()) return {};
  put_be16(&jpeg[frame + 5], height);
  put_be16(&jpeg[frame + 7], width);
  return jpeg;
}

size_t count_scans(std::span<const uint8_t> bytes) {
  size_t scans = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) scans += bytes[i] == kMarker && bytes[i + 1] == kStartOfScan;
  return scans;
}

// The scans run from the first start-of-scan marker to the end-of-image
// marker, with the tables of the later scans between them; repeating that
// stretch repeats every scan (the repeats refine nothing, which the
// decoder only warns about).
Bytes repeat_scans(const Bytes& jpeg, int scans) {
  const size_t first = find_marker(jpeg, [](uint8_t code) { return code == kStartOfScan; });
  if (jpeg.size() < 2 || first >= jpeg.size() - 2) return {};
  const std::span<const uint8_t> round(jpeg.data() + first, jpeg.size() - 2 - first);
  const size_t per_round = std::max<size_t>(count_scans(round), 1);
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(first));
  for (size_t made = 0; made < static_cast<size_t>(std::max(scans, 0)); made += per_round) {
    out.insert(out.end(), round.begin(), round.end());
  }
  out.insert(out.end(), {kMarker, kEndOfImage});
  return out;
}

}  // namespace

Bytes jpeg_declaring(int width, int height, bool progressive) {
  return declare(clp::encode_jpeg(small_picture(), {.quality = 75, .progressive = progressive}), width, height);
}

Bytes jpeg_with_scans(int width, int height, int scans) {
  return repeat_scans(jpeg_declaring(width, height, true), scans);
}

// Noise from a fixed linear congruential sequence: nothing for the encoder
// to leave out, so every scan holds data for every block.
Bytes busy_jpeg_with_scans(int side, int scans) {
  clp::Picture picture{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
  uint32_t state = 12345;
  for (uint8_t& byte : picture.bgr) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return repeat_scans(clp::encode_jpeg(picture, {.quality = 95, .progressive = true}), scans);
}

Bytes container_with_jpeg(std::span<const uint8_t> jpeg) {
  clp::ContainerWriter writer;
  if (writer.add_jpeg_file(jpeg) < 0) return {};
  Bytes bytes = writer.bytes();
  le_bytes::store32(&bytes[clp::kHeaderBytes], 8);
  le_bytes::store32(&bytes[clp::kHeaderBytes + 4], 8);
  return bytes;
}

Bytes container_with_section(int width, int height) {
  Bytes bytes(clp::kHeaderBytes, 0);
  std::copy(clp::kSignature.begin(), clp::kSignature.end(), bytes.begin());
  le_bytes::store32(&bytes[20], clp::section_field(width, height));
  return bytes;
}

Bytes container_with_frame_heads(int frames, int width, int height) {
  clp::ContainerWriter writer;
  const clp::Picture picture = small_picture();
  for (int i = 0; i < frames; ++i) writer.add_jpeg(picture);
  Bytes bytes = writer.bytes();
  // Each frame: a 12-byte head, the two lengths, the stored bytes.
  size_t pos = clp::kHeaderBytes;
  for (int i = 0; i < frames && pos + clp::kFrameHeadBytes + clp::kJpegLengthsBytes <= bytes.size(); ++i) {
    le_bytes::store32(&bytes[pos], static_cast<uint32_t>(width));
    le_bytes::store32(&bytes[pos + 4], static_cast<uint32_t>(height));
    pos += clp::kFrameHeadBytes + clp::kJpegLengthsBytes + le_bytes::load32(&bytes[pos + 16]);
  }
  return bytes;
}

std::string nested_blocks(size_t count) {
  std::string text;
  text.reserve(count * 6);
  for (size_t i = 0; i < count; ++i) text += "a = {\n";
  return text;
}

std::string many_dot_key(size_t dots) {
  std::string text;
  text.reserve(2 * dots + 4);
  for (size_t i = 0; i < dots; ++i) text += "a.";
  text += "a=1\n";
  return text;
}

std::string long_block_many_keys(size_t name_bytes, size_t keys) {
  std::string text(name_bytes, 'b');
  text += " = {\n";
  for (size_t i = 0; i < keys; ++i) {
    text += 'k';
    text += std::to_string(i);
    text += "=1\n";
  }
  text += "}\n";
  return text;
}

}  // namespace hostile
