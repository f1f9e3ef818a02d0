#pragma once

// The layout of a sprite container (".clp"). Every integer is little-endian;
// int32 fields are signed.
//
//   header, 28 bytes:
//     0  12  "zarvikon clp", no terminator
//    12   4  frame count N (0 to 1000)
//    16   4  animation count A
//    20   4  shared section size: width << 16 | height; 0 = none
//    24   4  unused
//   N frames, each a 12-byte head (width, height, type) and a body:
//     Jpeg       plain length P, stored length S, S enciphered bytes
//     JpegAlpha  as Jpeg, then a transparency plane
//     RawAlpha   width x height x 3 pixel bytes, then a transparency plane
//     Raw        width x height x 3 pixel bytes
//   A animation records (none when A is 0), each a placement count M and M
//   placements of 28 bytes: x offset, y offset, frame index, colour key,
//   frame action, p1, p2.
//
// Pixels are rows from the top, blue, green, red, without padding. A plane
// is one byte a pixel (0 opaque, 255 clear), rows from the top, as large as
// the frame's picture after decoding. The enciphered bytes are a JPEG file
// through DesCbcEncrypt under the clip key (vorlix_keys.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

// The frame type field of a frame head.
struct ClipFrameType {
  // Any value that is none of the others reads as Raw; this is the one
  // written for it.
  static constexpr int Raw = 0;
  // 4, 5 and 6 all read as RawAlpha; 4 is the one written.
  static constexpr int RawAlpha = 4;
  static constexpr int Jpeg = 10;
  static constexpr int JpegAlpha = 26;
};

namespace clp {

inline constexpr std::string_view kSignature{"zarvikon clp", 12};
inline constexpr size_t kHeaderBytes = 28;
inline constexpr size_t kFrameHeadBytes = 12;
inline constexpr size_t kJpegLengthsBytes = 8;
inline constexpr size_t kPlacementBytes = 28;
inline constexpr int kMaxFrames = 1000;
// The largest width or height the header's section field can hold; no
// frame may be larger either.
inline constexpr int kMaxSide = 65535;
// A colour key field above this stands for "the frame's top-left pixel".
inline constexpr uint32_t kLargestKey = 0xFFFFFF;

inline constexpr bool is_jpeg(int type) { return type == ClipFrameType::Jpeg || type == ClipFrameType::JpegAlpha; }

inline constexpr bool has_plane(int type) { return type == ClipFrameType::JpegAlpha || (type >= 4 && type <= 6); }

inline constexpr uint32_t section_field(int width, int height) {
  return static_cast<uint32_t>(width) << 16 | static_cast<uint32_t>(height);
}

}  // namespace clp
