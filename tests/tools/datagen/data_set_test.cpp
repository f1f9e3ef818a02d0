// The data set read back through the program's own readers: the sprite
// loader, the keyed-file reader, the zoom set that the board builds from a
// cube file, the sound buffer's canonical-header mapping and the system
// player's RIFF parser. One test per kind of file; the containers as one
// table of files and what each must satisfy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/clip/clip.h"
#include "engine/config/keyed_file.h"
#include "engine/image/bitmap.h"
#include "generated/vorlix_keys.h"
#include "platform/common/wav.h"
#include "platform/headless/headless.h"
#include "tools/datagen/data_set.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so the tests check the size
// before they index into the bytes.
std::vector<uint8_t> read_all(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Pixel and plane reads in picture coordinates (row 0 at the top).
int pixel(const OBitmap& b, int x, int y) {
  // Rows are stored bottom-up and Stride() bytes apart: in a picture 5 high, row 0 starts at 4 *
  // Stride(). The bytes of a pixel are blue, green, red.
  const uint8_t* p = b.Pixels() + static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Stride() + x * 3;
  return p[2] << 16 | p[1] << 8 | p[0];
}
// The plane's rows are bottom-up too, but Width() bytes apart with no padding. The checks below
// take 0 as opaque and 255 as clear. The bitmap must have a plane.
int level(const OBitmap& b, int x, int y) {
  return b.AlphaPlane()[static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Width() + x];
}

// Gathers the clip's own frames and those of its animations, one level deep. The pointers are
// borrowed from the clip, so the list is for use while the clip lives.
std::vector<const OBitmap*> all_frames(const OClip& clip) {
  std::vector<const OBitmap*> out(clip.m_Frames.begin(), clip.m_Frames.end());
  for (const OClip* a : clip.m_Animations) out.insert(out.end(), a->m_Frames.begin(), a->m_Frames.end());
  return out;
}

// Equal means same size, colours and alpha levels. The size is compared first so that the reads
// from b stay in range, and both bitmaps need a plane because level() does not check for one.
bool same_pixels(const OBitmap& a, const OBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (pixel(a, x, y) != pixel(b, x, y) || level(a, x, y) != level(b, x, y)) return false;
  return true;
}

// Every clear-surround pixel holds the key and no drawn pixel does: the
// precise hit test ignores exactly the clear pixels.
void expect_key_only_under_clear(const OBitmap& f) {
  // A fatal assertion in a helper leaves only the helper, so the caller goes on with its next
  // frame.
  ASSERT_NE(f.AlphaPlane(), nullptr);
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x)
      if ((pixel(f, x, y) == f.m_ColourKey) != (level(f, x, y) == 255)) {
        // Reports the first wrong pixel and stops, as a wrong key would otherwise give one failure
        // for each pixel.
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") key " << (pixel(f, x, y) == f.m_ColourKey) << " level "
                      << level(f, x, y);
        return;
      }
}

void expect_planes_everywhere(const OClip& clip) {
  for (const OBitmap* f : all_frames(clip)) EXPECT_NE(f->AlphaPlane(), nullptr);
}

// Opaque here means that a plane exists and its level is 0 at each pixel; a missing plane counts
// as a failure.
void expect_opaque(const OClip& clip) {
  for (const OBitmap* f : all_frames(clip)) {
    ASSERT_NE(f->AlphaPlane(), nullptr) << "an opaque picture without a plane can turn key pixels into holes";
    for (int y = 0; y < f->Height(); ++y)
      for (int x = 0; x < f->Width(); ++x) ASSERT_EQ(level(*f, x, y), 0) << x << ", " << y;
  }
}

// Both ends are included: prefix "clp/bt" from 0 to 7 gives eight names, clp/bt0.clp to
// clp/bt7.clp.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + ".clp");
  return out;
}

