// Sprite containers: what loads and how it lands in the clip, and every
// kind of damage or hostile field failing cleanly. Containers come from the
// writer where it can express them and are written field by field where it
// refuses to (it will not make a container the program would reject).
// Memory faults on the failure paths are the sanitizer build's to catch.

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clip/clp_format.h"
#include "engine/clip/clp_reader.h"
#include "engine/codec/des.h"
#include "generated/vorlix_keys.h"
#include "plat/le_bytes.h"
#include "tests/engine/clip/clip_test_util.h"
#include "tests/support/child_process.h"
#include "tools/clp/clp_writer.h"
#include "tools/hostile/hostile_files.h"
#include "tools/hostile/hostile_sizes.h"

namespace clip_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Pixel (x, y) of picture `seed`: every pixel and every picture differs, so
// a frame read from the wrong place or in the wrong row order shows.
uint32_t pattern_colour(int x, int y, int seed) {
  return static_cast<uint32_t>(((seed * 50 + x * 7) & 0xFF) << 16 | ((y * 13 + seed) & 0xFF) << 8 |
                               ((x + y * 3) & 0xFF));
}

// Smooth enough for a JPEG at full quality to come back within a few steps.
uint32_t gradient_colour(int x, int y, int seed) {
  return static_cast<uint32_t>((200 - 4 * (x + y)) << 16 | (60 + 8 * y) << 8 | (40 + 8 * x + seed * 10));
}

clp::Picture picture(int w, int h, int seed, uint32_t (*colour)(int, int, int) = pattern_colour) {
  clp::Picture p{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y, seed);
      p.bgr.insert(p.bgr.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    }
  }
  return p;
}

// Plane byte (x, y), rows from the top as the file holds them.
Bytes plane_for(int w, int h, int seed) {
  Bytes plane;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) plane.push_back(static_cast<uint8_t>(x * 16 + y * 3 + seed));
  }
  return plane;
}

void expect_picture(const OBitmap& frame, const clp::Picture& p, int tolerance = 0) {
  ASSERT_EQ(frame.Width(), p.width);
  ASSERT_EQ(frame.Height(), p.height);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const uint32_t got = get(frame, x, y);
      const uint8_t* want = &p.bgr[3 * (static_cast<size_t>(y) * p.width + x)];
      for (int c = 0; c < 3; ++c) {
        ASSERT_NEAR(static_cast<int>((got >> (8 * c)) & 0xFF), want[c], tolerance) << x << "," << y << " channel " << c;
      }
    }
  }
}

void expect_plane(const OBitmap& frame, const Bytes& want) {
  ASSERT_NE(frame.AlphaPlane(), nullptr);
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      ASSERT_EQ(plane(frame, x, y), want[static_cast<size_t>(y) * frame.Width() + x]) << x << "," << y;
    }
  }
}

// A container written field by field.
struct Raw {
  Bytes bytes;
  Raw& i32(int64_t v) {
    uint8_t field[4];
    le_bytes::store32(field, static_cast<uint32_t>(v));
    bytes.insert(bytes.end(), field, field + 4);
    return *this;
  }
  Raw& fill(size_t count, uint8_t value) {
    bytes.insert(bytes.end(), count, value);
    return *this;
  }
  Raw& append(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  // A Raw (or any plane-less type) frame whose pixels are all `value`.
  Raw& raw_frame(int64_t w, int64_t h, int type = ClipFrameType::Raw, uint8_t value = 0x40) {
    i32(w).i32(h).i32(type);
    return fill(static_cast<size_t>(3 * w * h), value);
  }
  Raw& placement(int32_t frame, int64_t key = -1, int32_t x = 0, int32_t y = 0) {
    return i32(x).i32(y).i32(frame).i32(key).i32(0).i32(0).i32(0);
  }
};

Raw header(int64_t frames, int64_t animations, uint32_t section = 0) {
  Raw r{Bytes(clp::kSignature.begin(), clp::kSignature.end())};
  r.i32(frames).i32(animations).i32(section).i32(0);
  return r;
}

// One cipher block under the clip key whose plain last byte, and so the
// deciphered length, is whatever the test wants.
Bytes block_claiming(int8_t last_plain_byte) {
  uint8_t block[8] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, static_cast<uint8_t>(last_plain_byte)};
  DesEncryptBlock(DesSetKey(vorlix_keys::kClip), block);
  return Bytes(block, block + 8);
}

Bytes enciphered(const Bytes& plain, std::string_view key = vorlix_keys::kClip) {
  Bytes out(plain.size() + 8);
  out.resize(DesCbcEncrypt(plain.data(), plain.size(), out.data(), out.size(), key));
  return out;
}

