// The sprite container reader. The file's fields are never trusted: every
// count and size is checked against what is left of the file, and every
// picture against the load limits, before anything is allocated or copied
// for it, so a damaged or hostile container fails cleanly and cheaply.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/clp_format.h"
#include "engine/clip/clp_reader.h"
#include "engine/codec/des.h"
#include "engine/image/jpeg.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "generated/vorlix_keys.h"
#include "plat/files.h"
#include "plat/le_bytes.h"

namespace clp {
namespace {

// The unread rest of the container. A field that reaches past the end is a
// short read: nullptr, and nothing is consumed.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : rest_(bytes) {}

  uint64_t left() const { return rest_.size(); }

  const uint8_t* take(uint64_t count) {
    if (count > rest_.size()) return nullptr;
    const uint8_t* start = rest_.data();
    rest_ = rest_.subspan(static_cast<size_t>(count));
    return start;
  }

  bool take_i32(int32_t& value) {
    const uint8_t* field = take(4);
    if (field) value = le_bytes::load_i32(field);
    return field != nullptr;
  }

 private:
  std::span<const uint8_t> rest_;
};

bool valid_side(int32_t side) { return side >= 1 && side <= kMaxSide; }

uint64_t pixel_count(int width, int height) {
  return uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
}

uint64_t pixel_bytes(int width, int height) { return 3 * pixel_count(width, height); }

void quiet(j_common_ptr) {}

// Everything the library's jump back may cross is plain data.
struct HeaderPeek {
  jpeg_decompress_struct info;
  JpegErrorRecord error;
};

// The picture size a JPEG's header declares, without decoding it. False
// when the header cannot be read (the decoder then fails on it as well).
bool jpeg_declared_size(HeaderPeek& peek, const uint8_t* data, size_t size, int& width, int& height) {
  peek.info.err = jpeg_std_error(&peek.error.m_Manager);
  peek.error.m_Manager.error_exit = JpegErrorExit;
  peek.error.m_Manager.output_message = quiet;
  if (setjmp(peek.error.m_Jump)) {
    jpeg_destroy_decompress(&peek.info);
    return false;
  }
  jpeg_create_decompress(&peek.info);
  JpegMemorySource(&peek.info, data, size);
  jpeg_read_header(&peek.info, TRUE);
  // libjpeg takes no side above 65500.
  width = static_cast<int>(peek.info.image_width);
  height = static_cast<int>(peek.info.image_height);
  jpeg_destroy_decompress(&peek.info);
  return true;
}

class ContainerReader {
 public:
  ContainerReader(OClip& clip, std::span<const uint8_t> file, const LoadLimits& limits)
      : clip_(clip),
        in_(file),
        limits_(limits),
        record_allowance_(picture_limits::kRecordBytesFree +
                          picture_limits::kRecordBytesPerFileByte * static_cast<int64_t>(file.size())) {}

  bool run();

 private:
  bool within_limit(uint64_t pixels) const { return pixels <= static_cast<uint64_t>(limits_.max_pixels); }
  // Counts pixel memory about to be made; false once the container's
  // allowance would be passed.
  bool spend(uint64_t bytes);
  // Counts the memory of an animation or placement record; false once the
  // records would cost more than the file's size allows.
  bool spend_on_records(int64_t bytes);
  bool jpeg_within_limits(const OBitmap& frame, const uint8_t* data, size_t size);
  bool use_section(uint32_t field);
  bool read_frame();
  bool read_jpeg(OBitmap& frame);
  bool read_raw(OBitmap& frame);
  bool read_plane(OBitmap& frame);
  void add_stored_frames();
  bool read_animations(int32_t count);
  bool place(OClip& target, int32_t index_in_animation);

