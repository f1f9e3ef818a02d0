// The container writer: the exact bytes it writes, the enciphered JPEG body
// the program's reader expects, and the input it refuses. That what it
// writes loads is the loader's tests' part.

#include "tools/clp/clp_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/codec/des.h"
#include "generated/vorlix_keys.h"
#include "plat/le_bytes.h"
#include "platform/headless/headless.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fills the picture with bytes that step by 7 and wrap at 256 (byte 36 is 252, byte 37 is 3), so
// neighbouring bytes differ and a shifted or swapped one shows.
clp::Picture picture(int w, int h) {
  clp::Picture p{w, h, {}};
  for (int i = 0; i < 3 * w * h; ++i) p.bgr.push_back(static_cast<uint8_t>(i * 7));
  return p;
}

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::reset(); }
};

TEST_F(WriterTest, WritesTheExactLayout) {
  clp::ContainerWriter w;
  // The add calls return the new item's index, or -1 for a refusal, so 0 here means the first
  // frame.
  ASSERT_EQ(w.add_raw({2, 1, {1, 2, 3, 4, 5, 6}}), 0);
  ASSERT_EQ(w.add_animation(), 0);
  // The fields set to -1 come out as four 0xFF bytes each, which shows that negative numbers are
  // stored in two's complement.
  ASSERT_TRUE(w.place(0, {.x = -1, .y = 2, .frame = 0, .colour_key = -1, .action = 3, .p1 = 4, .p2 = 5}));
  // Width 2 in the high half and height 1 in the low half make 0x00020001, which is 1, 0, 2, 0 in
  // little-endian order.
  ASSERT_TRUE(w.set_shared_section(2, 1));
  const Bytes want = {
      'z',  'a',  'r',  'v',  'i', 'k', 'o', 'n', ' ', 'c', 'l', 'p',  // signature
      1,    0,    0,    0,                                             // frames
      1,    0,    0,    0,                                             // animations
      1,    0,    2,    0,                                             // section: width 2 high, height 1 low
      0,    0,    0,    0,                                             //
      2,    0,    0,    0,    1,   0,   0,   0,   0,   0,   0,   0,    // head: 2 x 1, Raw
      1,    2,    3,    4,    5,   6,                                  // pixels
      1,    0,    0,    0,                                             // placements
      0xFF, 0xFF, 0xFF, 0xFF, 2,   0,   0,   0,   0,   0,   0,   0,    // x, y, frame
      0xFF, 0xFF, 0xFF, 0xFF, 3,   0,   0,   0,   4,   0,   0,   0,   5, 0, 0, 0,  // key, action, p1, p2
  };
  EXPECT_EQ(w.bytes(), want);
}

TEST_F(WriterTest, JpegFramesHoldTheEncodedFileEncipheredUnderTheClipKey) {
  const clp::Picture p = picture(8, 8);
  // The reference body. add_jpeg_alpha encodes the same picture again below, so the comparison
  // needs the encoder to give equal bytes for equal input and default options.
  const Bytes jpeg = clp::encode_jpeg(p);
  ASSERT_FALSE(jpeg.empty());
  int width = 0, height = 0;
  ASSERT_TRUE(clp::jpeg_size(jpeg, width, height));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 8);

  // One byte per pixel: 8 * 8 = 64.
  const Bytes plane(64, 9);
  clp::ContainerWriter w;
  ASSERT_EQ(w.add_jpeg_alpha(p, plane), 0);
  const Bytes b = w.bytes();
  // The first frame starts right after the fixed header. A JPEG frame's head is 20 bytes: width,
  // height, type, plain length and stored length, four bytes each; the enciphered body follows,
  // then the plane.
  const uint8_t* head = b.data() + clp::kHeaderBytes;
  EXPECT_EQ(le_bytes::load_i32(head), 8);
  EXPECT_EQ(le_bytes::load_i32(head + 4), 8);
  EXPECT_EQ(le_bytes::load_i32(head + 8), ClipFrameType::JpegAlpha);
  const int32_t plain_length = le_bytes::load_i32(head + 12);
  const int32_t stored_length = le_bytes::load_i32(head + 16);
  EXPECT_EQ(plain_length, static_cast<int32_t>(jpeg.size()));
  // The body grows to the next multiple of 8, and by a whole block when it already is one: 13
  // bytes are stored as 16, and 16 bytes as 24.
  EXPECT_EQ(stored_length, plain_length - plain_length % 8 + 8);
  ASSERT_EQ(b.size(), clp::kHeaderBytes + 20 + stored_length + plane.size());

  Bytes plain(static_cast<size_t>(stored_length) + 10);
  // Decryption returns the length without the padding, which must equal the length in the head;
  // the buffer is then cut to it before the comparison.
  EXPECT_EQ(
      DesCbcDecrypt(head + 20, static_cast<size_t>(stored_length), plain.data(), plain.size(), vorlix_keys::kClip),
      plain_length);
  plain.resize(static_cast<size_t>(plain_length));
  EXPECT_EQ(plain, jpeg);
  // The plane is stored last and as it is, not enciphered.
  EXPECT_EQ(Bytes(b.end() - 64, b.end()), plane);
}