// The picture tags of a mark-up text, in order: kind ("add_clip",
// "add_jpeg", "pic_up", ...), name and, for the loading tags, the file.
struct PictureTag {
  std::string kind, name, file;
};
// Scans from each '<' to the next '>' and keeps the tags that start with one of the five prefixes.
// Text order is kept, which the help test needs to tell whether a picture is loaded before it is
// placed.
std::vector<PictureTag> picture_tags(const std::string& text) {
  std::vector<PictureTag> out;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open);
    // An unclosed tag ends the scan, as no later '<' can have a '>' after it either.
    if (close == std::string::npos) break;
    const std::string tag = text.substr(open + 1, close - open - 1);
    for (const char* kind : {"add_clip_", "add_jpeg_", "pic_up_", "pic_down_", "pic_center_"}) {
      const std::string k = kind;
      if (tag.compare(0, k.size(), k) != 0) continue;
      const std::string rest = tag.substr(k.size());
      const bool adds = k.starts_with("add");
      // Loading tags split at the first underscore after the prefix: "add_clip_a_clp/gbh0_1.clp"
      // gives name "a" and file "clp/gbh0_1.clp". So the file may hold underscores but the name
      // may not. Placing tags are not split; the whole rest is the name.
      const size_t cut = adds ? rest.find('_') : std::string::npos;
      // The kind drops the prefix's trailing underscore. With cut at npos, substr(0, cut) takes
      // the whole rest.
      out.push_back({k.substr(0, k.size() - 1), rest.substr(0, cut), cut == std::string::npos ? "" : rest.substr(cut + 1)});
    }
  }
  return out;
}

// Five skins times six colours make 30 names, the skin digit first: clp/01.clp to clp/46.clp.
std::vector<std::string> cube_files() {
  std::vector<std::string> out;
  for (int skin = 0; skin <= 4; ++skin)
    for (int colour = 1; colour <= 6; ++colour) out.push_back("clp/" + std::to_string(skin) + std::to_string(colour) + ".clp");
  return out;
}

// Also 30 names for each kind, but with the colour first and counted from 0, where cube_files
// counts from 1: clp/gbh0_0.clp to clp/gbh5_4.clp.
std::vector<std::string> edge_files(const char* kind) {
  std::vector<std::string> out;
  for (int colour = 0; colour <= 5; ++colour)
    for (int skin = 0; skin <= 4; ++skin)
      out.push_back(std::string("clp/") + kind + std::to_string(colour) + "_" + std::to_string(skin) + ".clp");
  return out;
}

// Writes the data set once for the whole suite and lets the tests read it from a folder they
// share. A failed run does not stop the suite by itself, so each test first asserts written_.
class DataSetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plat::headless::reset();
    dir_ = new fs::path(fs::path(::testing::TempDir()) / ("vorlix-data-" + std::to_string(::getpid())));
    // Removes what an earlier process with the same id may have left, so that the tests see only
    // files from this run.
    fs::remove_all(*dir_);
    datagen::Output out(dir_->string());
    written_ = datagen::write_data_set(out, datagen::Options{});
    // Printed here because the tests see only the bool, which does not say what went wrong.
    for (const auto& e : out.errors()) std::fprintf(stderr, "datagen: %s\n", e.c_str());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  void SetUp() override { plat::headless::reset(); }

  static std::string path(const std::string& relative) { return (*dir_ / relative).string(); }

  // A pointer, made in SetUpTestSuite and deleted in TearDownTestSuite; path() may be used only
  // between the two.
  static fs::path* dir_;
  static bool written_;
};

fs::path* DataSetTest::dir_ = nullptr;
bool DataSetTest::written_ = false;

// A loaded container, with the checks a row makes of it.
using ClipCheck = std::function<void(OClip&, const std::string& file)>;

// One kind of container: the files it covers and the check run on each. A file may stand in
// several rows, for a general check and a special one, and is loaded anew for each.
struct ClipRow {
  const char* what;
  std::vector<std::string> files;
  ClipCheck check;
};

// Row checks shared by several rows.
ClipCheck font(bool rolling) {
  // Captured by value, because the check runs long after font() has returned.
  return [rolling](OClip& clip, const std::string&) {
    ASSERT_EQ(clip.m_Animations.size(), 39u);
    expect_planes_everywhere(clip);
    // The first glyph's first frame sets the cell size that the other frames must match. at()
    // throws on an empty animation instead of reading past its end.
    const OBitmap* first = clip.m_Animations[0]->m_Frames.at(0);
    for (const OBitmap* f : all_frames(clip)) {
      EXPECT_EQ(f->Width(), first->Width());
      EXPECT_EQ(f->Height(), first->Height());
    }
    // Runs for rolling fonts only, whose animations 0 to 9 are the digits. The last frame must
    // look like the first, so a roll ends on the picture it started from.
    for (int digit = 0; digit < 10 && rolling; ++digit) {
      const OClip& anim = *clip.m_Animations[digit];
      ASSERT_GE(anim.m_Frames.size(), 2u);
      EXPECT_EQ(anim.m_Frames.back()->m_FrameAction, ClipFrameAction::Stop) << "digit " << digit;
      EXPECT_TRUE(same_pixels(*anim.m_Frames.back(), *anim.m_Frames.front())) << "digit " << digit;
    }
    for (size_t g = 0; g < clip.m_Animations.size(); ++g) {
      const OClip& anim = *clip.m_Animations[g];
      // A glyph with a single frame does not move and needs no Stop.
      if (anim.m_Frames.size() > 1) {
        EXPECT_EQ(anim.m_Frames.back()->m_FrameAction, ClipFrameAction::Stop) << "glyph " << g;
      }
    }
  };
}

