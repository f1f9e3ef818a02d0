#pragma once

// Boards drawn as text and played through the real board on a headless
// screen: cube prototypes of 40 x 40 pixels, one solid colour each, a
// picture of the 11 x 11 play area ('.' empty, '1' to '6' a colour), and a
// loop that ticks board and screen until the move has settled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cliptext/clip_fonts.h"
#include "game/board/game_field.h"
#include "game/cubes/cube_sprites.h"
#include "tests/game/game_test_util.h"
#include "tests/support/reference_rng.h"

namespace board_test {

using SpaceVorlix::ACube;
using SpaceVorlix::AGameField;

constexpr int kTick = 30;

class BoardTest : public game_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    NewCubesDue = 0;
    NewGameRequested = 0;
    ColourRepeatCount = 0;
    BorderW = BorderH = 0;
    GameSparkleClip = nullptr;
    ExplodeEffectQuery = nullptr;
    for (int c = 1; c <= 6; ++c) {
      auto* prototype = new ACube;
      prototype->AddFrame(game_test::solid(kCubeSpriteSize, kCubeSpriteSize, 0x102030 * c));
      prototype->SetFrame(0);
      CubePrototypes.push_back(prototype);
    }
    // One 20 x 24 glyph per character of clip-drawn text, for the popup
    // texts and numbers.
    font = new OClip;
    for (int g = 0; g < 39; ++g) font->AddAnimation()->AddFrame(game_test::solid(20, 24, 0x010101 * (g + 1)));
    font->SetFrame(0, 0);
    LabelFontClip = CaptionFontClip = font;
  }

  void TearDown() override {
    delete board;
    board = nullptr;
    FreeCubeSprites();
    ExplodeEffectQuery = nullptr;
    screen->RemoveAllClips(true);
    LabelFontClip = CaptionFontClip = nullptr;
    delete font;
  }

  // A board of the kind, level and mode, holding the picture's cubes (rows
  // 1 to 11 top down, columns 1 to 11), with every side offering `colour`
  // (1 to 6).
  AGameField* make(const std::vector<std::string>& picture, int colour = 1, int mode = PlayMode::Strategy,
                   int level = SkillLevel::Novice, int kind = GameRules::Quadcolor) {
    delete board;
    board = new AGameField(screen.get(), kind, level, mode);
    // The controller's speed 3: a move takes well under a second.
    board->VV = 24;
    for (size_t r = 0; r < picture.size(); ++r)
      for (size_t c = 0; c < picture[r].size(); ++c)
        if (picture[r][c] >= '1' && picture[r][c] <= '6') put(static_cast<int>(r) + 1, static_cast<int>(c) + 1, picture[r][c] - '0');
    set_sides(colour);
    // In play: the colours on the board and the one launched, as a loaded
    // board would have them.
    std::fill(std::begin(board->m_InPlay), std::end(board->m_InPlay), 0);
    for (const std::string& row : picture)
      for (char ch : row)
        if (ch >= '1' && ch <= '6') board->m_InPlay[ch - '0'] = 1;
    board->m_InPlay[colour] = 1;
    return board;
  }

  void put(int row, int col, int colour) {
    auto* cube = new ACube;
    cube->CopyFrom(CubePrototypes[colour - 1]);
    cube->m_Colour = colour;
    cube->m_X = AGameField::CellX(*cube, col);
    cube->m_Y = AGameField::CellY(*cube, row);
    cube->m_VX = cube->m_VY = 0;
    board->m_Cells[AGameField::CellIndex(row, col)] = cube;
    screen->AddClip(cube);
  }

  void set_sides(int colour) {
    board->m_CurrentRight = board->m_CurrentLeft = board->m_CurrentUp = board->m_CurrentDown = colour;
    board->m_NextRight = board->m_NextLeft = board->m_NextUp = board->m_NextDown = colour;
  }

  // The play area as a picture again.
  std::vector<std::string> picture() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 11; ++r) {
      std::string row;
      for (int c = 1; c <= 11; ++c) {
        const ACube* cube = board->m_Cells[AGameField::CellIndex(r, c)];
        row += cube ? static_cast<char>('0' + cube->m_Colour) : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Ticks board and screen as the controller does until the move has run
  // and no exploded cube fades; false when it never settles.
  bool settle(int elapsed = kTick) {
    for (int i = 0; i < 2000; ++i) {
      board->Tick(elapsed);
      screen->Tick(elapsed);
      if (!board->m_MoveRunning && BoardSettled && board->m_Exploding.empty()) return true;
    }
    return false;
  }

  bool launch(int side, int row, int col) {
    board->Launch(side, row, col);
    return settle();
  }

  // Every cube sits on the position of its cell and is shown.
  void expect_cubes_in_place() const {
    for (int i = 0; i < GridCells; ++i) {
      const ACube* cube = board->m_Cells[i];
      if (!cube) continue;
      int r = 0, c = 0;
      AGameField::CellRowCol(i, r, c);
      EXPECT_DOUBLE_EQ(cube->m_X, AGameField::CellX(*cube, c)) << "cell " << r << "," << c;
      EXPECT_DOUBLE_EQ(cube->m_Y, AGameField::CellY(*cube, r)) << "cell " << r << "," << c;
      EXPECT_TRUE(cube->m_Visible) << "cell " << r << "," << c;
    }
  }

  AGameField* board = nullptr;
  OClip* font = nullptr;
};

using test_rng::Rng;

}  // namespace board_test
