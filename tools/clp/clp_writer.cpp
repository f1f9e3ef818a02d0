/*
 * Collects sprite frames and animations in memory and serialises them into one container file.
 * Pictures and planes are checked before they are stored, JPEG frames go through a libjpeg encoder
 * and a cipher step, and each accepted frame ends up in frames_ through add_frame, which hands
 * back its index. Placements refer to frames by that index, so a frame must be added before place
 * can name it. The section that holds all frames side by side is worked out from frames_ as it
 * stands at the call, and bytes writes everything out in a fixed order.
 */
#include "tools/clp/clp_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/codec/des.h"
#include "engine/image/jpeg.h"
#include "plat/le_bytes.h"

namespace clp {
namespace {

// libjpeg's own limit on either side of a picture.
constexpr int kMaxJpegSide = 65500;

// The sides are tested first, so the casts below never see a negative number. The product is taken
// in 64 bits: 65,500 x 65,500 x 3 is about 12.9 billion and would wrap in 32. A 2 x 2 picture must
// hold exactly 12 bytes, without row padding.
bool valid_picture(const Picture& picture, int max_side) {
  if (picture.width < 1 || picture.height < 1 || picture.width > max_side || picture.height > max_side) return false;
  return picture.bgr.size() ==
         uint64_t{3} * static_cast<uint32_t>(picture.width) * static_cast<uint32_t>(picture.height);
}

// Expects sides that are already known to be positive, or a plane that cannot match by accident: 0
// x 0 with an empty plane passes here, which is why add_jpeg_alpha tests for an empty plane as
// well.
bool valid_plane(std::span<const uint8_t> plane, int width, int height) {
  return plane.size() == uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
}

void append_i32(std::vector<uint8_t>& out, int32_t value) {
  uint8_t field[4];
  le_bytes::store32(field, static_cast<uint32_t>(value));
  out.insert(out.end(), field, field + 4);
}

void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void quiet(j_common_ptr) {}

bool is_four_component(JpegStorage storage) { return storage == JpegStorage::Cmyk || storage == JpegStorage::Ycck; }

// Must run after jpeg_set_defaults, which would choose the colour space anew, and before any
// change to sampling factors, because jpeg_set_colorspace rewrites the component table.
void set_storage(jpeg_compress_struct& info, JpegStorage storage) {
  switch (storage) {
    case JpegStorage::YCbCr: break;  // the default for colour input
    case JpegStorage::Rgb: jpeg_set_colorspace(&info, JCS_RGB); break;
    case JpegStorage::Grayscale: jpeg_set_colorspace(&info, JCS_GRAYSCALE); break;
    case JpegStorage::Cmyk: jpeg_set_colorspace(&info, JCS_CMYK); break;
    case JpegStorage::Ycck: jpeg_set_colorspace(&info, JCS_YCCK); break;
  }
}

// One row of blue, green, red as cyan, magenta, yellow and no black.
JSAMPLE* to_cmyk(const JSAMPLE* bgr, std::span<JSAMPLE> cmyk) {
  // The source index 3x + 2 - c walks backwards through blue, green, red, so cyan comes from red.
  // Blue 10, green 20, red 200 becomes cyan 55, magenta 235, yellow 245, black 0.
  for (size_t x = 0; x < cmyk.size() / 4; ++x) {
    for (size_t c = 0; c < 3; ++c) cmyk[4 * x + c] = static_cast<JSAMPLE>(255 - bgr[3 * x + 2 - c]);
    cmyk[4 * x + 3] = 0;
  }
  return cmyk.data();
}

// What the library's jump back may cross is plain data; the output buffer
// is the library's (malloc) and is freed after the compressor goes.
struct EncodeJob {
  jpeg_compress_struct info;
  JpegErrorRecord error;
  unsigned char* out;
  unsigned long out_size;
};

// cmyk_row: room for one row of four-component samples when the settings
// ask for them (a vector here would be skipped by the jump back).
bool run_encoder(EncodeJob& job, const Picture& picture, const JpegSettings& settings, std::span<JSAMPLE> cmyk_row) {
  jpeg_compress_struct& info = job.info;
  // The error handlers must be in place before the compressor is created, since creation can
  // already report an error. The caller passes a zeroed job, so destroying a half-made compressor
  // is harmless.
  info.err = jpeg_std_error(&job.error.m_Manager);
  job.error.m_Manager.error_exit = JpegErrorExit;
  job.error.m_Manager.output_message = quiet;
  // setjmp returns 0 on the direct call and non-zero when the library jumps back after an error.
  // No object with a destructor may be created below this point in the function, because the jump
  // would skip it.
  if (setjmp(job.error.m_Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &job.out, &job.out_size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  const bool four = is_four_component(settings.storage);
  info.input_components = four ? 4 : 3;
  // The container's own byte order; the library makes CMYK only from CMYK.
  info.in_color_space = four ? JCS_CMYK : JCS_EXT_BGR;
  // The defaults depend on in_color_space and input_components, so both are set first, and the
  // settings that follow override what the defaults chose.
  jpeg_set_defaults(&info);
  set_storage(info, settings.storage);
  jpeg_set_quality(&info, settings.quality, TRUE);
  // The scan script is built from the number of components and the stored colour space, so this
  // has to follow set_storage.
  if (settings.progressive) jpeg_simple_progression(&info);
  // For YCbCr the default is 2 x 2 for the first component and 1 x 1 for the two chroma ones.
  // Lowering the first to 1 x 1 makes all three equal, so chroma keeps full resolution.
  if (settings.full_chroma) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  const size_t row_bytes = 3 * static_cast<size_t>(picture.width);
  // jpeg_write_scanlines advances next_scanline itself; the loop has no counter of its own.
  while (info.next_scanline < info.image_height) {
    // The library only reads the rows it is given.
    auto* row = const_cast<JSAMPLE*>(picture.bgr.data() + info.next_scanline * row_bytes);
    if (four) row = to_cmyk(row, cmyk_row);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

struct HeaderJob {
  jpeg_decompress_struct info;
  JpegErrorRecord error;
};

// Width and height are written after the header has been parsed, so on failure the caller's values
// stay as they were. No pixel is decoded.
bool read_header(HeaderJob& job, std::span<const uint8_t> jpeg, int& width, int& height) {
  job.info.err = jpeg_std_error(&job.error.m_Manager);
  job.error.m_Manager.error_exit = JpegErrorExit;
  job.error.m_Manager.output_message = quiet;
  if (setjmp(job.error.m_Jump)) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  jpeg_create_decompress(&job.info);
  JpegMemorySource(&job.info, jpeg.data(), jpeg.size());
  jpeg_read_header(&job.info, TRUE);
  width = static_cast<int>(job.info.image_width);
  height = static_cast<int>(job.info.image_height);
  jpeg_destroy_decompress(&job.info);
  return true;
}

}  // namespace

std::vector<uint8_t> encode_jpeg(const Picture& picture, const JpegSettings& settings) {
  if (!valid_picture(picture, kMaxJpegSide)) return {};
  EncodeJob job{};
  // Allocated here, outside the function that calls setjmp, so it is released normally on either
  // outcome. It stays empty for three-component storage.
  std::vector<JSAMPLE> cmyk_row(is_four_component(settings.storage) ? 4 * static_cast<size_t>(picture.width) : 0);
  const bool ok = run_encoder(job, picture, settings, cmyk_row);
  std::vector<uint8_t> file;
  if (ok) file.assign(job.out, job.out + job.out_size);
  std::free(job.out);
  return file;
}

bool jpeg_size(std::span<const uint8_t> jpeg, int& width, int& height) {
  if (jpeg.empty()) return false;
  HeaderJob job{};
  return read_header(job, jpeg, width, height);
}

// Every add call ends here, so the frame limit is enforced in one place. Frames are never removed
// or reordered, which keeps a returned index valid for the writer's lifetime.
int ContainerWriter::add_frame(StoredFrame frame) {
  if (frame_count() >= kMaxFrames) return -1;
  frames_.push_back(std::move(frame));
  return frame_count() - 1;
}

int ContainerWriter::add_raw(const Picture& picture, int type) {
  if (is_jpeg(type) || has_plane(type) || !valid_picture(picture, kMaxSide)) return -1;
  return add_frame({picture.width, picture.height, type, picture.bgr});
}

int ContainerWriter::add_raw_alpha(const Picture& picture, std::span<const uint8_t> plane, int type) {
  if (is_jpeg(type) || !has_plane(type) || !valid_picture(picture, kMaxSide)) return -1;
  if (!valid_plane(plane, picture.width, picture.height)) return -1;
  StoredFrame frame{picture.width, picture.height, type, picture.bgr};
  append(frame.body, plane);
  return add_frame(std::move(frame));
}

int ContainerWriter::add_jpeg(const Picture& picture, const JpegSettings& settings) {
  const std::vector<uint8_t> jpeg = encode_jpeg(picture, settings);
  if (jpeg.empty()) return -1;
  return add_jpeg_data(jpeg, {}, picture.width, picture.height);
}

int ContainerWriter::add_jpeg_alpha(const Picture& picture, std::span<const uint8_t> plane,
                                    const JpegSettings& settings) {
  // An empty plane has to be refused explicitly: add_jpeg_data takes it to mean a frame without
  // transparency and would store the plain Jpeg type.
  if (!valid_plane(plane, picture.width, picture.height) || plane.empty()) return -1;
  const std::vector<uint8_t> jpeg = encode_jpeg(picture, settings);
  if (jpeg.empty()) return -1;
  return add_jpeg_data(jpeg, plane, picture.width, picture.height);
}

int ContainerWriter::add_jpeg_file(std::span<const uint8_t> jpeg, std::span<const uint8_t> plane) {
  int width = 0;
  int height = 0;
  if (!jpeg_size(jpeg, width, height) || width < 1 || height < 1) return -1;
  if (!plane.empty() && !valid_plane(plane, width, height)) return -1;
  return add_jpeg_data(jpeg, plane, width, height);
}

// The head carries the picture's own size, so the program decodes the
// frame in place (in the shared section, when there is one).
int ContainerWriter::add_jpeg_data(std::span<const uint8_t> jpeg, std::span<const uint8_t> plane, int width,
                                   int height) {
  // The stored lengths are int32 fields.
  if (jpeg.size() > static_cast<size_t>(INT32_MAX) - 8) return -1;
  StoredFrame frame{width, height, plane.empty() ? ClipFrameType::Jpeg : ClipFrameType::JpegAlpha, {}};
  append_enciphered(frame.body, jpeg);
  append(frame.body, plane);
  return add_frame(std::move(frame));
}

// Plain length, stored length, then the cipher text in the padded form that
// the program's DesCbcDecrypt reads back to exactly the plain length.
void ContainerWriter::append_enciphered(std::vector<uint8_t>& body, std::span<const uint8_t> jpeg) const {
  // Sized for the longest padded result; the resize below then cuts it to what the cipher really
  // produced.
  std::vector<uint8_t> cipher(jpeg.size() + 8);
  const size_t stored = DesCbcEncrypt(jpeg.data(), jpeg.size(), cipher.data(), cipher.size(), key_);
  cipher.resize(stored);
  append_i32(body, static_cast<int32_t>(jpeg.size()));
  append_i32(body, static_cast<int32_t>(stored));
  append(body, cipher);
}

int ContainerWriter::add_animation() {
  animations_.emplace_back();
  return animation_count() - 1;
}

bool ContainerWriter::place(int animation, const Placement& placement) {
  if (animation < 0 || animation >= animation_count()) return false;
  if (placement.frame < 0 || placement.frame >= frame_count()) return false;
  animations_[static_cast<size_t>(animation)].push_back(placement);
  return true;
}

// Either both sides are 0 or both lie in 1 to kMaxSide; 0 x 5 is refused. A refusal leaves
// section_ unchanged.
bool ContainerWriter::set_shared_section(int width, int height) {
  const bool none = width == 0 && height == 0;
  const bool valid = width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
  if (!none && !valid) return false;
  section_ = none ? 0 : section_field(width, height);
  return true;
}

// Widths add up and the tallest frame sets the height: three frames of 26 x 26 give 78 x 26.
// Frames added later are not counted until it is called again.
bool ContainerWriter::share_one_section() {
  int64_t width = 0;
  int height = 0;
  for (const StoredFrame& frame : frames_) {
    width += frame.width;
    height = std::max(height, frame.height);
  }
  if (frames_.empty() || width > kMaxSide) return false;
  return set_shared_section(static_cast<int>(width), height);
}

// The signature is followed by four int32 fields, then the frames, then the animations. A frame is
// a 12-byte head and its body, so a raw 2 x 2 picture takes 24 bytes. An animation is a count and
// 28 bytes per placement. The order of fields is the file format and must not change.
std::vector<uint8_t> ContainerWriter::bytes() const {
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  append_i32(out, frame_count());
  append_i32(out, animation_count());
  append_i32(out, static_cast<int32_t>(section_));
  append_i32(out, 0);
  for (const StoredFrame& frame : frames_) {
    append_i32(out, frame.width);
    append_i32(out, frame.height);
    append_i32(out, frame.type);
    append(out, frame.body);
  }
  for (const std::vector<Placement>& animation : animations_) {
    append_i32(out, static_cast<int32_t>(animation.size()));
    for (const Placement& p : animation) {
      for (const int32_t field : {p.x, p.y, p.frame, p.colour_key, p.action, p.p1, p.p2}) append_i32(out, field);
    }
  }
  return out;
}

bool ContainerWriter::write_file(const std::string& path) const {
  const std::vector<uint8_t> data = bytes();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered bytes may fail to reach the disk only then.
  return (std::fclose(file) == 0) && written;
}

}  // namespace clp