// A button is a set with one animation for each look, and each look is one still frame.
ClipCheck buttons(size_t looks) {
  return [looks](OClip& clip, const std::string&) {
    ASSERT_EQ(clip.m_Animations.size(), looks);
    for (const OClip* a : clip.m_Animations) EXPECT_EQ(a->m_Frames.size(), 1u);
  };
}

// The opposite shape to buttons(): the frames belong to the clip itself, without animations.
void leaf(OClip& clip, const std::string&) {
  EXPECT_FALSE(clip.HasAnimations()) << "one picture, not a set of looks";
  EXPECT_GE(clip.m_Frames.size(), 1u);
}

// Every container the program reads, and what each must satisfy.
std::vector<ClipRow> container_rows() {
  return {
      {"intro picture", {"clp/i1.clp"},
       [](OClip& clip, const std::string& f) {
         leaf(clip, f);
         expect_opaque(clip);
       }},
      {"dialog buttons", numbered("clp/bt", 0, 7),
       [](OClip& clip, const std::string& f) {
         // Two files of the range differ from the rest: bt1 has six looks and bt5 is a plain
         // picture; the others have three looks.
         if (f.ends_with("bt1.clp"))
           buttons(6)(clip, f);
         else if (f.ends_with("bt5.clp"))
           leaf(clip, f);
         else
           buttons(3)(clip, f);
       }},
      {"name field well", {"clp/bt0.clp"},
       [](OClip& clip, const std::string&) {
         // The text layer is keyed on 0x2066D8 over the text area.
         for (const OClip* a : clip.m_Animations)
           for (int y = 10; y < 43; ++y)
             for (int x = 15; x < 375; ++x) ASSERT_EQ(pixel(*a->m_Frames[0], x, y), 0x2066D8) << x << ", " << y;
       }},
      {"scroll track fits beside the help frame", {"clp/bt5.clp"},
       [](OClip& clip, const std::string&) { EXPECT_LE(clip.m_Width, 19); }},
      {"button and label fonts", {"clp/alph.clp", "clp/alph3.clp"}, font(false)},
      {"number fonts", {"clp/alph2.clp", "clp/alph4.clp"}, font(true)},
      {"sparkles", {"clp/gst.clp"},
       [](OClip& clip, const std::string&) {
         EXPECT_GE(clip.m_Animations.size(), 6u);
         expect_planes_everywhere(clip);
       }},
      {"transition tiles", {"clp/lc.clp"},
       [](OClip& clip, const std::string& f) {
         leaf(clip, f);
         expect_opaque(clip);
         // Whole tiles must cover 800 x 600 exactly, so the tile's sides have to divide it without
         // a remainder.
         EXPECT_EQ(800 % clip.m_Width, 0);
         EXPECT_EQ(600 % clip.m_Height, 0);
         for (const OBitmap* t : clip.m_Frames) EXPECT_TRUE(t->Width() == clip.m_Width && t->Height() == clip.m_Height);
       }},
      {"background", {"clp/bg.clp"},
       [](OClip& clip, const std::string& f) {
         leaf(clip, f);
         // Fatal, because the lines below read frame 0.
         ASSERT_EQ(clip.m_Frames.size(), 1u);
         EXPECT_EQ(clip.m_Frames[0]->Width(), 800);
         EXPECT_EQ(clip.m_Frames[0]->Height(), 600);
         expect_opaque(clip);
       }},
      {"panel emblem", {"clp/clp1.clp"}, leaf},
      {"frame buttons", numbered("clp/but", 7, 13),
       [](OClip& clip, const std::string& f) {
         buttons(3)(clip, f);
         expect_planes_everywhere(clip);
         for (const OBitmap* b : all_frames(clip)) expect_key_only_under_clear(*b);
       }},
      {"help frame", {"clp/hlp5.clp"},
       [](OClip& clip, const std::string& f) {
         leaf(clip, f);
         // The help text is keyed on its background: the frame's page shows
         // there, one colour (how well the text reads on it is a test of its own).
         const OBitmap& frame = *clip.m_Frames[0];
         // Samples each seventh pixel in both directions and compares it with the one at (15, 15),
         // which is enough to find a page that is not one colour.
         for (int y = 15; y < 435; y += 7)
           for (int x = 15; x < 712; x += 7) ASSERT_EQ(pixel(frame, x, y), pixel(frame, 15, 15)) << x << ", " << y;
       }},
      {"help ribbon", {"clp/hlp6.clp"}, leaf},
      {"help badge", {"clp/hlp0.clp"}, buttons(6)},
      {"help web button", {"clp/hlp4.clp"}, buttons(3)},
      {"cubes", cube_files(),
       [](OClip& clip, const std::string&) {
         ASSERT_FALSE(clip.HasAnimations());
         ASSERT_GE(clip.m_Frames.size(), 2u);
         // The first two frames show the cube on black and on white; the corner pixel, which lies
         // outside the cube, tells which is which. Both must have the same size.
         const OBitmap& black = *clip.m_Frames[0];
         const OBitmap& white = *clip.m_Frames[1];
         EXPECT_EQ(black.Width(), black.Height());
         // At least 38, so that building the 38-pixel zoom below never has to enlarge the picture.
         EXPECT_GE(black.Width(), 38);
         EXPECT_EQ(white.Width(), black.Width());
         EXPECT_EQ(white.Height(), black.Height());
         EXPECT_EQ(pixel(black, 0, 0), 0x000000);
         EXPECT_EQ(pixel(white, 0, 0), 0xFFFFFF);
         // The test owns the set that is built here. A request for 38 x 38 has to give one frame
         // of 40 x 40, as a ring one pixel wide is added around the cube.
         std::unique_ptr<OClip> zoom(clip.BuildZoomSet(38, 38, 1));
         ASSERT_EQ(zoom->m_Frames.size(), 1u);
         const OBitmap& z = *zoom->m_Frames[0];
         ASSERT_EQ(z.Width(), 40);
         ASSERT_EQ(z.Height(), 40);
         // Walks the four sides in one loop; the whole outer ring must be fully clear.
         for (int i = 0; i < 40; ++i) {
           EXPECT_EQ(level(z, i, 0), 255);
           EXPECT_EQ(level(z, i, 39), 255);
           EXPECT_EQ(level(z, 0, i), 255);
           EXPECT_EQ(level(z, 39, i), 255);
         }
         EXPECT_LT(level(z, 20, 20), 128) << "the middle of a cube is solid";
       }},
      {"horizontal edge pieces", edge_files("gbh"),
       [](OClip& clip, const std::string& f) {
         buttons(3)(clip, f);
         // Horizontal pieces are 40 x 21; the vertical ones below have the same size turned, 21 x
         // 40.
         EXPECT_EQ(clip.m_Width, 40);
         EXPECT_EQ(clip.m_Height, 21);
         for (const OBitmap* b : all_frames(clip)) expect_key_only_under_clear(*b);
       }},
      {"vertical edge pieces", edge_files("gbv"),
       [](OClip& clip, const std::string& f) {
         buttons(3)(clip, f);
         EXPECT_EQ(clip.m_Width, 21);
         EXPECT_EQ(clip.m_Height, 40);
         for (const OBitmap* b : all_frames(clip)) expect_key_only_under_clear(*b);
       }},
  };
}