  OClip& clip_;
  Cursor in_;
  const LoadLimits limits_;
  // Stored frames not placed yet; placing one moves it into the clip.
  std::vector<std::unique_ptr<OBitmap>> stored_;
  // The first placement of each stored frame, whose pixels later
  // placements share; owned by the clip.
  std::vector<OBitmap*> placed_;
  std::vector<uint8_t> plain_;  // one deciphered JPEG, reused frame to frame
  uint64_t spent_ = 0;          // pixel memory counted so far
  const int64_t record_allowance_;
  int64_t record_spent_ = 0;
  int64_t placements_ = 0;
};

// What one record costs in memory: an animation is a sprite (with its
// motion queue, about 1 KB), a placement a frame sharing its pixels.
constexpr int64_t kAnimationRecordBytes = 1024;
constexpr int64_t kPlacementRecordBytes = 128;

bool ContainerReader::spend_on_records(int64_t bytes) {
  if (bytes > record_allowance_ - record_spent_) return false;
  record_spent_ += bytes;
  return true;
}

bool ContainerReader::spend(uint64_t bytes) {
  if (bytes > static_cast<uint64_t>(limits_.max_bytes) - spent_) return false;
  spent_ += bytes;
  return true;
}

bool ContainerReader::run() {
  clip_.Clear();
  clip_.Reset();
  if (in_.left() > static_cast<uint64_t>(limits_.max_file_bytes)) return false;
  const uint8_t* header = in_.take(kHeaderBytes);
  if (!header || std::memcmp(header, kSignature.data(), kSignature.size()) != 0) return false;
  const int32_t frames = le_bytes::load_i32(header + 12);
  const int32_t animations = le_bytes::load_i32(header + 16);
  // Counts are bounded below here and by the file's size as they are read,
  // never trusted to size anything in advance.
  if (frames < 0 || frames > kMaxFrames || animations < 0 || animations > picture_limits::kMaxAnimations) {
    return false;
  }
  if (!use_section(le_bytes::load32(header + 20))) return false;
  for (int32_t i = 0; i < frames; ++i) {
    if (!read_frame()) return false;
  }
  placed_.assign(stored_.size(), nullptr);
  if (animations == 0) {
    add_stored_frames();
    return true;
  }
  // Stored frames that no placement used go with the reader.
  return read_animations(animations);
}

// A section the clip held before goes when the clip lets go of it (or
// later, with the last frame still drawn from it).
bool ContainerReader::use_section(uint32_t field) {
  if (field == 0) {
    clip_.SetSharedSection(nullptr);
    return true;
  }
  const int width = static_cast<int>(field >> 16);
  const int height = static_cast<int>(field & 0xFFFF);
  if (!within_limit(pixel_count(width, height)) || !spend(pixel_bytes(width, height))) return false;
  auto* section = new DibSection;
  // A section that cannot be made fails the first frame created in it.
  section->Create(width, height);
  clip_.SetSharedSection(section);
  return true;
}

bool ContainerReader::read_frame() {
  const uint8_t* head = in_.take(kFrameHeadBytes);
  if (!head) return false;
  const int32_t width = le_bytes::load_i32(head);
  const int32_t height = le_bytes::load_i32(head + 4);
  const int32_t type = le_bytes::load_i32(head + 8);
  if (!valid_side(width) || !valid_side(height)) return false;
  if (!within_limit(pixel_count(width, height))) return false;
  // Raw pixels that the file cannot hold are refused before the frame is
  // made for them.
  if (!is_jpeg(type) && pixel_bytes(width, height) > in_.left()) return false;
  // A frame in the shared section uses memory already counted.
  if (!clip_.m_Section && !spend(pixel_bytes(width, height))) return false;
  auto frame = std::make_unique<OBitmap>(width, height, clip_.m_Section);
  if (frame->m_Failed) return false;
  if (!(is_jpeg(type) ? read_jpeg(*frame) : read_raw(*frame))) return false;
  if (has_plane(type) && !read_plane(*frame)) return false;
  stored_.push_back(std::move(frame));
  return true;
}

// The deciphered length comes from the last plain byte and may claim more
// than was deciphered, or less than nothing; only a length inside the
// deciphered blocks that matches the stored one goes to the decoder.
bool ContainerReader::read_jpeg(OBitmap& frame) {
  int32_t plain_length = 0;
  int32_t stored_length = 0;
  if (!in_.take_i32(plain_length) || !in_.take_i32(stored_length)) return false;
  if (stored_length < 8 || static_cast<uint64_t>(stored_length) > in_.left()) return false;
  const size_t stored = static_cast<size_t>(stored_length);
  const uint8_t* cipher = in_.take(stored);
  // The padding's claim, from the last blocks, is tested before anything is
  // allocated or deciphered for the rest.
  const int64_t claimed = DesCbcPlainLength(cipher, stored, vorlix_keys::kClip);
  const auto whole_blocks = static_cast<int64_t>(stored / 8 * 8);
  if (claimed <= 0 || claimed > whole_blocks || claimed != plain_length) return false;
  plain_.resize(stored + 10);
  const int64_t length = DesCbcDecrypt(cipher, stored, plain_.data(), plain_.size(), vorlix_keys::kClip);
  if (length != claimed) return false;
  const auto size = static_cast<size_t>(length);
  if (!jpeg_within_limits(frame, plain_.data(), size)) return false;
  // No section: a picture of another size than the head's gets one of its
  // own, while one of the same size stays where the head put it.
  return frame.LoadJpegMemory(plain_.data(), size, nullptr);
}

// A picture of the head's size is decoded in place; one of another size
// gets a section of its own, which is counted here.
bool ContainerReader::jpeg_within_limits(const OBitmap& frame, const uint8_t* data, size_t size) {
  HeaderPeek peek{};
  int width = 0;
  int height = 0;
  if (!jpeg_declared_size(peek, data, size, width, height)) return true;
  if (!within_limit(pixel_count(width, height))) return false;
  return (width == frame.Width() && height == frame.Height()) || spend(pixel_bytes(width, height));
}

// File row r becomes image row r, which lies at memory row height - 1 - r.
bool ContainerReader::read_raw(OBitmap& frame) {
  const int width = frame.Width();
  const int height = frame.Height();
  const uint8_t* source = in_.take(pixel_bytes(width, height));
  if (!source || !picture_budget::charge_work(static_cast<int64_t>(pixel_count(width, height)))) return false;
  const size_t row_bytes = 3 * static_cast<size_t>(width);
  uint8_t* bottom = frame.Pixels();
  for (int r = 0; r < height; ++r) {
    std::memcpy(bottom + static_cast<ptrdiff_t>(height - 1 - r) * frame.Stride(), source + r * row_bytes, row_bytes);
  }
  return true;
}

// The plane has the frame's size after decoding, which for a JPEG frame may
// differ from its head: allocation, reading and row order all use it.
bool ContainerReader::read_plane(OBitmap& frame) {
  const int width = frame.Width();
  const int height = frame.Height();
  const size_t row_bytes = static_cast<size_t>(width);
  const uint8_t* source = in_.take(uint64_t{row_bytes} * static_cast<uint32_t>(height));
  if (!source || !spend(pixel_count(width, height)) || !frame.CreateAlphaPlane()) return false;
  uint8_t* plane = frame.AlphaPlane();
  for (int r = 0; r < height; ++r) {
    std::memcpy(plane + static_cast<size_t>(height - 1 - r) * row_bytes, source + r * row_bytes, row_bytes);
  }
  return true;
}

void ContainerReader::add_stored_frames() {
  for (auto& stored : stored_) {
    OBitmap* frame = stored.release();
    frame->SetColourKey(-1);
    clip_.AddFrame(frame);
  }
}

bool ContainerReader::read_animations(int32_t count) {
  for (int32_t a = 0; a < count; ++a) {
    int32_t placements = 0;
    if (!in_.take_i32(placements) || placements < 0) return false;
    // Every placement is 28 bytes of the file: a count the rest of the
    // file cannot hold fails before any of them is made.
    if (static_cast<uint64_t>(placements) > in_.left() / kPlacementBytes) return false;
    placements_ += placements;
    if (placements_ > picture_limits::kMaxPlacements) return false;
    if (!spend_on_records(kAnimationRecordBytes + placements * kPlacementRecordBytes)) return false;
    OClip& target = count == 1 ? clip_ : *clip_.AddAnimation();
    for (int32_t i = 0; i < placements; ++i) {
      if (!place(target, i)) return false;
    }
  }
  return true;
}

bool ContainerReader::place(OClip& target, int32_t index_in_animation) {
  const uint8_t* fields = in_.take(kPlacementBytes);
  if (!fields) return false;
  const int32_t index = le_bytes::load_i32(fields + 8);
  if (index < 0 || static_cast<size_t>(index) >= stored_.size()) return false;
  OBitmap*& first = placed_[static_cast<size_t>(index)];
  OBitmap* frame = first ? new OBitmap(first) : (first = stored_[static_cast<size_t>(index)].release());
  frame->m_OffsetX = le_bytes::load_i32(fields);
  frame->m_OffsetY = le_bytes::load_i32(fields + 4);
  const uint32_t key = le_bytes::load32(fields + 12);
  frame->SetColourKey(key > kLargestKey ? -1 : static_cast<int>(key));
  target.AddFrame(frame);
  target.SetFrameAction(le_bytes::load_i32(fields + 16), le_bytes::load_i32(fields + 20),
                        le_bytes::load_i32(fields + 24), index_in_animation, -1);
  return true;
}

}  // namespace

bool load_container(OClip& clip, std::span<const uint8_t> file, const LoadLimits& limits) {
  // Memory that cannot be had, or that would pass the picture budget,
  // fails the load like damage does; what was placed so far stays, as after
  // any failure.
  const picture_budget::Reading reading;
  bool loaded = false;
  try {
    loaded = ContainerReader(clip, file, limits).run();
  } catch (const std::bad_alloc&) {
    loaded = false;
  }
  // Each animation's frames reach the group as they are placed, which
  // leaves it showing the last animation's first frame while it names the
  // first animation as current. A control trusts that name and would keep
  // the other look until it is made to change: its hover look, for a
  // button. The group shows what it names.
  if (clip.HasAnimations()) clip.SetFrame(0, 0);
  return loaded;
}

}  // namespace clp

bool OClip::Load(std::string_view path) {
  Clear();
  Reset();
  plat::MappedFile file;
  if (!file.open(path, clp::kMaxContainerBytes)) return false;
  return clp::load_container(*this, file.bytes());
}
