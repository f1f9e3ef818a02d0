// The cube prototypes of the current skins: built from "clp/<skin><colour>.clp"
// pairs (the picture over black and over white) into 40 x 40 sprites with a
// transparency plane; and the end of the program when a skin file is
// missing or holds fewer than the two frames.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/cubes/cube_sprites.h"
#include "tests/game/game_test_util.h"
#include "tests/support/pixels.h"
#include "tools/clp/clp_writer.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

constexpr int kPicture = 76;  // halved to 38

// A disc of `colour` in the middle, a half see-through ring around it, and
// the background (black or white) outside.
clp::Picture skin_picture(uint32_t colour, uint32_t background) {
  clp::Picture p{kPicture, kPicture, {}};
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      const int dx = x - kPicture / 2, dy = y - kPicture / 2;
      const int d2 = dx * dx + dy * dy;
      uint32_t c = background;
      if (d2 < 20 * 20) {
        c = colour;
      } else if (d2 < 30 * 30) {
        // Half the background shows through.
        const uint32_t grey = background ? 0xC0C0C0 : 0x404040;
        c = grey;
      }
      p.bgr.insert(p.bgr.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    }
  }
  return p;
}

using test_pixels::plane;

uint32_t pixel(const OBitmap& b, int x, int y) { return test_pixels::get(b, x, y); }

uint32_t disc_colour(int skin, int colour) { return 0x200000 * (skin + 1) + 0x20 * colour + 0x0800; }

// Runs in its own scratch folder as the working directory, where the skin
// files go to "clp/".
class CubeSpritesTest : public GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    char pattern[] = "/tmp/vorlix-skins-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    old_folder = fs::current_path();
    fs::create_directory(folder / "clp");
    fs::current_path(folder);
  }

  void TearDown() override {
    FreeCubeSprites();
    fs::current_path(old_folder);
    fs::remove_all(folder);
  }

  void write_skin(int skin, int colour, int frames = 2) {
    clp::ContainerWriter w;
    const uint32_t c = disc_colour(skin, colour);
    if (frames >= 1) {
      ASSERT_GE(w.add_raw(skin_picture(c, 0x000000)), 0);
    }
    if (frames >= 2) {
      ASSERT_GE(w.add_raw(skin_picture(c, 0xFFFFFF)), 0);
    }
    ASSERT_TRUE(w.write_file("clp/" + std::to_string(skin) + std::to_string(colour) + ".clp"));
  }

  void write_skins(int skin) {
    for (int colour = 1; colour <= 6; ++colour) write_skin(skin, colour);
  }

  fs::path folder, old_folder;
};

TEST_F(CubeSpritesTest, SixPrototypesOfFortyPixelsWithTheDerivedPlane) {
  write_skins(0);
  LoadCubeSprites({});
  ASSERT_EQ(CubePrototypes.size(), 6u);
  for (int colour = 1; colour <= 6; ++colour) {
    const SpaceVorlix::ACube* cube = CubePrototypes[colour - 1];
    EXPECT_EQ(cube->m_Colour, 0);
    EXPECT_EQ(cube->m_FadeStep, -5);
    EXPECT_EQ(cube->m_TargetX, -1);
    EXPECT_EQ(cube->m_Transparency, -1);
    EXPECT_EQ(cube->m_Width, kCubeSpriteSize);
    EXPECT_EQ(cube->m_Height, kCubeSpriteSize);
    ASSERT_EQ(cube->m_FrameCount, 1);
    const OBitmap& f = *cube->m_Frames[0];
    ASSERT_EQ(f.Width(), 40);
    ASSERT_EQ(f.Height(), 40);
    ASSERT_NE(f.AlphaPlane(), nullptr);
    EXPECT_EQ(f.m_OffsetX, 0);
    EXPECT_EQ(f.m_OffsetY, 0);
    // The margin and the outside are clear, the disc opaque in its colour,
    // the ring half see-through.
    EXPECT_EQ(plane(f, 0, 0), 255) << colour;
    EXPECT_EQ(plane(f, 39, 20), 255) << colour;
    EXPECT_EQ(plane(f, 2, 2), 255) << colour;
    EXPECT_EQ(plane(f, 20, 20), 0) << colour;
    EXPECT_EQ(pixel(f, 20, 20), disc_colour(0, colour)) << colour;
    EXPECT_NEAR(plane(f, 20, 7), 127, 2) << colour;  // 13 picture pixels up: in the ring
  }
}