// A Jpeg frame head with its two lengths and the stored bytes.
Raw& jpeg_frame(Raw& r, int64_t plain_length, int64_t stored_length, const Bytes& stored, int w = 8, int h = 8) {
  return r.i32(w).i32(h).i32(ClipFrameType::Jpeg).i32(plain_length).i32(stored_length).append(stored);
}

bool load(OClip& clip, const Bytes& bytes, const clp::LoadLimits& limits = {}) {
  return clp::load_container(clip, bytes, limits);
}

// Writer containers used by several tests.
clp::ContainerWriter three_frames() {
  clp::ContainerWriter w;
  for (int i = 0; i < 3; ++i) w.add_raw(picture(i + 1, 2, i));
  return w;
}

class ClipLoadTest : public ClipTest {
 protected:
  std::string temp_path(const std::string& name) {
    paths_.push_back(::testing::TempDir() + "vorlix_clp_" + std::to_string(::getpid()) + "_" + name);
    return paths_.back();
  }
  void TearDown() override {
    for (const std::string& p : paths_) std::remove(p.c_str());
  }

 private:
  std::vector<std::string> paths_;
};

TEST_F(ClipLoadTest, WithoutAnimationsTheFramesFormALeafKeyedByTheirTopLeftPixels) {
  OClip clip;
  ASSERT_TRUE(load(clip, three_frames().bytes()));
  EXPECT_FALSE(clip.HasAnimations());
  ASSERT_EQ(clip.m_FrameCount, 3);
  for (int i = 0; i < 3; ++i) {
    expect_picture(*clip.m_Frames[i], picture(i + 1, 2, i));
    EXPECT_EQ(clip.m_Frames[i]->m_ColourKey, static_cast<int>(pattern_colour(0, 0, i)));
  }
  EXPECT_EQ(clip.m_Width, 3);
  EXPECT_EQ(clip.CurrentFrame(), clip.m_Frames[0]);
}

TEST_F(ClipLoadTest, OneAnimationIsALeafInPlacementOrder) {
  clp::ContainerWriter w = three_frames();
  const int a = w.add_animation();
  w.place(a, {.x = 5, .y = -6, .frame = 2, .colour_key = 0x123456, .action = ClipFrameAction::Jump, .p1 = 7, .p2 = -1});
  w.place(a, {.frame = 0, .colour_key = 0, .action = ClipFrameAction::Stop});
  w.place(a, {.frame = 1, .action = ClipFrameAction::Event, .p1 = 3, .p2 = 4});
  OClip clip;
  ASSERT_TRUE(load(clip, w.bytes()));
  EXPECT_FALSE(clip.HasAnimations());
  ASSERT_EQ(clip.m_FrameCount, 3);
  const OBitmap& first = *clip.m_Frames[0];
  expect_picture(first, picture(3, 2, 2));
  EXPECT_EQ(first.m_OffsetX, 5);
  EXPECT_EQ(first.m_OffsetY, -6);
  EXPECT_EQ(first.m_ColourKey, 0x123456);
  EXPECT_EQ(first.m_FrameAction, ClipFrameAction::Jump);
  EXPECT_EQ(first.m_ActionParam1, 7);
  EXPECT_EQ(first.m_ActionParam2, -1);
  expect_picture(*clip.m_Frames[1], picture(1, 2, 0));
  EXPECT_EQ(clip.m_Frames[1]->m_ColourKey, 0);
  EXPECT_EQ(clip.m_Frames[1]->m_FrameAction, ClipFrameAction::Stop);
  expect_picture(*clip.m_Frames[2], picture(2, 2, 1));
  EXPECT_EQ(clip.m_Frames[2]->m_ColourKey, static_cast<int>(pattern_colour(0, 0, 1)));
  EXPECT_EQ(clip.m_Frames[2]->m_FrameAction, ClipFrameAction::Event);
  EXPECT_EQ(clip.m_Frames[2]->m_ActionParam2, 4);
}

