// JPEG decoding into bitmaps. The pictures are made with the container
// writer's encoder (libjpeg's compressor), and the expected pixels come from
// libjpeg decoding the same bytes on its own, so every check compares
// against the library rather than against guessed colours.

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/picture_limits.h"
#include "tests/engine/image/image_test_util.h"
#include "tests/support/jpeg_reference.h"
#include "tools/clp/clp_writer.h"
#include "tools/hostile/hostile_files.h"

namespace image_test {
namespace {

using clp::JpegStorage;

struct Picture {
  int width = 16;
  int height = 16;
  JpegStorage stored = JpegStorage::YCbCr;
  bool progressive = false;
  bool full_chroma = false;  // 4:4:4 instead of the default 4:2:0
  int quality = 90;
};

// Gradients with sharp edges, so that a swapped channel, a mirrored row or a
// shifted column changes the decoded bytes. Channel 0 is red.
uint8_t sample(int x, int y, int c) {
  const int edge = ((x / 8 + y / 8) & 1) * 90;
  return static_cast<uint8_t>((x * 5 + y * 3 + c * 70 + edge) & 0xFF);
}

std::vector<uint8_t> encode(const Picture& p) {
  clp::Picture picture{p.width, p.height, std::vector<uint8_t>(3 * static_cast<size_t>(p.width) * p.height)};
  uint8_t* out = picture.bgr.data();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x, out += 3)
      for (int c = 0; c < 3; ++c) out[2 - c] = sample(x, y, c);
  return clp::encode_jpeg(picture, {.quality = p.quality,
                                    .progressive = p.progressive,
                                    .full_chroma = p.full_chroma,
                                    .storage = p.stored});
}

Image reference(const std::vector<uint8_t>& jpeg) { return test_jpeg::reference_decode(jpeg); }

class TempFile {
 public:
  explicit TempFile(const std::vector<uint8_t>& bytes) {
    path_ = ::testing::TempDir() + "vorlix_jpeg_" + std::to_string(::getpid()) + "_" +
            std::to_string(counter_++) + ".jpg";
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

using JpegLoad = ImageTest;

TEST_F(JpegLoad, DecodesLikeTheLibraryFromMemoryAndFile) {
  const struct {
    const char* name;
    Picture picture;
  } cases[] = {
      {"baseline", {.width = 100, .height = 50}},
      {"progressive", {.width = 100, .height = 50, .progressive = true}},
      {"odd size, padded rows", {.width = 37, .height = 23}},
      {"odd size progressive", {.width = 37, .height = 23, .progressive = true}},
      {"full chroma", {.width = 40, .height = 24, .full_chroma = true}},
      {"stored as RGB", {.width = 24, .height = 17, .stored = JpegStorage::Rgb}},
      {"grayscale", {.width = 33, .height = 20, .stored = JpegStorage::Grayscale}},
      {"grayscale progressive", {.width = 33, .height = 20, .stored = JpegStorage::Grayscale, .progressive = true}},
      {"one pixel", {.width = 1, .height = 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> jpeg = encode(c.picture);
    ASSERT_FALSE(jpeg.empty());
    const Image expected = reference(jpeg);

    OBitmap from_memory;
    ASSERT_TRUE(from_memory.LoadJpegMemory(jpeg.data(), jpeg.size()));
    EXPECT_FALSE(from_memory.m_Failed);
    EXPECT_EQ(from_memory.Width(), c.picture.width);
    EXPECT_EQ(from_memory.Height(), c.picture.height);
    EXPECT_EQ(read(from_memory), expected);

    TempFile file(jpeg);
    OBitmap from_file;
    ASSERT_TRUE(from_file.LoadJpegFile(file.path()));
    EXPECT_EQ(read(from_file), expected);
  }
}

TEST_F(JpegLoad, ImageRowZeroIsTheLastMemoryRowAndBlueComesFirst) {
  // Top half pure red, bottom half pure blue, in blocks the encoder keeps flat.
  clp::Picture picture{16, 32, std::vector<uint8_t>(16 * 32 * 3)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t* bgr = &picture.bgr[3 * static_cast<size_t>(16 * y + x)];
      bgr[0] = y < 16 ? 0 : 255;
      bgr[1] = 0;
      bgr[2] = y < 16 ? 255 : 0;
    }
  }
  const std::vector<uint8_t> jpeg = clp::encode_jpeg(picture, {.quality = 100});

  OBitmap b;
  ASSERT_TRUE(b.LoadJpegMemory(jpeg.data(), jpeg.size()));
  ASSERT_EQ(b.Height(), 32);
  const uint8_t* top = b.Pixels() + 31 * static_cast<ptrdiff_t>(b.Stride());
  const uint8_t* bottom = b.Pixels();
  EXPECT_LT(top[0], 8);      // blue
  EXPECT_GT(top[2], 247);    // red
  EXPECT_GT(bottom[0], 247);
  EXPECT_LT(bottom[2], 8);
}

TEST_F(JpegLoad, PicturesThatAreNotThreeComponentsFail) {
  // libjpeg cannot turn four-component pictures into RGB; a loader that took
  // four bytes a pixel would write past every row.
  for (JpegStorage stored : {JpegStorage::Cmyk, JpegStorage::Ycck}) {
    SCOPED_TRACE(static_cast<int>(stored));
    const std::vector<uint8_t> jpeg = encode({.width = 20, .height = 10, .stored = stored});
    ASSERT_FALSE(jpeg.empty());
    OBitmap b;
    EXPECT_FALSE(b.LoadJpegMemory(jpeg.data(), jpeg.size()));
    TempFile file(jpeg);
    EXPECT_FALSE(b.LoadJpegFile(file.path()));
  }
}

TEST_F(JpegLoad, CutOffInputDecodesWhatItHasButAHeaderAloneFails) {
  const std::vector<uint8_t> jpeg = encode({.width = 64, .height = 64, .quality = 95});
  const Image whole = reference(jpeg);
  const struct {
    size_t length;
    bool loads;
  } cases[] = {
      {0, false},                // empty input
      {2, false},                // the start marker alone
      {40, false},               // inside the tables: no image follows
      {jpeg.size() - 2, true},   // no end marker
      {jpeg.size() * 3 / 4, true},
      {jpeg.size() / 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // An allocation of exactly the cut length: reading past it is caught by
    // the sanitizer build.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(c.length));
    cut.shrink_to_fit();
    OBitmap b;
    EXPECT_EQ(b.LoadJpegMemory(cut.data(), cut.size()), c.loads);
    TempFile file(cut);
    OBitmap f;
    EXPECT_EQ(f.LoadJpegFile(file.path()), c.loads);
    if (!c.loads) continue;
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 64);
    EXPECT_EQ(read(b)[0], whole[0]) << "the top row was in the data";
    EXPECT_EQ(read(f), read(b));
  }
}

TEST_F(JpegLoad, TheBlockSizeIsTheLimitNotTheDataInside) {
  const std::vector<uint8_t> jpeg = encode({.width = 48, .height = 48});
  const size_t half = jpeg.size() / 2;
  const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(half));
  OBitmap limited, alone;
  ASSERT_TRUE(limited.LoadJpegMemory(jpeg.data(), half));
  ASSERT_TRUE(alone.LoadJpegMemory(cut.data(), cut.size()));
  EXPECT_EQ(read(limited), read(alone));
  EXPECT_NE(read(limited), reference(jpeg)) << "the bytes after the limit were used";
}

TEST_F(JpegLoad, BadInputFailsCleanly) {
  std::vector<uint8_t> noise(3000);
  uint32_t state = 12345;
  for (uint8_t& byte : noise) {
    state = state * 1103515245 + 12345;
    byte = static_cast<uint8_t>(state >> 16);
  }
  std::vector<uint8_t> wrong_dimensions = encode({.width = 16, .height = 16});
  // The frame header's height and width (after FFD8, the quantisation and
  // SOF0 markers): zero width is not an image.
  for (size_t i = 0; i + 8 < wrong_dimensions.size(); ++i) {
    if (wrong_dimensions[i] == 0xFF && wrong_dimensions[i + 1] == 0xC0) {
      wrong_dimensions[i + 7] = 0;
      wrong_dimensions[i + 8] = 0;
      break;
    }
  }
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"noise", noise},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"start marker then noise", [&] {
         std::vector<uint8_t> v = {0xFF, 0xD8};
         v.insert(v.end(), noise.begin(), noise.end());
         return v;
       }()},
      {"zero width", wrong_dimensions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OBitmap b;
    EXPECT_FALSE(b.LoadJpegMemory(c.bytes.data(), c.bytes.size()));
  }
  OBitmap b;
  EXPECT_FALSE(b.LoadJpegMemory(nullptr, 100)) << "no block is empty input";
}

// A picture larger than the program takes fails from its header, before
// the library allocates for it, exactly as a damaged file fails: the bitmap
// keeps what it had. The scans hold a 16 x 16 picture, which a loader that
// believed the header would decode into gigabytes.
TEST_F(JpegLoad, PicturesDeclaredOverTheLimitFailAndLeaveTheBitmapAlone) {
  const struct { int width, height; } sizes[] = {{65500, 65500}, {30000, 20000}, {4097, 4096}, {65500, 257}};
  const std::vector<uint8_t> small = encode({.width = 12, .height = 6});
  const Image before = reference(small);
  for (const auto& size : sizes) {
    ASSERT_FALSE(picture_limits::within(size.width, size.height));
    for (const bool progressive : {false, true}) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                   (progressive ? " progressive" : " baseline"));
      const std::vector<uint8_t> jpeg = hostile::jpeg_declaring(size.width, size.height, progressive);
      ASSERT_FALSE(jpeg.empty());
      OBitmap from_memory;
      ASSERT_TRUE(from_memory.LoadJpegMemory(small.data(), small.size()));
      EXPECT_FALSE(from_memory.LoadJpegMemory(jpeg.data(), jpeg.size()));
      EXPECT_EQ(read(from_memory), before);
      TempFile file(jpeg);
      OBitmap from_file;
      EXPECT_FALSE(from_file.LoadJpegFile(file.path()));
      EXPECT_FALSE(from_file.HasPixels());
    }
  }
  // The same cheat within the limit is read as a cut-off picture is.
  const std::vector<uint8_t> within = hostile::jpeg_declaring(64, 48, true);
  OBitmap b;
  ASSERT_TRUE(b.LoadJpegMemory(within.data(), within.size()));
  EXPECT_EQ(b.Width(), 64);
  EXPECT_EQ(b.Height(), 48);
}