TEST_F(DataSetTest, SpriteContainersReadBackAsTheProgramNeedsThem) {
  ASSERT_TRUE(written_);
  // A set, so that files standing in two rows, such as bt0 and bt5, count once.
  std::set<std::string> checked;
  for (const ClipRow& row : container_rows()) {
    for (const std::string& file : row.files) {
      SCOPED_TRACE(std::string(row.what) + ": " + file);
      OClip clip;
      // Fatal for the whole test, since the row's check reads frames that a failed load would not
      // provide.
      ASSERT_TRUE(clip.Load(path(file)));
      for (const OBitmap* f : all_frames(clip)) EXPECT_NE(f->m_FrameAction, ClipFrameAction::Expire);
      row.check(clip, file);
      // Reached even when the check failed, as a fatal assertion inside it returns only from the
      // check; the count below therefore tells of missing files, not of failed checks.
      checked.insert(file);
    }
  }
  // 30 cubes, 60 edge pieces, 8 dialog buttons, 7 frame buttons, 4 fonts, 4 help pictures and 5
  // single files (i1, gst, lc, bg, clp1) make 118.
  EXPECT_EQ(checked.size(), 118u) << "every container the program reads";

}

TEST_F(DataSetTest, SoundEffectsAreCanonicalPcmThatStartsAndEndsAtRest) {
  ASSERT_TRUE(written_);
  for (const char* file : {"wav/i0.wav", "wav/i1.wav", "wav/i2.wav", "wav/g0.wav", "wav/g1.wav", "wav/g2.wav",
                                  "wav/g3.wav"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> bytes = read_all(path(file));
    // The 44-byte header and at least one 16-bit sample, which also keeps the fixed offsets read
    // below in range.
    ASSERT_GE(bytes.size(), 46u);
    OSoundData buffer(nullptr);
    ASSERT_TRUE(buffer.MapFile(path(file)));
    EXPECT_EQ(buffer.DataLength() + 44u, bytes.size()) << "nothing but the canonical header and the samples";
    // The format fields start at byte 20: 12 bytes of RIFF and WAVE, then the 8-byte head of the
    // fmt chunk.
    const plat::PcmFormat format = plat::read_pcm_format({bytes.data() + 20, plat::kPcmFormatBytes});
    EXPECT_EQ(format.tag, 1);
    EXPECT_TRUE(plat::pcm_format_supported(format));
    // The second reader finds the data by walking the chunks instead of by fixed offsets, and has
    // to arrive at the same length.
    const auto wave = plat::detail::parse_riff_wave(bytes);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->data.size(), buffer.DataLength());
    // Starts and ends at rest: no click.
    const auto sample = [&](size_t i) { return static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8); };
    // Counts 16-bit values, two bytes each, which sample() puts together with the low byte first.
    const size_t n = buffer.DataLength() / 2;
    // 64 of a possible 32767 is about 0.2 per cent of full scale.
    EXPECT_LE(std::abs(sample(0)), 64);
    EXPECT_LE(std::abs(sample(n - 1)), 64);
  }

}