TEST_F(CubeSpritesTest, EachColourTakesItsOwnSkin) {
  write_skins(0);
  write_skin(3, 1);
  write_skin(2, 2);
  write_skin(4, 5);
  LoadCubeSprites({3, 2, 0, 0, 4});  // colour 6: the list is shorter, skin 0
  ASSERT_EQ(CubePrototypes.size(), 6u);
  const int skins[] = {3, 2, 0, 0, 4, 0};
  for (int colour = 1; colour <= 6; ++colour) {
    EXPECT_EQ(pixel(*CubePrototypes[colour - 1]->m_Frames[0], 20, 20), disc_colour(skins[colour - 1], colour))
        << colour;
  }
}

TEST_F(CubeSpritesTest, LoadingAppendsAndFreeEmpties) {
  write_skins(0);
  LoadCubeSprites({});
  LoadCubeSprites({});
  EXPECT_EQ(CubePrototypes.size(), 12u);
  FreeCubeSprites();
  EXPECT_TRUE(CubePrototypes.empty());
}

TEST_F(CubeSpritesTest, CubesCopiedFromAPrototypeShareItsPixelsAndTurnOpaque) {
  write_skins(0);
  LoadCubeSprites({});
  SpaceVorlix::ACube cube;
  cube.CopyFrom(CubePrototypes[2]);
  cube.m_Colour = 3;
  EXPECT_EQ(cube.m_Frames[0]->Pixels(), CubePrototypes[2]->m_Frames[0]->Pixels());
  EXPECT_EQ(cube.m_Transparency, -1);
  cube.Tick(30);
  EXPECT_EQ(cube.m_Transparency, 0);
  EXPECT_EQ(cube.m_FadeStep, 0);
}

// The child's message boxes, written to stderr as it exits, so that the
// death test can match them. The prototypes an earlier call left are freed
// then too: the program leaves them to the end of the process, which the
// leak checker would report.
void print_message_boxes() {
  for (const auto& box : hl::records().message_boxes)
    std::fprintf(stderr, "[box caption='%s'] %s [prototypes %zu]\n", box.caption.c_str(), box.text.c_str(),
                 CubePrototypes.size());
  FreeCubeSprites();
}

using CubeSpritesDeathTest = CubeSpritesTest;

TEST_F(CubeSpritesDeathTest, MissingFileNamesItAndEndsWith255) {
  // Forked as it stands: the child works in the same scratch folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  write_skins(0);
  fs::remove("clp/03.clp");
  EXPECT_EXIT(
      {
        std::atexit(print_message_boxes);
        LoadCubeSprites({});
      },
      ::testing::ExitedWithCode(255), "\\[box caption=''\\] Error: file clp/03.clp not found! \\[prototypes 0\\]");
}

TEST_F(CubeSpritesDeathTest, SkinWithOneFrameCountsAsMissing) {
  // Forked as it stands: the child works in the same scratch folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  write_skins(0);
  write_skin(1, 4, 1);
  EXPECT_EXIT(
      {
        std::atexit(print_message_boxes);
        LoadCubeSprites({0, 0, 0, 1});
      },
      ::testing::ExitedWithCode(255), "Error: file clp/14.clp not found!");
}

TEST_F(CubeSpritesDeathTest, OnlyThisCallsPrototypesAreDeleted) {
  // Forked as it stands: the child works in the same scratch folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  write_skins(0);
  LoadCubeSprites({});
  fs::remove("clp/01.clp");
  EXPECT_EXIT(
      {
        std::atexit(print_message_boxes);
        LoadCubeSprites({});
      },
      ::testing::ExitedWithCode(255), "Error: file clp/01.clp not found! \\[prototypes 6\\]");
}

}  // namespace
}  // namespace game_test
