#pragma once

// One screen: a rectangle of the window with its own back buffer, the clips
// it owns and draws, the controls among them that take input, and the list
// of rectangles that changed since the last redraw. Screens stack: the one
// activated last is current and the one beneath is told when it closes.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "plat/types.h"

class OClipControl;
class OWindow;

// How Tick draws.
struct EngineDrawMode {
  static constexpr int None = 0;   // nothing: screens that are never shown
  static constexpr int Full = 1;   // everything, every tick
  static constexpr int Dirty = 3;  // only what changed
};

class OEngine {
 public:
  OEngine(OWindow* window, int x, int y, int width, int height);
  virtual ~OEngine();
  OEngine(const OEngine&) = delete;
  OEngine& operator=(const OEngine&) = delete;

  virtual void RemoveAllClips(bool del);
  virtual void RemoveClip(OClip* clip, bool del);
  virtual void RemoveControl(OClipControl* control, bool del);
  virtual void PurgeDeadClips(bool del);
  virtual void AddClip(OClip* clip);
  // OEngine::AddClip for a clip nobody else keeps (a sparkle): one the
  // screen does not take, as it takes no clip without a picture, is
  // deleted at once instead of being left with nobody.
  void AddClipOrDelete(OClip* clip);
  virtual void AddControl(OClipControl* control);
  virtual void Tick(int elapsed);
  // Points are window client pixels; the screen hands them on to its
  // controls in its own coordinates.
  virtual OClipControl* OnMouseMove(int x, int y);
  virtual int OnRButtonDown(int /*x*/, int /*y*/) { return 0; }
  virtual int OnRButtonUp(int /*x*/, int /*y*/) { return 0; }
  virtual OClipControl* OnLButtonDown(int x, int y);
  virtual OClipControl* OnLButtonUp(int x, int y);
  virtual int OnLButtonDblClk(int /*x*/, int /*y*/) { return 0; }
  // shift: 1 Shift, 2 Ctrl, 4 Alt.
  virtual int OnKeyDown(int key, int shift);
  virtual int OnKeyUp(int /*key*/, int /*shift*/) { return 0; }
  virtual void OnButtonClick(OClipControl* /*control*/) {}
  virtual void OnChar(int ch, int shift);
  virtual void OnChildClosed(OEngine* /*child*/, int /*result*/) {}
  virtual void OnClipExpired(OClip* /*clip*/) {}
  virtual void OnClipWaypoint(OClip* /*clip*/, const PointSpeed& /*reached*/) {}
  virtual void OnClipPathDone(OClip* /*clip*/, const PointSpeed& /*last*/) {}
  // slot names the current screen (normally &CurrentScreen); null only
  // makes the back buffer.
  virtual void Activate(OEngine** slot);
  virtual void Close(int result);

  void Init();
  bool SetBounds(int x, int y, int width, int height);
  // Highest z first; ties keep their order, so lower z draws in front.
  void SortByZ();
  static void ShowClip(OClip* clip, bool visible);
  static double Sign(double value);

  // Redraw (engine_redraw.cpp). Each returns at once without a back buffer.
  void RedrawAll();
  void RedrawDirty();
  void InvalidateClip(const OClip* clip);
  void RedrawUnderlying();

  OWindow* m_Window = nullptr;
  std::vector<plat::Rect> m_DirtyRects;     // screen coordinates
  std::vector<OClip*> m_Clips;              // owned; drawn first to last
  std::vector<OClipControl*> m_Controls;    // also in m_Clips; not owned
  int m_DrawMode = EngineDrawMode::Full;
  int m_BackgroundColour = 0;               // 0xRRGGBB
  int m_Width = 0;
  int m_Height = 0;
  int m_X = 0;
  int m_Y = 0;
  uint8_t m_Present = 1;                    // clear: draw into the back buffer only
  uint8_t m_LeftButton = 0;                 // between a left press and its release
  OBitmap* m_BackBuffer = nullptr;          // only between Activate and Close
  OEngine* m_Parent = nullptr;              // the screen this one was activated over
  uint8_t m_SkipDraw = 0;                   // the next Tick draws nothing
  OEngine** m_Slot = nullptr;               // the current-screen variable, while stacked

 protected:
  // OnMouseMove's pass, leaving out the controls listed in `skipped`.
  OClipControl* MouseMoveExcept(int x, int y, std::span<OClipControl* const> skipped);

 private:
  void Release(OClip* clip, bool del);
  void MakeBackBuffer();
  void FreeBackBuffer();
  void TickClipAt(size_t& index, double factor, int elapsed);
  void MouseMoveAtCursor();
  void FocusNextControl();
  void PasteClipboard();
  void DrawClip(const OClip& clip, const plat::Rect* area);
  void DrawClipInDirtyRect(const OClip& clip, const plat::Rect& rect);
  void PresentArea(const plat::Rect* rect);
};

// The screen that is ticked and takes input.
extern OEngine* CurrentScreen;

// Compares the clip with what the dirty pass recorded last time and merges
// the rectangles that changed into the list; then records the clip anew.
void CollectClipDirtyRects(OClip* clip, std::vector<plat::Rect>& list);

namespace screen_redraw {

// Where a clip's layer 0 lands on its screen: the clip's position truncated
// toward zero plus the layer's offset (for a sub-pixel clip the bilinear
// blit's integer part of their sum), and layer 0's size. Empty without a
// layer 0.
plat::Rect clip_rect(const OClip& clip);

// Grows `rect` by every listed rectangle it overlaps (removing those), in
// one pass, then appends it unless it is empty.
void merge_rect(std::vector<plat::Rect>& list, plat::Rect rect);

// Shares a positive area; touching edges do not count.
bool overlaps(const plat::Rect& a, const plat::Rect& b);

// A position as whole pixels, truncated toward zero and kept far inside the
// int range so that sums with sizes cannot overflow.
int to_pixel(double value);

}  // namespace screen_redraw