TEST_F(DataSetTest, MusicTracksAreMidiFiles) {
  ASSERT_TRUE(written_);
  int tracks = 0;
  for (const auto& entry : fs::directory_iterator(*dir_ / "music")) {
    SCOPED_TRACE(entry.path().string());
    const std::vector<uint8_t> bytes = read_all(entry.path());
    EXPECT_EQ(entry.path().extension(), ".mid");
    // The length of a MIDI header chunk: a 4-byte tag, a 4-byte length and 6 bytes of data.
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
    ++tracks;
  }
  EXPECT_GE(tracks, 3);
  EXPECT_LE(tracks, 5);

}

TEST_F(DataSetTest, HelpTextDecodesAndLoadsEveryPictureBeforePlacingIt) {
  ASSERT_TRUE(written_);
  std::string help;
  ASSERT_TRUE(ReadKeyedFile(path("help.dat"), help, vorlix_keys::kHelp));
  EXPECT_EQ(help.find('\n'), std::string::npos) << "line breaks are written as <br>";
  // Names loaded so far. The tags are taken in text order, so a placing tag passes only if its
  // loading tag came earlier.
  std::set<std::string> loaded;
  int pictures = 0;
  for (const PictureTag& t : picture_tags(help)) {
    if (t.kind.starts_with("add")) {
      SCOPED_TRACE(t.file);
      ASSERT_TRUE(fs::exists(path(t.file)));
      // Clips are loaded through the program's reader; for an add_jpeg file only its existence is
      // checked.
      if (t.kind == "add_clip") {
        OClip clip;
        EXPECT_TRUE(clip.Load(path(t.file)));
        EXPECT_FALSE(all_frames(clip).empty());
      }
      loaded.insert(t.name);
    } else {
      EXPECT_TRUE(loaded.count(t.name)) << "picture " << t.name << " placed before it is loaded";
      ++pictures;
    }
  }
  // Without this the test would pass on a text in which no placed picture was found.
  EXPECT_GT(pictures, 0);
}

TEST_F(DataSetTest, EveryRunWritesTheSameBytes) {
  ASSERT_TRUE(written_);
  // Inside the shared folder, so that TearDownTestSuite removes the second copy along with the
  // first.
  const fs::path again = *dir_ / "again";
  datagen::Output out(again.string());
  ASSERT_TRUE(datagen::write_data_set(out, datagen::Options{}));
  int compared = 0;
  // Goes by the second run's own list of files, whose paths are relative, so each one can be read
  // under both folders.
  for (const datagen::WrittenFile& f : out.files()) {
    SCOPED_TRACE(f.path);
    EXPECT_EQ(read_all(again / f.path), read_all(*dir_ / f.path));
    ++compared;
  }
  // 118 containers, 7 sounds, at least 3 music tracks and the help text: 129 files or more. The
  // bound keeps an incomplete list from passing unseen.
  EXPECT_GE(compared, 118 + 7 + 3 + 1);
}

}  // namespace