TEST_F(ClipLoadTest, SeveralAnimationsMakeAGroup) {
  clp::ContainerWriter w = three_frames();
  for (int a = 0; a < 3; ++a) {
    w.add_animation();
    for (int i = 0; i <= a; ++i) w.place(a, {.frame = 2 - i, .p1 = a * 10 + i});
  }
  OClip clip;
  ASSERT_TRUE(load(clip, w.bytes()));
  EXPECT_FALSE(clip.HasFrames());
  ASSERT_EQ(clip.m_AnimCount, 3);
  for (int a = 0; a < 3; ++a) {
    const OClip& anim = *clip.m_Animations[a];
    EXPECT_EQ(anim.m_Parent, &clip);
    ASSERT_EQ(anim.m_FrameCount, a + 1);
    for (int i = 0; i <= a; ++i) {
      EXPECT_EQ(anim.m_Frames[i]->Width(), 3 - i);
      EXPECT_EQ(anim.m_Frames[i]->m_ActionParam1, a * 10 + i);
    }
  }
  EXPECT_EQ(clip.m_Width, 3);
}

// Each animation's frames reach the group as they are placed; once loaded,
// loaded in part or not, the group shows the first frame of the animation it
// names as current, not the last one placed.
TEST_F(ClipLoadTest, AGroupShowsTheFirstFrameOfTheAnimationItNamesCurrent) {
  // Three looks of one frame each, 2, 3 and 4 pixels wide; the third places
  // stored frame `third`.
  const auto three_looks = [](int32_t third) {
    Raw r = header(3, 3).raw_frame(2, 2).raw_frame(3, 3).raw_frame(4, 4);
    return r.i32(1).placement(0).i32(1).placement(1).i32(1).placement(third).bytes;
  };
  const struct {
    const char* name;
    Bytes bytes;
    bool loads;
  } rows[] = {{"three looks", three_looks(2), true}, {"the third look's frame missing", three_looks(7), false}};
  for (const auto& row : rows) {
    OClip clip;
    EXPECT_EQ(load(clip, row.bytes), row.loads) << row.name;
    ASSERT_EQ(clip.m_Animations.size(), 3u) << row.name;
    EXPECT_EQ(clip.m_AnimIndex, 0) << row.name;
    EXPECT_EQ(clip.CurrentFrame(), clip.m_Animations[0]->m_Frames[0]) << row.name;
    EXPECT_EQ(clip.CurrentFrame()->Width(), 2) << row.name;
  }
}

TEST_F(ClipLoadTest, AFramePlacedTwiceIsOneSetOfPixelsAndAnUnplacedFrameIsDropped) {
  clp::ContainerWriter w = three_frames();
  w.add_animation();
  w.add_animation();
  w.place(0, {.x = 1, .frame = 1});
  w.place(0, {.x = 2, .frame = 1, .colour_key = 0x00FF00});
  w.place(1, {.x = 3, .frame = 1});
  w.place(1, {.frame = 0});
  OClip clip;
  ASSERT_TRUE(load(clip, w.bytes()));
  const OBitmap* a = clip.m_Animations[0]->m_Frames[0];
  const OBitmap* b = clip.m_Animations[0]->m_Frames[1];
  const OBitmap* c = clip.m_Animations[1]->m_Frames[0];
  EXPECT_NE(a, b);
  EXPECT_EQ(a->m_Data, b->m_Data);
  EXPECT_EQ(a->m_Data, c->m_Data);
  EXPECT_EQ(a->m_Data->m_ShareCount, 2);
  // Each placement keeps its own offset and key.
  EXPECT_EQ(a->m_OffsetX, 1);
  EXPECT_EQ(b->m_OffsetX, 2);
  EXPECT_EQ(c->m_OffsetX, 3);
  EXPECT_EQ(a->m_ColourKey, static_cast<int>(pattern_colour(0, 0, 1)));
  EXPECT_EQ(b->m_ColourKey, 0x00FF00);
  EXPECT_EQ(clip.m_Animations[1]->m_Frames[1]->Width(), 1);
  // Frame 2 was never placed: nothing in the clip is 3 wide (and the leak
  // check of the sanitizer build sees that it was freed).
  EXPECT_EQ(clip.m_Width, 2);
}

TEST_F(ClipLoadTest, KeyFieldsAboveTheColourRangeMeanTheTopLeftPixel) {
  const std::vector<std::pair<int64_t, int>> keys = {{0x01000000, -1},       {0x80000000, -1}, {0xFFFFFFFF, -1},
                                                     {0x00FFFFFF, 0xFFFFFF}, {0, 0},           {0x00ABCDEF, 0xABCDEF}};
  clp::ContainerWriter w;
  w.add_raw(picture(2, 2, 4));
  w.add_animation();
  for (const auto& [field, key] : keys) w.place(0, {.frame = 0, .colour_key = static_cast<int32_t>(field)});
  OClip clip;
  ASSERT_TRUE(load(clip, w.bytes()));
  ASSERT_EQ(clip.m_FrameCount, static_cast<int>(keys.size()));
  for (size_t i = 0; i < keys.size(); ++i) {
    const int want = keys[i].second == -1 ? static_cast<int>(pattern_colour(0, 0, 4)) : keys[i].second;
    EXPECT_EQ(clip.m_Frames[i]->m_ColourKey, want) << std::hex << keys[i].first;
  }
}