// Width and height are read from the JPEG itself, so the head must show 5 x 3 although the caller
// passes no size.
TEST_F(WriterTest, StoresAGivenJpegFileAsItIs) {
  const Bytes jpeg = clp::encode_jpeg(picture(5, 3), {.quality = 50, .progressive = true});
  clp::ContainerWriter w;
  EXPECT_EQ(w.add_jpeg_file(jpeg), 0);
  // A plane for 5 x 3 pixels has 15 bytes; the 16 bytes on the next line are refused.
  EXPECT_EQ(w.add_jpeg_file(jpeg, Bytes(15, 0)), 1);
  EXPECT_EQ(w.add_jpeg_file(jpeg, Bytes(16, 0)), -1);
  // No picture size can be read from these bytes, nor from the empty file below.
  EXPECT_EQ(w.add_jpeg_file(Bytes{1, 2, 3}), -1);
  EXPECT_EQ(w.add_jpeg_file(Bytes{}), -1);
  const Bytes b = w.bytes();
  EXPECT_EQ(le_bytes::load_i32(&b[clp::kHeaderBytes]), 5);
  EXPECT_EQ(le_bytes::load_i32(&b[clp::kHeaderBytes + 4]), 3);
  EXPECT_EQ(le_bytes::load_i32(&b[clp::kHeaderBytes + 8]), ClipFrameType::Jpeg);
  EXPECT_EQ(le_bytes::load_i32(&b[clp::kHeaderBytes + 12]), static_cast<int32_t>(jpeg.size()));
}

// One add that must return -1 and leave the container empty; the name appears in the failure
// message.
struct Refusal {
  const char* name;
  std::function<int(clp::ContainerWriter&)> add;
};

// Each row breaks one rule. A 2 x 2 raw frame needs 3 * 2 * 2 = 12 bytes, so 11 and 13 are both
// refused.
const Refusal kRefusals[] = {
    {"too few pixel bytes",
     [](auto& w) {
       return w.add_raw({2, 2, Bytes(11, 0)});
     }},
    {"too many pixel bytes",
     [](auto& w) {
       return w.add_raw({2, 2, Bytes(13, 0)});
     }},
    {"width 0",
     [](auto& w) {
       // No pixels are needed for width 0, so the byte count is right and the width alone is the
       // reason.
       return w.add_raw({0, 2, {}});
     }},
    {"negative height",
     [](auto& w) {
       return w.add_raw({2, -1, {}});
     }},
    {"width 65536",
     [](auto& w) {
       // The byte count is right for this size too; the width is one past the limit of 65535.
       return w.add_raw({65536, 1, Bytes(3 * 65536, 0)});
     }},
    {"raw frame of a jpeg type", [](auto& w) { return w.add_raw(picture(1, 1), ClipFrameType::Jpeg); }},
    {"raw frame of the jpeg alpha type", [](auto& w) { return w.add_raw(picture(1, 1), ClipFrameType::JpegAlpha); }},
    {"raw frame of a plane type", [](auto& w) { return w.add_raw(picture(1, 1), 5); }},
    {"alpha frame of a plane-less type", [](auto& w) { return w.add_raw_alpha(picture(1, 1), Bytes(1, 0), 7); }},
    {"plane one byte short", [](auto& w) { return w.add_raw_alpha(picture(2, 2), Bytes(3, 0)); }},
    {"jpeg plane one byte long", [](auto& w) { return w.add_jpeg_alpha(picture(2, 2), Bytes(5, 0)); }},
    {"jpeg wider than the library allows", [](auto& w) { return w.add_jpeg(picture(65501, 1)); }},
};

