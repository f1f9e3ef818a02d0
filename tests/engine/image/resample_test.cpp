// Resampling and brightness: the weight tables, hand-computed small
// pictures in both directions and mixed, sources that share a section with
// other frames, and the frame that ScaledCopy puts around its result.

#include <memory>
#include <ostream>

#include "engine/image/resample.h"
#include "tests/engine/image/image_test_util.h"

namespace image_test {
namespace {

// --- weight tables ---------------------------------------------------------

struct TableCase {
  int count, other;
  bool shrinking;
  std::vector<std::pair<int, int>> entries;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.count << (c.shrinking ? " folded into " : " spread over ") << c.other;
}

class ResampleTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ResampleTable, Entries) {
  const TableCase& c = GetParam();
  std::vector<std::pair<int, int>> got;
  for (const ResampleEntry& e : BuildResampleTable(c.count, c.other, c.shrinking)) got.emplace_back(e.w0, e.w1);
  EXPECT_EQ(got, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleTable,
    ::testing::Values(
        // Halving: each source sample is half of one output sample.
        TableCase{4, 2, true, {{2048, 0}, {2048, -1}, {2048, 0}, {2048, -1}}},
        // 3 -> 2: the middle sample is split between both outputs.
        TableCase{3, 2, true, {{2730, 0}, {1365, 1365}, {2730, -1}}},
        TableCase{5, 2, true, {{1638, 0}, {1638, 0}, {819, 819}, {1638, 0}, {1638, -1}}},
        // 2 -> 3: the middle output mixes both source samples.
        TableCase{3, 2, false, {{4096, 0}, {2048, 2048}, {4096, -1}}},
        TableCase{3, 3, true, {{4096, -1}, {4096, -1}, {4096, -1}}},
        TableCase{2, 2, false, {{4096, -1}, {4096, -1}}},
        // Unusable requests: nothing rather than a division by zero or
        // weights that run negative.
        TableCase{0, 3, true, {}}, TableCase{3, 0, false, {}}, TableCase{2, 5, false, {}},
        TableCase{2, 5, true, {}}));

// --- small pictures, both directions -------------------------------------

using Resample = ImageTest;

// A source bitmap holding the picture, in a section of its own.
std::unique_ptr<OBitmap> picture(const Image& rows) {
  auto b = std::make_unique<OBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  paint(*b, rows);
  return b;
}

// The scaled picture without ScaledCopy's one-pixel frame.
Image inside(const OBitmap& scaled) {
  Image all = read(scaled);
  Image rows;
  for (size_t y = 1; y + 1 < all.size(); ++y) rows.emplace_back(all[y].begin() + 1, all[y].end() - 1);
  return rows;
}

Image scaled(const OBitmap& source, int w, int h) {
  std::unique_ptr<OBitmap> copy(source.ScaledCopy(w, h));
  if (!copy) return {};
  return inside(*copy);
}

TEST_F(Resample, SameSizeCopiesExactly) {
  const Image rows = {{0x010203, 0xFEFDFC, 0x7F8081}, {0x000000, 0xFFFFFF, 0x123456}};
  auto source = picture(rows);
  EXPECT_EQ(scaled(*source, 3, 2), rows);
}

TEST_F(Resample, HalvingTakesTheTruncatedMeanOfEachBlock) {
  auto source = picture({{0x0A0000, 0x0B0000, 0x000001, 0x000003},
                         {0x0C0000, 0x0E0000, 0x000002, 0x000003},
                         {0xFFFFFF, 0xFFFFFF, 0x00FF00, 0x00FF00},
                         {0xFFFFFF, 0xFEFEFE, 0x00FF00, 0x00FF00}});
  // 47 / 4, 9 / 4, 1019 / 4, 1020 / 4.
  EXPECT_EQ(scaled(*source, 2, 2), (Image{{0x0B0000, 0x000002}, {0xFEFEFE, 0x00FF00}}));
}

TEST_F(Resample, ThreeToTwoSplitsTheMiddleSample) {
  auto source = picture({{0x0000FF, 0x00FF00, 0xFF0000}});
  // 2730 * 255 >> 12 = 169, 1365 * 255 >> 12 = 84.
  EXPECT_EQ(scaled(*source, 2, 1), (Image{{0x0054A9, 0xA95400}}));
}

TEST_F(Resample, TwoToThreeMixesTheMiddle) {
  auto source = picture({{0x102030, 0x30507F}});
  EXPECT_EQ(scaled(*source, 3, 1), (Image{{0x102030, 0x203857, 0x30507F}}));
}

TEST_F(Resample, EnlargingBothAxesMixesFourAtTheCentre) {
  auto source = picture({{0x000000, 0x646464}, {0xC8C8C8, 0x0F0F0F}});
  // Edges: means of two; centre: (0 + 100 + 200 + 15) / 4 = 78.
  EXPECT_EQ(scaled(*source, 3, 3), (Image{{0x000000, 0x323232, 0x646464},
                                          {0x646464, 0x4E4E4E, 0x393939},
                                          {0xC8C8C8, 0x6B6B6B, 0x0F0F0F}}));
}

// Each axis goes its own way: the shrinking axis is averaged, the growing
// one interpolated (values chosen so that the order of the passes does not
// change the truncation).
TEST_F(Resample, MixedDirectionsScaleEachAxisItsOwnWay) {
  auto tall = picture({{0x000000, 0xC8C8C8}, {0x000000, 0xC8C8C8}, {0x646464, 0x282828}, {0x646464, 0x282828}});
  EXPECT_EQ(scaled(*tall, 3, 2), (Image{{0x000000, 0x646464, 0xC8C8C8}, {0x646464, 0x464646, 0x282828}}));

  auto wide = picture({{0x000000, 0x000000, 0x646464, 0x646464}, {0xC8C8C8, 0xC8C8C8, 0x282828, 0x282828}});
  EXPECT_EQ(scaled(*wide, 2, 3), (Image{{0x000000, 0x646464}, {0x646464, 0x464646}, {0xC8C8C8, 0x282828}}));
}

TEST_F(Resample, WideStripToSquareKeepsAUniformColour) {
  // A skin picture of 100 x 20 made into a 38 x 38 cube: one axis shrinks,
  // the other grows. Only the truncation of the weights may darken it.
  OBitmap source(100, 20);
  source.m_FillColour = 0x808080;
  source.Fill();
  source.m_FillColour = 0x000000;  // the frame's colour, so an unwritten inside shows
  std::unique_ptr<OBitmap> copy(source.ScaledCopy(38, 38));
  ASSERT_NE(copy, nullptr);
  for (const auto& row : inside(*copy)) {
    for (uint32_t c : row) {
      for (int shift : {0, 8, 16}) {
        const int v = (c >> shift) & 0xFF;
        EXPECT_GE(v, 0x7E);
        EXPECT_LE(v, 0x80);
      }
    }
  }
}

TEST_F(Resample, DirectCallsLeaveTheTargetAloneInTheWrongDirection) {
  uint8_t source[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  uint8_t target[24] = {};
  DownscaleImage(source, 2, 2, 6, target, 3, 2, 9);
  UpscaleImage(source, 2, 2, 6, target, 1, 2, 3);
  UpscaleImage(source, 0, 2, 6, target, 2, 2, 6);
  for (uint8_t b : target) EXPECT_EQ(b, 0);
}

// --- sources in a shared section -----------------------------------------

// A frame at column 3 of a wide section, with other frames on both sides:
// its rows are the section's stride apart, and its first pixel is not the
// section's.
struct SharedSource {
  DibSection* section = new DibSection;
  std::unique_ptr<OBitmap> left, frame, right;
  explicit SharedSource(const Image& rows) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    section->Create(3 + w + 6, h);
    left = std::make_unique<OBitmap>(3, h, section);
    frame = std::make_unique<OBitmap>(w, h, section);
    right = std::make_unique<OBitmap>(6, h, section);
    left->m_FillColour = 0xEEEEEE;
    left->Fill();
    right->m_FillColour = 0x111111;
    right->Fill();
    paint(*frame, rows);
  }
};

TEST_F(Resample, SharedSectionSourceDownscales) {
  SharedSource s({{0x102030, 0x304050, 0x000000, 0x000000},
                  {0x506070, 0x708090, 0x000000, 0x000004},
                  {0xFFFFFF, 0xFFFFFF, 0x010101, 0x030303},
                  {0xFFFFFF, 0xFFFFFF, 0x050505, 0x070707}});
  ASSERT_EQ(s.frame->m_Data->m_PlaceX, 3);
  ASSERT_GT(s.frame->Stride(), 3 * 4 + 3);
  EXPECT_EQ(scaled(*s.frame, 2, 2), (Image{{0x405060, 0x000001}, {0xFFFFFF, 0x040404}}));
}

TEST_F(Resample, SharedSectionSourceUpscales) {
  SharedSource s({{0x000000, 0x646464}, {0xC8C8C8, 0x0F0F0F}});
  EXPECT_EQ(scaled(*s.frame, 3, 3), (Image{{0x000000, 0x323232, 0x646464},
                                           {0x646464, 0x4E4E4E, 0x393939},
                                           {0xC8C8C8, 0x6B6B6B, 0x0F0F0F}}));
}

TEST_F(Resample, SharedSectionSourceInMixedDirections) {
  SharedSource s({{0x000000, 0xC8C8C8}, {0x000000, 0xC8C8C8}, {0x646464, 0x282828}, {0x646464, 0x282828}});
  EXPECT_EQ(scaled(*s.frame, 3, 2), (Image{{0x000000, 0x646464, 0xC8C8C8}, {0x646464, 0x464646, 0x282828}}));
}

// --- ScaledCopy's frame and refusals ---------------------------------------

TEST_F(Resample, ScaledCopyFramesThePictureInTheFillColour) {
  OBitmap source(20, 20);
  source.m_FillColour = 0x00FF00;
  source.Fill();
  source.m_FillColour = 0xCCCCFF;  // the frame takes the colour set now
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(30, 12));
  OBitmap neighbour(4, 12, section);
  std::unique_ptr<OBitmap> copy(source.ScaledCopy(10, 10, section));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Width(), 12);
  EXPECT_EQ(copy->Height(), 12);
  EXPECT_EQ(copy->m_Data->m_Section, section);
  EXPECT_EQ(copy->m_Data->m_PlaceX, 4);
  EXPECT_EQ(copy->m_FillColour, 0xCCCCFF);
  EXPECT_EQ(copy->m_ColourKey, 0xCCCCFF);
  const Image all = read(*copy);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(all[0][i], 0xCCCCFFu);
    EXPECT_EQ(all[11][i], 0xCCCCFFu);
    EXPECT_EQ(all[i][0], 0xCCCCFFu);
    EXPECT_EQ(all[i][11], 0xCCCCFFu);
  }
  EXPECT_EQ(all[1][1], 0x00FF00u);
  EXPECT_EQ(all[10][10], 0x00FF00u);
}