TEST_F(ClipLoadTest, TypesFourToSixCarryAPlaneAndSevenDoesNot) {
  clp::ContainerWriter w;
  for (int type : {4, 5, 6}) w.add_raw_alpha(picture(3, 2, type), plane_for(3, 2, type), type);
  w.add_raw(picture(3, 2, 7), 7);
  // A last frame read from the right place shows that each plane took
  // exactly its bytes.
  w.add_raw(picture(2, 3, 8));
  OClip clip;
  ASSERT_TRUE(load(clip, w.bytes()));
  ASSERT_EQ(clip.m_FrameCount, 5);
  for (int i = 0; i < 3; ++i) {
    expect_picture(*clip.m_Frames[i], picture(3, 2, 4 + i));
    expect_plane(*clip.m_Frames[i], plane_for(3, 2, 4 + i));
    // The spare row and byte above the plane stay clear.
    EXPECT_EQ(clip.m_Frames[i]->AlphaPlane()[3 * 2], 255);
    EXPECT_EQ(clip.m_Frames[i]->AlphaPlane()[3 * 3], 255);
  }
  expect_picture(*clip.m_Frames[3], picture(3, 2, 7));
  EXPECT_EQ(clip.m_Frames[3]->AlphaPlane(), nullptr);
  expect_picture(*clip.m_Frames[4], picture(2, 3, 8));
}

// Every frame kind through the writer and back, in sections of their own
// and side by side in one shared section.
struct KindCase {
  const char* name;
  std::function<int(clp::ContainerWriter&, const clp::Picture&, const Bytes&)> add;
  bool jpeg;
  bool plane;
};

const KindCase kKinds[] = {
    {"raw", [](auto& w, auto& p, auto&) { return w.add_raw(p); }, false, false},
    {"raw alpha", [](auto& w, auto& p, auto& a) { return w.add_raw_alpha(p, a); }, false, true},
    {"jpeg", [](auto& w, auto& p, auto&) { return w.add_jpeg(p, {.quality = 100}); }, true, false},
    {"progressive jpeg", [](auto& w, auto& p, auto&) { return w.add_jpeg(p, {.quality = 100, .progressive = true}); },
     true, false},
    {"jpeg alpha", [](auto& w, auto& p, auto& a) { return w.add_jpeg_alpha(p, a, {.quality = 100}); }, true, true},
};

TEST_F(ClipLoadTest, EveryFrameKindComesBackAsWritten) {
  for (const KindCase& kind : kKinds) {
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (shared ? ", shared section" : ""));
      clp::ContainerWriter w;
      // Two frames of different sizes, so that a wrong place in the
      // section or a wrong stride shows.
      const clp::Picture pictures[] = {picture(16, 12, 1, gradient_colour), picture(9, 16, 2, gradient_colour)};
      const Bytes planes[] = {plane_for(16, 12, 1), plane_for(9, 16, 2)};
      for (int i = 0; i < 2; ++i) ASSERT_EQ(kind.add(w, pictures[i], planes[i]), i);
      if (shared) {
        ASSERT_TRUE(w.share_one_section());
      }
      OClip clip;
      ASSERT_TRUE(load(clip, w.bytes()));
      ASSERT_EQ(clip.m_FrameCount, 2);
      for (int i = 0; i < 2; ++i) {
        const OBitmap& frame = *clip.m_Frames[i];
        expect_picture(frame, pictures[i], kind.jpeg ? 6 : 0);
        if (kind.plane) {
          expect_plane(frame, planes[i]);
        } else {
          EXPECT_EQ(frame.AlphaPlane(), nullptr);
        }
        if (shared) {
          EXPECT_EQ(frame.m_Data->m_Section, clip.m_Section);
          EXPECT_EQ(frame.m_Data->m_PlaceX, i == 0 ? 0 : 16);
        } else {
          EXPECT_EQ(clip.m_Section, nullptr);
        }
      }
    }
  }
}

