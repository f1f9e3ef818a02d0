/*
 * Paints a fixed scene once, then moves three bitmaps over it. OnCreate builds the scene, the
 * bitmaps and the first full frame in the back buffer. Each tick wipes the old places from the
 * scene, draws the movers anew and presents only the areas touched, so the back buffer holds a
 * complete picture whenever OnPaint or a switch of screen mode needs one.
 */
#include "app/showcase.h"

#include <algorithm>
#include <cmath>

#include "plat/window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr uint32_t kKey = 0xFF00FF;

// Takes y from the top, while the rows are stored bottom first with three bytes a pixel in blue,
// green, red order. Nothing is checked, so x and y must lie inside the bitmap.
void put(OBitmap& b, int x, int y, uint32_t rgb) {
  uint8_t* p = b.Pixels() + static_cast<ptrdiff_t>(b.Height() - 1 - y) * b.Stride() + 3 * x;
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
}

// Clamps each channel, since the bevel can leave the range: 0xE0 lightened by 60 is 284 and
// becomes 255.
uint32_t rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

void paint_background(OBitmap& b) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool grid = x % 40 == 0 || y % 40 == 0;
      put(b, x, y, grid ? rgb(60, 60, 110) : rgb(20 + y / 6, 30 + x / 10, 90 + y / 8));
    }
  }
}

// A bevelled cube with rounded, keyed-out corners.
void paint_cube(OBitmap& b, uint32_t colour) {
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, bl = colour & 0xFF;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Distances to the nearest side edge and to the nearest top or bottom edge, so one test cuts
      // all four corners. The outermost four rows lose 4, 3, 2 and 1 pixels at each end.
      const int cx = std::min(x, 39 - x), cy = std::min(y, 39 - y);
      if (cx + cy < 4) {
        put(b, x, y, kKey);
        continue;
      }
      // The light edge is tested first and wins where both meet: the pixel at 37, 2 is light.
      const int light = (x < 4 || y < 4) ? 60 : (x > 35 || y > 35) ? -60 : 0;
      put(b, x, y, rgb(r + light, g + light, bl + light));
    }
  }
}

}  // namespace

ShowcaseWindow::ShowcaseWindow() = default;
ShowcaseWindow::~ShowcaseWindow() = default;

bool ShowcaseWindow::OnCreate() {
  int screen_w = kWidth, screen_h = kHeight;
  GetScreenSize(screen_w, screen_h);
  MoveTo((screen_w - kWidth) / 2, (screen_h - kHeight) / 2, kWidth, kHeight);

  if (!m_Scene.Create(kWidth, kHeight, 0) || !m_BackBuffer.Create(kWidth, kHeight, 0)) return false;
  paint_background(m_Scene);

  const uint32_t colours[] = {0xD03030, 0x30B040, 0x3050D0, 0xE0C020, 0xB040C0, 0x30C0C0};
  OBitmap cube(40, 40);
  cube.SetColourKey(kKey);
  for (int row = 0; row < 11; ++row) {
    for (int col = 0; col < 11; ++col) {
      // Leaves gaps in the board; in row 0 the columns 0, 5 and 10 stay empty.
      if ((row * 7 + col * 3) % 5 == 0) continue;
      // One bitmap serves every cube, as painting sets all of its pixels and nothing of the
      // previous colour remains.
      paint_cube(cube, colours[(row * 11 + col) % 6]);
      m_Scene.Blit(&cube, 180 + 40 * col, 80 + 40 * row);
    }
  }

  // A soft ball: colour plus a plane that fades towards its rim.
  constexpr int kBall = 48;
  m_Ball.Create(kBall, kBall, 0);
  m_Ball.CreateAlphaPlane();
  for (int y = 0; y < kBall; ++y) {
    for (int x = 0; x < kBall; ++x) {
      // 23.5 is the middle of 48 pixels, so d runs from near 0 at the centre to 1 at the rim.
      const double d = std::hypot(x - 23.5, y - 23.5) / 24.0;
      put(m_Ball, x, y, rgb(255 - static_cast<int>(d * 120), 230 - static_cast<int>(d * 200), 80));
      // The fourth power keeps the middle nearly solid and fades late: d = 0.5 gives 15, and 255
      // is reached at the rim.
      const int level = d >= 1.0 ? 255 : static_cast<int>(std::pow(d, 4) * 255);
      m_Ball.AlphaPlane()[static_cast<size_t>(kBall - 1 - y) * kBall + x] = static_cast<uint8_t>(level);
    }
  }
  // Its shadow: the same shape as a silhouette in the back buffer's fill colour.
  m_Shadow.Create(kBall, kBall, kKey);
  // The bitmap starts out filled with the key colour, so only the disc drawn here will show.
  for (int y = 0; y < kBall; ++y) {
    for (int x = 0; x < kBall; ++x) {
      if (std::hypot(x - 23.5, y - 23.5) < 22) put(m_Shadow, x, y, 0);
    }
  }
  m_Shadow.SetColourKey(kKey);
  m_Shadow.m_Transparency = TransparencyMode::Silhouette;

  m_Pane.Create(120, 70, 0xFFFFFF);
  m_Pane.m_Transparency = 128;

  // The order is the drawing order: the shadow lies under the ball, and the pane over both. The
  // pointers refer to the window's own member bitmaps.
  m_Movers = {{&m_Shadow, 300, 200, 2.3, 1.7, false, {}},
              {&m_Ball, 296, 194, 2.3, 1.7, true, {}},
              {&m_Pane, 60, 420, 1.1, -0.8, false, {}}};
  m_BackBuffer.Blit(&m_Scene, 0, 0);
  DrawMovers();
  return true;
}