TEST_F(Resample, ScaledCopyRefusesEmptySizesAndSources) {
  OBitmap source(4, 4);
  EXPECT_EQ(source.ScaledCopy(0, 5), nullptr);
  EXPECT_EQ(source.ScaledCopy(5, 0), nullptr);
  EXPECT_EQ(source.ScaledCopy(-3, 5), nullptr);
  OBitmap empty;
  EXPECT_EQ(empty.ScaledCopy(5, 5), nullptr);
  OBitmap flat;
  flat.Create(0, 4);
  EXPECT_EQ(flat.ScaledCopy(5, 5), nullptr);
}

TEST_F(Resample, ScaledCopyFailsWhenItsBitmapCannotBeMade) {
  OBitmap source(4, 4);
  plat::headless::faults().dib_fail_all = true;
  EXPECT_EQ(source.ScaledCopy(2, 2), nullptr);
}

// --- brightness ------------------------------------------------------------

struct BrightnessCase {
  uint32_t before;
  int delta;
  uint32_t after;
};

void PrintTo(const BrightnessCase& c, std::ostream* os) {
  *os << std::hex << c.before << std::dec << " by " << c.delta;
}

class Brightness : public ImageTest, public ::testing::WithParamInterface<BrightnessCase> {};

TEST_P(Brightness, EveryByteMovesAndClamps) {
  const BrightnessCase& c = GetParam();
  SharedSource s({{c.before, c.before, c.before}, {c.before, c.before, c.before}});
  s.frame->AdjustBrightness(c.delta);
  for (const auto& row : read(*s.frame))
    for (uint32_t v : row) EXPECT_EQ(v, c.after);
  EXPECT_EQ(get(*s.left, 2, 0), 0xEEEEEEu) << "the neighbours in the section stay";
  EXPECT_EQ(get(*s.right, 0, 1), 0x111111u);
}

INSTANTIATE_TEST_SUITE_P(Table, Brightness,
                         ::testing::Values(BrightnessCase{0xE6E6E6, 45, 0xFFFFFF},   // 230 + 45
                                           BrightnessCase{0x141414, -30, 0x000000},  // 20 - 30
                                           BrightnessCase{0x0A80F5, 10, 0x148AFF},
                                           BrightnessCase{0x0A80F5, -11, 0x0075EA},
                                           BrightnessCase{0x123456, 0, 0x123456},
                                           BrightnessCase{0x00FF7F, 1000, 0xFFFFFF},
                                           BrightnessCase{0x00FF7F, -1000, 0x000000}));

}  // namespace
}  // namespace image_test