TEST_F(ClipLoadTest, AJpegOfAnotherSizeThanItsHeadKeepsItsOwnSizeAndPlane) {
  const clp::Picture p = picture(8, 6, 3, gradient_colour);
  const Bytes plane = plane_for(8, 6, 3);
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared section" : "own section");
    clp::ContainerWriter w;
    w.add_jpeg_alpha(p, plane, {.quality = 100});
    if (shared) w.set_shared_section(4, 4);
    Bytes bytes = w.bytes();
    // The head says 4 x 4; the JPEG and its plane are 8 x 6.
    le_bytes::store32(&bytes[clp::kHeaderBytes], 4);
    le_bytes::store32(&bytes[clp::kHeaderBytes + 4], 4);
    OClip clip;
    ASSERT_TRUE(load(clip, bytes));
    const OBitmap& frame = *clip.m_Frames[0];
    expect_picture(frame, p, 6);
    expect_plane(frame, plane);
    EXPECT_NE(frame.m_Data->m_Section, clip.m_Section);
  }
}

TEST_F(ClipLoadTest, ThousandFramesLoad) {
  Raw r = header(1000, 0);
  for (int i = 0; i < 1000; ++i) r.raw_frame(1, 1);
  OClip clip;
  ASSERT_TRUE(load(clip, r.bytes));
  EXPECT_EQ(clip.m_FrameCount, 1000);
}

// What must fail. Each case is otherwise well formed, so that the named
// fault is what fails it.
struct BadCase {
  const char* name;
  std::function<Bytes()> make;
};

Raw one_frame_one_animation() { return std::move(header(1, 1).raw_frame(2, 2).i32(1)); }

Bytes writer_jpeg_container() {
  clp::ContainerWriter w;
  w.add_jpeg(picture(8, 8, 1, gradient_colour));
  return w.bytes();
}

const BadCase kBadCases[] = {
    {"empty", [] { return Bytes{}; }},
    {"short header",
     [] {
       Bytes b = header(0, 0).bytes;
       b.pop_back();
       return b;
     }},
    {"wrong signature",
     [] {
       Bytes b = header(0, 0).bytes;
       b[11] = 'q';
       return b;
     }},
    {"1001 frames",
     [] {
       Raw r = header(1001, 0);
       for (int i = 0; i < 1001; ++i) r.raw_frame(1, 1);
       return r.bytes;
     }},
    {"negative frame count", [] { return header(-1, 0).bytes; }},
    {"negative animation count", [] { return header(1, -3).raw_frame(2, 2).bytes; }},
    {"negative placement count", [] { return header(1, 1).raw_frame(2, 2).i32(-1).bytes; }},
    {"placement of frame N", [] { return one_frame_one_animation().placement(1).bytes; }},
    {"placement of frame -1", [] { return one_frame_one_animation().placement(-1).bytes; }},
    {"placement cut short",
     [] {
       Bytes b = one_frame_one_animation().placement(0).bytes;
       b.pop_back();
       return b;
     }},
    {"more placements than the file holds",
     [] { return header(1, 1).raw_frame(2, 2).i32(0x7FFFFFFF).placement(0).bytes; }},
    {"more animations than the file holds", [] { return header(1, 0x7FFFFFFF).raw_frame(2, 2).i32(0).i32(0).bytes; }},
    {"frame head cut short", [] { return header(1, 0).i32(2).i32(2).bytes; }},
    {"width 0", [] { return header(1, 0).raw_frame(0, 2).bytes; }},
    {"height 0", [] { return header(1, 0).raw_frame(2, 0).bytes; }},
    {"negative width", [] { return header(1, 0).i32(-2).i32(2).i32(0).fill(64, 0).bytes; }},
    {"negative width and height", [] { return header(1, 0).i32(-2).i32(-2).i32(0).fill(64, 0).bytes; }},
    // 65536 x 65536 x 3 is 0 in 32 bits.
    {"width 65536", [] { return header(1, 0).i32(65536).i32(65536).i32(0).fill(64, 0).bytes; }},
    // 43691 x 32768 x 3 is 81920 in 32 bits, and the file holds that much.
    {"pixel count wrapping in 32 bits", [] { return header(1, 0).i32(43691).i32(32768).i32(0).fill(81920, 0).bytes; }},
    {"pixels beyond the file", [] { return header(1, 0).i32(65535).i32(65535).i32(0).fill(64, 0).bytes; }},
    {"pixels one byte short",
     [] {
       Bytes b = header(1, 0).raw_frame(3, 2).bytes;
       b.pop_back();
       return b;
     }},
    {"plane one byte short", [] { return header(1, 0).raw_frame(3, 2, 5).fill(5, 0).bytes; }},
    {"jpeg plane one byte short",
     [] {
       clp::ContainerWriter w;
       w.add_jpeg_alpha(picture(4, 4, 1), plane_for(4, 4, 1));
       Bytes b = w.bytes();
       b.pop_back();
       return b;
     }},
    {"jpeg length one more than deciphered",
     [] {
       Bytes b = writer_jpeg_container();
       le_bytes::store32(&b[40], le_bytes::load32(&b[40]) + 1);
       return b;
     }},
    {"jpeg length differs in a later frame",
     [] {
       clp::ContainerWriter w;
       w.add_jpeg(picture(8, 8, 1, gradient_colour));
       w.add_jpeg(picture(8, 8, 2, gradient_colour));
       Bytes b = w.bytes();
       const size_t second = 40 + 8 + le_bytes::load32(&b[44]) + 12;
       le_bytes::store32(&b[second], le_bytes::load32(&b[second]) - 1);
       return b;
     }},
    {"stored length 0",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 0, 0, {}).bytes;
     }},
    {"stored length 7",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 7, 7, Bytes(7, 0)).bytes;
     }},
    {"stored length -1",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 5, -1, Bytes(16, 0)).bytes;
     }},
    {"stored length INT32_MAX",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 5, 0x7FFFFFFF, Bytes(16, 0)).bytes;
     }},
    {"stored length beyond the file",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 5, 16, block_claiming(5)).bytes;
     }},
    {"deciphered length beyond the block",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 100, 8, block_claiming(100)).bytes;
     }},
    {"negative deciphered length",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, -120, 8, block_claiming(-120)).bytes;
     }},
    {"deciphered length 0",
     [] {
       Raw r = header(1, 0);
       return jpeg_frame(r, 0, 8, block_claiming(0)).bytes;
     }},
    {"deciphered data not a jpeg",
     [] {
       Raw r = header(1, 0);
       const Bytes cipher = enciphered(Bytes(20, 'x'));
       return jpeg_frame(r, 20, static_cast<int64_t>(cipher.size()), cipher).bytes;
     }},
    {"jpeg under another key",
     [] {
       clp::ContainerWriter w("NotTheKey");
       w.add_jpeg(picture(8, 8, 1, gradient_colour));
       return w.bytes();
     }},
    {"frame wider than the shared section",
     [] { return header(1, 0, clp::section_field(10, 10)).raw_frame(100, 100).bytes; }},
    {"frame taller than the shared section",
     [] { return header(1, 0, clp::section_field(10, 10)).raw_frame(5, 11).bytes; }},
    {"frames wider together than the shared section",
     [] { return header(2, 0, clp::section_field(10, 10)).raw_frame(6, 10).raw_frame(6, 10).bytes; }},
    {"shared section of no height", [] { return header(1, 0, clp::section_field(10, 0)).raw_frame(1, 1).bytes; }},
};

