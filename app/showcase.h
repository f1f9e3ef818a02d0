#pragma once

// A window that shows what the engine draws so far: a board of keyed cubes
// on a gradient, a soft ball with a transparency plane gliding at sub-pixel
// positions with its silhouette as a shadow, and a blended pane. Only what
// moved is redrawn and presented.

#include <memory>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/window/window.h"

class ShowcaseWindow : public OWindow {
 public:
  ShowcaseWindow();
  ~ShowcaseWindow() override;

  bool OnCreate() override;
  void OnTick(uint32_t elapsed) override;
  void OnPaint() override;
  void OnKeyDown(int key, int shift) override;

 private:
  struct Mover {
    OBitmap* bitmap;
    double x, y, vx, vy;
    bool bilinear;
    plat::Rect last;
  };

  void DrawMovers();
  void PresentRect(const plat::Rect& r);

  OBitmap m_Scene;       // the static picture
  OBitmap m_BackBuffer;  // what the window shows
  OBitmap m_Ball;
  OBitmap m_Shadow;
  OBitmap m_Pane;
  std::vector<Mover> m_Movers;
};
