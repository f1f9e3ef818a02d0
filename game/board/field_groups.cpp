// Group search and explosion. The search marks a cube by hiding it, so
// every search ends by showing every grid cube again.

#include "engine/clip/clip_anim.h"
#include "engine/clip/star.h"
#include "engine/screen/engine.h"
#include "game/board/game_field.h"
#include "plat/rand.h"

namespace SpaceVorlix {

namespace {

// Right, left, down the grid, up the grid: the order of the search.
constexpr int kNeighbours[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

constexpr int kExplodeFadeStep = 20;
constexpr int kSparklesPerCube = 3;
constexpr int kSparkleFadeStep = -25;

// -1 with probability 1/4, else 0.
int sparkle_velocity(int ra, int rb) {
  const int a = (rb % 2) * (ra % 2 - 2) + 1;
  return a >> 1;
}

}  // namespace

void AGameField::MarkAllCubes() {
  for (ACube* cube : m_Cells)
    if (cube) cube->m_Visible = 1;
}

void AGameField::FloodFill(int row, int col, int colour) {
  ACube* cube = CubeAt(row, col);
  if (!cube || cube->m_Colour != colour) return;
  ++m_GroupCount;
  cube->m_Visible = 0;
  for (const auto& n : kNeighbours) {
    const ACube* next = CubeAt(row + n[0], col + n[1]);
    if (next && next->m_Colour == colour && next->m_Visible) FloodFill(row + n[0], col + n[1], colour);
  }
}

int AGameField::CountGroups() {
  int groups = 0;
  for (int row = FirstInner; row <= LastInner; ++row) {
    for (int col = FirstInner; col <= LastInner; ++col) {
      const ACube* cube = m_Cells[CellIndex(row, col)];
      if (!cube || !cube->m_Visible) continue;
      FloodFill(row, col, cube->m_Colour);
      m_GroupCount = 0;
      ++groups;
    }
  }
  MarkAllCubes();
  return groups;
}

// Sparkles of a cube's colour around it, added through the plain screen
// operation: the main screen keeps no record of them.
void AGameField::ThrowSparkles(const ACube& cube, int count, int fade_step, bool with_velocity) {
  if (!GameSparkleClip || !m_Screen) return;
  for (int i = 0; i < count; ++i) {
    auto* star = new AStar;
    star->m_FadeStep = fade_step;
    star->m_RandomFrame = 1;
    star->CopyFrom(GameSparkleClip);
    const int dx = plat::random_below(cube.m_Width);
    const int dy = plat::random_below(cube.m_Height);
    star->m_X = static_cast<int>(dx + cube.m_X - star->m_Width / 2);
    star->m_Y = static_cast<int>(dy + cube.m_Y - star->m_Height / 2);
    star->m_Z = -100000;
    if (with_velocity) {
      const int r1 = plat::crt_rand(), r2 = plat::crt_rand(), r3 = plat::crt_rand(), r4 = plat::crt_rand();
      star->m_VX = sparkle_velocity(r1, r3);
      star->m_VY = sparkle_velocity(r2, r4);
    }
    star->SetFrame(plat::random_below(clip_anim::frame_count(*star, cube.m_Colour - 1)), cube.m_Colour - 1);
    // A sparkle of an empty picture goes at once; the draws above are made
    // all the same, so play goes on as it would.
    m_Screen->AddClipOrDelete(star);
  }
}

void AGameField::ExplodeGroup(int row, int col, int colour) {
  ACube* cube = CubeAt(row, col);
  if (!cube || cube->m_Colour != colour) return;
  cube->m_FadeStep = kExplodeFadeStep;
  if (ExplodeEffectOn()) ThrowSparkles(*cube, kSparklesPerCube, kSparkleFadeStep, true);
  m_Exploding.push_back(cube);
  m_Cells[CellIndex(row, col)] = nullptr;
  BoardSettled = 0;
  for (const auto& n : kNeighbours) {
    const ACube* next = CubeAt(row + n[0], col + n[1]);
    if (next && next->m_Colour == colour) ExplodeGroup(row + n[0], col + n[1], colour);
  }
}

}  // namespace SpaceVorlix
