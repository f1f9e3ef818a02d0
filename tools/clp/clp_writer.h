#pragma once

// Writes sprite containers in the format the program reads (clp_format.h):
// raw and JPEG frames, each optionally with a transparency plane, the
// animations that place them, and the shared section. JPEG frames are
// encoded here and enciphered under the clip key, as the program expects.
//
// The writer refuses what the program would refuse (sizes out of range,
// byte counts that do not match, a frame index that does not exist, more
// than 1000 frames), so that what it writes loads.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clip/clp_format.h"
#include "generated/vorlix_keys.h"

namespace clp {

// A 24-bit picture as containers store it: rows from the top, no padding,
// each pixel blue, green, red.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;
};

// One frame of an animation: which stored frame, where it sits in the
// sprite, its colour key and its frame action with the two parameters.
struct Placement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t frame = 0;
  int32_t colour_key = -1;  // 0xRRGGBB; -1 = the frame's top-left pixel
  int32_t action = 0;       // ClipFrameAction; 0 advances
  int32_t p1 = 0;
  int32_t p2 = 0;
};

// How a JPEG file stores its colours. The program reads the first three;
// the four-component forms exist so that tests can show it refusing them.
enum class JpegStorage { YCbCr, Rgb, Grayscale, Cmyk, Ycck };

struct JpegSettings {
  int quality = 90;
  bool progressive = false;
  bool full_chroma = false;  // 4:4:4 instead of the library's 4:2:0
  JpegStorage storage = JpegStorage::YCbCr;
};

// The JPEG file of a picture; empty when the picture is not 1 to 65,500
// pixels wide and high with a matching byte count.
std::vector<uint8_t> encode_jpeg(const Picture& picture, const JpegSettings& settings = {});

// The size a JPEG file's header declares; false when it cannot be read.
bool jpeg_size(std::span<const uint8_t> jpeg, int& width, int& height);

class ContainerWriter {
 public:
  // The key text is the clip key unless a test asks for another.
  explicit ContainerWriter(std::string_view key = vorlix_keys::kClip) : key_(key) {}

  // Each adds a stored frame and returns its index, or -1 when refused:
  // a picture or plane whose size or byte count is wrong, a type that does
  // not fit the call, a JPEG that cannot be encoded or read, or a 1001st
  // frame. A plane is one byte a pixel, rows from the top.
  int add_raw(const Picture& picture, int type = ClipFrameType::Raw);
  int add_raw_alpha(const Picture& picture, std::span<const uint8_t> plane, int type = ClipFrameType::RawAlpha);
  int add_jpeg(const Picture& picture, const JpegSettings& settings = {});
  int add_jpeg_alpha(const Picture& picture, std::span<const uint8_t> plane, const JpegSettings& settings = {});
  // A JPEG file stored as it is (head size from its header); with a plane
  // of its size the frame is JpegAlpha.
  int add_jpeg_file(std::span<const uint8_t> jpeg, std::span<const uint8_t> plane = {});

  // Animations: with none, the program shows the stored frames in order,
  // each keyed by its top-left pixel; with one, the sprite is that
  // animation; with more, a group. Returns the new animation's index.
  int add_animation();
  // False when the animation or the stored frame does not exist.
  bool place(int animation, const Placement& placement);

  // 0 x 0 for none. The frames must then fit side by side: their widths
  // add up to at most the width, none is taller than the height.
  bool set_shared_section(int width, int height);
  // The section that holds every stored frame side by side; false (and
  // none set) without frames or when they are wider than 65,535 together.
  // Call it once the frames are added.
  bool share_one_section();

  int frame_count() const { return static_cast<int>(frames_.size()); }
  int animation_count() const { return static_cast<int>(animations_.size()); }

  std::vector<uint8_t> bytes() const;
  // False when the file cannot be written completely.
  bool write_file(const std::string& path) const;

 private:
  struct StoredFrame {
    int width = 0;
    int height = 0;
    int type = 0;
    std::vector<uint8_t> body;  // everything after the head, as written
  };

  int add_frame(StoredFrame frame);
  int add_jpeg_data(std::span<const uint8_t> jpeg, std::span<const uint8_t> plane, int width, int height);
  void append_enciphered(std::vector<uint8_t>& body, std::span<const uint8_t> jpeg) const;

  std::string key_;
  std::vector<StoredFrame> frames_;
  std::vector<std::vector<Placement>> animations_;
  uint32_t section_ = 0;
};

}  // namespace clp