TEST_F(ClipLoadTest, DamagedAndHostileContainersFail) {
  for (const BadCase& c : kBadCases) {
    OClip clip;
    EXPECT_FALSE(load(clip, c.make())) << c.name;
  }
}

TEST_F(ClipLoadTest, TheSameContainersWithTheFaultTakenOutLoad) {
  // The counterparts of some failing cases: the fault, not the rest of the
  // bytes, is what fails them.
  const std::vector<std::pair<const char*, Bytes>> good = {
      {"placement of frame 0", one_frame_one_animation().placement(0).bytes},
      {"frames exactly filling the shared section",
       header(2, 0, clp::section_field(12, 10)).raw_frame(6, 10).raw_frame(6, 10).bytes},
      {"largest side with its pixels", header(1, 0).raw_frame(65535, 1).bytes},
      {"stored length to the last byte", writer_jpeg_container()},
  };
  for (const auto& [name, bytes] : good) {
    OClip clip;
    EXPECT_TRUE(load(clip, bytes)) << name;
  }
}

// A container with every frame kind, a shared section and animations, cut
// at every length: each cut is a short read somewhere.
TEST_F(ClipLoadTest, EveryTruncationFails) {
  clp::ContainerWriter w;
  w.add_raw(picture(3, 2, 1));
  w.add_raw_alpha(picture(2, 2, 2), plane_for(2, 2, 2));
  w.add_jpeg(picture(8, 8, 3, gradient_colour));
  w.add_jpeg_alpha(picture(8, 8, 4, gradient_colour), plane_for(8, 8, 4));
  w.share_one_section();
  w.add_animation();
  w.add_animation();
  w.place(0, {.frame = 3});
  w.place(0, {.frame = 0});
  w.place(1, {.frame = 3, .colour_key = 0x01000000});
  const Bytes full = w.bytes();
  OClip clip;
  ASSERT_TRUE(load(clip, full));
  for (size_t size = 0; size < full.size(); ++size) {
    const Bytes cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_FALSE(load(clip, cut)) << size;
  }
}