TEST_F(WriterTest, RefusesFramesTheProgramWouldNotRead) {
  for (const Refusal& r : kRefusals) {
    // A new writer for each row, so that a count of 0 proves this refusal added nothing.
    clp::ContainerWriter w;
    EXPECT_EQ(r.add(w), -1) << r.name;
    EXPECT_EQ(w.frame_count(), 0) << r.name;
  }
  // The widest raw frame is the program's limit, not the JPEG library's.
  clp::ContainerWriter w;
  EXPECT_EQ(w.add_raw(picture(65535, 1)), 0);
}

// The limit of 1000 counts raw and JPEG frames together, and a refused add leaves the count alone.
TEST_F(WriterTest, RefusesAThousandAndFirstFrame) {
  clp::ContainerWriter w;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(w.add_raw(picture(1, 1)), i);
  EXPECT_EQ(w.add_raw(picture(1, 1)), -1);
  EXPECT_EQ(w.add_jpeg(picture(8, 8)), -1);
  EXPECT_EQ(w.frame_count(), 1000);
}

TEST_F(WriterTest, PlacesOnlyExistingFramesInExistingAnimations) {
  clp::ContainerWriter w;
  w.add_raw(picture(1, 1));
  // Frame 0 exists but no animation does yet; the same call succeeds once add_animation has run.
  EXPECT_FALSE(w.place(0, {.frame = 0}));
  w.add_animation();
  EXPECT_TRUE(w.place(0, {.frame = 0}));
  EXPECT_FALSE(w.place(0, {.frame = 1}));
  EXPECT_FALSE(w.place(0, {.frame = -1}));
  EXPECT_FALSE(w.place(1, {.frame = 0}));
  EXPECT_FALSE(w.place(-1, {.frame = 0}));
}

// The section field is at byte 20, after the 12-byte signature and the two 4-byte counts.
uint32_t section_field_of(const clp::ContainerWriter& w) { return le_bytes::load32(&w.bytes()[20]); }

TEST_F(WriterTest, SharedSections) {
  clp::ContainerWriter w;
  // Without frames there is no size to share.
  EXPECT_FALSE(w.share_one_section());
  w.add_raw(picture(3, 4));
  w.add_raw(picture(5, 2));
  w.add_raw(picture(2, 7));
  ASSERT_TRUE(w.share_one_section());
  // The frames count as lying side by side: the widths add up, 3 + 5 + 2 = 10, and the tallest
  // sets the height, 7.
  EXPECT_EQ(section_field_of(w), clp::section_field(10, 7));
  // One side of 0 is refused, as are sides beyond 65535 and negative ones. The check after the
  // loop shows that a refusal keeps the earlier section.
  for (const auto& [width, height] : {std::pair{0, 5}, {5, 0}, {65536, 1}, {1, 65536}, {-1, -1}}) {
    EXPECT_FALSE(w.set_shared_section(width, height)) << width << " x " << height;
  }
  EXPECT_EQ(section_field_of(w), clp::section_field(10, 7));
  ASSERT_TRUE(w.set_shared_section(65535, 65535));
  EXPECT_EQ(section_field_of(w), 0xFFFFFFFFu);
  // Both sides 0 is accepted, unlike a single 0, and writes the same field as a container without
  // a section.
  ASSERT_TRUE(w.set_shared_section(0, 0));
  EXPECT_EQ(section_field_of(w), 0u);

  clp::ContainerWriter wide;
  wide.add_raw(picture(40000, 1));
  wide.add_raw(picture(40000, 1));
  // 40000 + 40000 = 80000 does not fit in the field's 16 bits for the width.
  EXPECT_FALSE(wide.share_one_section());
  EXPECT_EQ(section_field_of(wide), 0u);
}

TEST_F(WriterTest, WritesTheFileItDescribes) {
  clp::ContainerWriter w;
  w.add_raw(picture(3, 2));
  w.add_jpeg(picture(8, 8));
  // The process id keeps test programs running at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "vorlix_clp_writer_" + std::to_string(::getpid()) + ".clp";
  ASSERT_TRUE(w.write_file(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One byte more than expected, so that a file that is too long shows up as a difference in size.
  Bytes read(w.bytes().size() + 1);
  read.resize(std::fread(read.data(), 1, read.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(read, w.bytes());
  // The folder does not exist, so the write has to report failure.
  EXPECT_FALSE(w.write_file(::testing::TempDir() + "no-such-folder-" + std::to_string(::getpid()) + "/x.clp"));
}

}  // namespace