// Every scan of a progressive picture is a pass over all of it; a file
// with more scans than any real picture fails at the first one too many.
TEST_F(JpegLoad, MoreScansThanAnyRealPictureFail) {
  const struct {
    int scans;
    bool loads;
  } cases[] = {{10, true}, {picture_limits::kMaxJpegScans, true}, {picture_limits::kMaxJpegScans + 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scans);
    const std::vector<uint8_t> jpeg = hostile::jpeg_with_scans(16, 16, c.scans);
    OBitmap b;
    EXPECT_EQ(b.LoadJpegMemory(jpeg.data(), jpeg.size()), c.loads);
  }
}

TEST_F(JpegLoad, MissingOrEmptyFilesFail) {
  OBitmap b;
  EXPECT_FALSE(b.LoadJpegFile((::testing::TempDir() + "vorlix_no_such_picture.jpg").c_str()));
  EXPECT_FALSE(b.LoadJpegFile(nullptr));
  TempFile empty({});
  EXPECT_FALSE(b.LoadJpegFile(empty.path()));
}

TEST_F(JpegLoad, AFailedBitmapFailsTheLoad) {
  const std::vector<uint8_t> jpeg = encode({.width = 16, .height = 8});
  plat::headless::faults().dib_fail_all = true;
  OBitmap b;
  EXPECT_FALSE(b.LoadJpegMemory(jpeg.data(), jpeg.size()));
  EXPECT_TRUE(b.m_Failed);
  EXPECT_EQ(b.Pixels(), nullptr);
}