TEST_F(ClipLoadTest, AFailureKeepsTheFramesAlreadyPlaced) {
  Bytes b = header(2, 2).raw_frame(2, 2).raw_frame(3, 3).i32(1).placement(1).i32(1).placement(2).bytes;
  OClip clip;
  EXPECT_FALSE(load(clip, b));
  ASSERT_EQ(clip.m_Animations.size(), 2u);
  ASSERT_EQ(clip.m_Animations[0]->m_FrameCount, 1);
  EXPECT_EQ(clip.m_Animations[0]->m_Frames[0]->Width(), 3);
  EXPECT_FALSE(clip.m_Animations[1]->HasFrames());
}

TEST_F(ClipLoadTest, AFrameThatCannotBeCreatedFailsTheLoad) {
  for (const bool shared : {false, true}) {
    plat::headless::reset();
    clp::ContainerWriter w = three_frames();
    if (shared) w.share_one_section();
    plat::headless::faults().dib_fail_at = shared ? 1 : 2;
    OClip clip;
    EXPECT_FALSE(load(clip, w.bytes())) << shared;
  }
}

TEST_F(ClipLoadTest, LimitsBoundEveryPicture) {
  clp::ContainerWriter jpeg;
  jpeg.add_jpeg(picture(8, 8, 1, gradient_colour));
  Bytes lying_head = jpeg.bytes();
  le_bytes::store32(&lying_head[clp::kHeaderBytes], 1);
  le_bytes::store32(&lying_head[clp::kHeaderBytes + 4], 1);
  const Bytes honest_head = jpeg.bytes();
  const Bytes raw = header(1, 0).raw_frame(8, 8).bytes;
  const Bytes section = header(1, 0, clp::section_field(8, 8)).raw_frame(1, 1).bytes;
  for (const Bytes* bytes : std::initializer_list<const Bytes*>{&honest_head, &lying_head, &raw, &section}) {
    OClip clip;
    EXPECT_TRUE(load(clip, *bytes, {.max_pixels = 64}));
    EXPECT_FALSE(load(clip, *bytes, {.max_pixels = 63}));
  }
}