void ShowcaseWindow::DrawMovers() {
  m_BackBuffer.m_FillColour = 0x101018;  // the shadow's colour
  for (Mover& m : m_Movers) {
    if (m.bilinear) {
      m_BackBuffer.BlitBilinear(m.bitmap, m.x, m.y);
    } else {
      m_BackBuffer.Blit(m.bitmap, static_cast<int>(m.x), static_cast<int>(m.y));
    }
    // One pixel of margin on each side covers the spill of bilinear drawing. At x = 296.4 the ball
    // touches columns 296 to 344, and the rectangle runs from 295 to 345.
    const int x = static_cast<int>(std::floor(m.x)) - 1, y = static_cast<int>(std::floor(m.y)) - 1;
    m.last = {x, y, x + m.bitmap->Width() + 2, y + m.bitmap->Height() + 2};
  }
}

// Only whole 30-ms steps count: 29 ms moves nothing, 100 ms gives 3 ticks and 200 ms is held at 5.
void ShowcaseWindow::OnTick(uint32_t elapsed) {
  // Motion is in pixels per 30-ms tick, at most 5 ticks at once.
  const double ticks = std::min<uint32_t>(elapsed / 30, 5);
  std::vector<plat::Rect> old;
  for (Mover& m : m_Movers) {
    // Kept before DrawMovers overwrites it; both the wiping and the presenting need the old place.
    old.push_back(m.last);
    m.x += m.vx * ticks;
    m.y += m.vy * ticks;
    if (m.x < 0 || m.x > kWidth - m.bitmap->Width()) m.vx = -m.vx;
    if (m.y < 0 || m.y > kHeight - m.bitmap->Height()) m.vy = -m.vy;
  }
  // All old places are wiped before anything is drawn. Wiping and drawing one mover at a time
  // would cut holes in those it overlaps.
  for (const plat::Rect& r : old) m_BackBuffer.Blit(&m_Scene, 0, 0, &r);
  DrawMovers();
  for (size_t i = 0; i < m_Movers.size(); ++i) {
    const plat::Rect& a = old[i];
    const plat::Rect& b = m_Movers[i].last;
    // The smallest rectangle around the old and new places, so the window gets the wiped and the
    // drawn pixels in one go.
    PresentRect({std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)});
  }
}

void ShowcaseWindow::PresentRect(const plat::Rect& r) { Present(&m_BackBuffer, 0, 0, &r); }

void ShowcaseWindow::OnPaint() { Present(&m_BackBuffer, 0, 0); }

void ShowcaseWindow::OnKeyDown(int key, int /*shift*/) {
  if (key == plat::vk::Escape) {
    Close();
  } else if (key == plat::vk::F4) {
    if (IsFullScreen()) {
      LeaveFullScreen();
    } else {
      EnterFullScreen();
    }
    // A tick presents only what moved, so the whole picture is shown again after the switch.
    Present(&m_BackBuffer, 0, 0);
  }
}