TEST_F(JpegLoad, APictureOfTheSameSizeKeepsItsPlaceInASharedSection) {
  const std::vector<uint8_t> jpeg = encode({.width = 20, .height = 10});
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(50, 10));
  section->AddUser();
  OBitmap left(20, 10, section), frame(20, 10, section), right(10, 10, section);
  left.m_FillColour = 0x112233;
  right.m_FillColour = 0x445566;
  left.Fill();
  right.Fill();
  OBitmapData* record = frame.m_Data;

  ASSERT_TRUE(frame.LoadJpegMemory(jpeg.data(), jpeg.size(), section));
  EXPECT_EQ(frame.m_Data, record) << "written in place";
  EXPECT_EQ(frame.m_Data->m_PlaceX, 20);
  EXPECT_EQ(read(frame), reference(jpeg));
  EXPECT_EQ(read(left), Image(10, std::vector<uint32_t>(20, 0x112233)));
  EXPECT_EQ(read(right), Image(10, std::vector<uint32_t>(10, 0x445566)));

  // Another size cannot stay in the row: the frame moves to its own section.
  const std::vector<uint8_t> larger = encode({.width = 30, .height = 12});
  ASSERT_TRUE(left.LoadJpegMemory(larger.data(), larger.size()));
  EXPECT_NE(left.m_Data->m_Section, section);
  EXPECT_EQ(read(left), reference(larger));
  EXPECT_EQ(read(right), Image(10, std::vector<uint32_t>(10, 0x445566)));
  DibSection::Release(section);
}

TEST_F(JpegLoad, ReloadingKeepsTheFillColourAndReplacesTheSize) {
  OBitmap b(5, 5);
  b.m_FillColour = 0x808080;
  const std::vector<uint8_t> jpeg = encode({.width = 17, .height = 9});
  ASSERT_TRUE(b.LoadJpegMemory(jpeg.data(), jpeg.size()));
  EXPECT_EQ(b.Width(), 17);
  EXPECT_EQ(b.Height(), 9);
  EXPECT_EQ(b.m_FillColour, 0x808080);
  EXPECT_EQ(read(b), reference(jpeg));
}

}  // namespace
}  // namespace image_test