// The pixel memory of a whole container is counted before it is made:
// frames outside the shared section at their heads' size, the section, a
// JPEG picture of another size than its head, every plane. Each container
// loads with exactly its cost allowed and fails with a byte less.
TEST_F(ClipLoadTest, LimitsBoundTheMemoryOfTheWholeContainer) {
  clp::ContainerWriter planes;
  planes.add_raw_alpha(picture(2, 2, 1), plane_for(2, 2, 1));
  planes.add_jpeg_alpha(picture(8, 8, 2, gradient_colour), plane_for(8, 8, 2));
  clp::ContainerWriter jpeg;
  jpeg.add_jpeg(picture(8, 8, 1, gradient_colour));
  Bytes lying_head = jpeg.bytes();
  le_bytes::store32(&lying_head[clp::kHeaderBytes], 1);
  le_bytes::store32(&lying_head[clp::kHeaderBytes + 4], 1);
  const struct {
    const char* name;
    Bytes bytes;
    int64_t cost;
  } cases[] = {
      {"raw frames of their own", header(2, 0).raw_frame(3, 2).raw_frame(2, 2).bytes, 18 + 12},
      {"raw frames in a shared section", header(2, 0, clp::section_field(10, 4)).raw_frame(3, 2).raw_frame(2, 2).bytes,
       120},
      {"planes", planes.bytes(), 12 + 4 + 192 + 64},
      {"a jpeg of its head's size", jpeg.bytes(), 192},
      {"a jpeg of another size than its head", lying_head, 3 + 192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OClip clip;
    EXPECT_TRUE(load(clip, c.bytes, {.max_bytes = c.cost}));
    EXPECT_FALSE(load(clip, c.bytes, {.max_bytes = c.cost - 1}));
  }
}

// Without limits of its own a load takes the program's: a few bytes asking
// for a huge section or a huge JPEG picture fail before anything is made.
TEST_F(ClipLoadTest, TheProgramsLimitsTurnAwayHugePictures) {
  const std::vector<std::pair<const char*, Bytes>> huge = {
      {"section of 30000 x 20000", hostile::container_with_section(30000, 20000)},
      {"section just over the limit", hostile::container_with_section(4097, 4096)},
      {"progressive jpeg of 65500 x 65500", hostile::container_with_jpeg(hostile::jpeg_declaring(65500, 65500, true))},
      {"baseline jpeg of 30000 x 20000", hostile::container_with_jpeg(hostile::jpeg_declaring(30000, 20000, false))},
      {"frame head of 65535 x 257", header(1, 0).i32(65535).i32(257).i32(ClipFrameType::Jpeg).bytes},
  };
  for (const auto& [name, bytes] : huge) {
    SCOPED_TRACE(name);
    OClip clip;
    EXPECT_FALSE(load(clip, bytes));
  }
  // The same lie within the limits is read like a cut-off picture.
  OClip clip;
  EXPECT_TRUE(load(clip, hostile::container_with_jpeg(hostile::jpeg_declaring(64, 48, true))));
}

// Under an address-space limit the load must fail, not end the program
// with an exception no caller expects: here the buffer for a JPEG frame's
// 3 MB of enciphered data (whose padding tells the right length) cannot be
// had.
TEST_F(ClipLoadTest, MemoryThatCannotBeHadFailsTheLoad) {
  if (test_child::kSanitized) GTEST_SKIP() << "the sanitizer cannot run under an address-space limit";
  Raw r = header(1, 0);
  const Bytes cipher = enciphered(Bytes(3 << 20, 0));
  const Bytes container = jpeg_frame(r, 3 << 20, static_cast<int64_t>(cipher.size()), cipher).bytes;
  const test_child::Outcome outcome = test_child::run([&] {
    if (!test_child::limit_address_space(2 << 20)) return 3;
    OClip clip;
    return load(clip, container) ? 1 : 0;
  });
  EXPECT_TRUE(outcome.exited) << "ended by a signal";
  EXPECT_EQ(outcome.value, 0);
}

// A file past the cap is refused before it is mapped, whatever it holds; one
// at the cap is read (here a small container and then a hole, which the
// reader never reaches). The reader of memory keeps the same cap.
TEST_F(ClipLoadTest, AFilePastTheCapIsRefusedBeforeItIsMapped) {
  const Bytes container = three_frames().bytes();
  for (const int64_t size : {clp::kMaxContainerBytes, clp::kMaxContainerBytes + 1}) {
    SCOPED_TRACE(size);
    const std::string path = temp_path("sparse.clp");
    ASSERT_TRUE(hostile::write_sparse(path, container, static_cast<uint64_t>(size)));
    OClip clip;
    EXPECT_EQ(clip.Load(path), size <= clp::kMaxContainerBytes);
    EXPECT_EQ(clip.m_FrameCount, size <= clp::kMaxContainerBytes ? 3 : 0);
  }
  const auto size = static_cast<int64_t>(container.size());
  OClip clip;
  EXPECT_TRUE(load(clip, container, {.max_file_bytes = size}));
  EXPECT_FALSE(load(clip, container, {.max_file_bytes = size - 1}));
  EXPECT_FALSE(clip.HasFrames());
}

TEST_F(ClipLoadTest, LoadReadsAFileAndFailsWithoutOne) {
  clp::ContainerWriter w = three_frames();
  w.add_jpeg(picture(8, 8, 1, gradient_colour));
  const std::string path = temp_path("three.clp");
  ASSERT_TRUE(w.write_file(path));
  OClip clip;
  ASSERT_TRUE(clip.Load(path));
  EXPECT_EQ(clip.m_FrameCount, 4);

  EXPECT_FALSE(clip.Load(temp_path("missing.clp")));
  EXPECT_FALSE(clip.HasFrames());

  const std::string empty = temp_path("empty.clp");
  std::fclose(std::fopen(empty.c_str(), "wb"));
  EXPECT_FALSE(clip.Load(empty));
  EXPECT_FALSE(clip.Load(::testing::TempDir()));
}

// The shared section lives as long as anything draws from it: a reload
// replaces it, and copies of the frames outlive the clip they came from.
TEST_F(ClipLoadTest, ReloadsAndCopiesKeepTheSharedSectionAlive) {
  clp::ContainerWriter w = three_frames();
  w.share_one_section();
  const Bytes bytes = w.bytes();
  auto clip = std::make_unique<OClip>();
  ASSERT_TRUE(load(*clip, bytes));
  DibSection* first = clip->m_Section;
  OClip copy(clip.get(), 0);
  ASSERT_TRUE(load(*clip, bytes));
  EXPECT_NE(clip->m_Section, first);
  ASSERT_TRUE(load(*clip, header(0, 0).bytes));
  EXPECT_EQ(clip->m_Section, nullptr);
  clip.reset();
  for (int i = 0; i < 3; ++i) expect_picture(*copy.m_Frames[i], picture(i + 1, 2, i));
}

}  // namespace
}  // namespace clip_test
