#pragma once

// The sprite. A leaf clip holds frames (bitmaps, each with its own offset,
// colour key, transparency and frame action); a group clip holds one child
// clip per animation and shows the current frame of its current animation.
// Screens own the clips added to them: they move them, tick them and draw
// their layers.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/image/dib_section.h"

class OEngine;

// One waypoint of a clip's motion queue. The depth is stored with the
// waypoint but never applied to the clip.
struct PointSpeed {
  double x = 0;
  double y = 0;
  double z = 0;
  double speed = 0;  // pixels per tick interval
};

// What a frame does when its time is up; stored in the frame's bitmap with
// two parameters.
struct ClipFrameAction {
  static constexpr int Advance = 0;
  static constexpr int Stop = 1;
  static constexpr int Expire = 2;
  static constexpr int Jump = 3;
  static constexpr int JumpAndStop = 4;
  static constexpr int Event = 5;
};

// What the screen's dirty pass last saw of a clip. Written only by the
// screen's redraw.
struct ClipRedrawRecord {
  int m_LastX = 0;
  int m_LastY = 0;
  int m_LastWidth = 0;
  int m_LastHeight = 0;
  int m_LastTransparency = 0;
  uint8_t m_Drawn = 0;  // the visible flag when last recorded; cleared to force a repaint
  int m_LastSignature = 0;
  int m_CurX = 0;
  int m_CurY = 0;
  int m_CurWidth = 0;
  int m_CurHeight = 0;
};

class OClip {
 public:
  // Life values.
  static constexpr int kLivesForever = -1;
  static constexpr int kDead = 0;
  static constexpr int kDefaultFrameDuration = 100;

  explicit OClip(DibSection* section = nullptr);
  // A clone of the source (CopyFrom), without a shared section.
  OClip(const OClip* source, int extra);
  virtual ~OClip();
  OClip(const OClip&) = delete;
  OClip& operator=(const OClip&) = delete;

  // Reads a sprite container; on failure the clip keeps what was read.
  virtual bool Load(std::string_view path);
  // Frames share the source's pixels; animations are cloned. `extra` is only
  // handed on to the clones.
  virtual void CopyFrom(const OClip* source, int extra = 0);
  // As CopyFrom, but the source's animations are borrowed rather than
  // cloned: the clip makes its own clone of an animation only when it first
  // shows, ticks or changes it. What is drawn is what a copy draws, while a
  // copy of a font of many glyphs costs one glyph. The source must outlive
  // the clip's use of animations it has not shown (a clip-text letter and
  // its font).
  void CopySharingAnimations(const OClip* source);
  virtual void OnWaypoint(const PointSpeed& /*reached*/) {}
  virtual void OnPathDone(const PointSpeed& /*last*/) {}
  virtual void OnFrameEvent(int /*p1*/, int /*p2*/) {}
  virtual void OnExpire() {}
  virtual void Tick(int elapsed);
  virtual void OnFrameChanged() {}

  // Defaults for everything but the waypoints, the tag, the shared section
  // and the group membership; leaves one null layer.
  void Reset();
  // Deletes animations and frames (last first); empties the layer list too.
  void Clear();

  OClip* AddAnimation();
  // Takes the bitmap: it is deleted with the clip, or at once when the
  // frame list cannot grow (std::bad_alloc then goes on).
  void AddFrame(OBitmap* bitmap);
  void SetFrameAction(int action, int p1, int p2, int frame, int animation);
  void SetFrame(int frame, int animation = -1);
  void SetColourKey(int key);
  void SetTransparency(int mode);
  void AddWaypoint(double x, double y, double z, double speed, bool clear_first);
  // One frame per size from `from` to `to`, each scaled from the pair of
  // frames 0 (over black) and 1 (over white) with a transparency plane.
  OClip* BuildZoomSet(int from, int to, int step);

  // Replaces the section that new frames and animations are made in. The
  // clip holds a claim on it, so it outlives the clip's own frames.
  void SetSharedSection(DibSection* section);

  bool HasFrames() const { return !m_Frames.empty(); }
  // Nothing to show: a screen does not take such a clip (a container of no
  // frames loads as one).
  bool IsEmpty() const { return m_Frames.empty() && m_Animations.empty(); }
  bool HasAnimations() const { return !m_Animations.empty(); }
  // Clips alive now, so that a test can see every sprite made go again.
  static int LiveCount() { return s_Live.load(); }

  // The frame shown now (layer 0), or null.
  OBitmap* CurrentFrame() const { return m_Layers.empty() ? nullptr : m_Layers[0]; }

  int m_Width = 0;
  int m_Height = 0;
  double m_X = 0;
  double m_Y = 0;
  double m_Z = 0;
  double m_VX = 0;
  double m_VY = 0;
  double m_VZ = 0;
  int m_Transparency = -1;
  int m_FrameIndex = 0;
  int m_FrameCount = 0;
  int m_AnimIndex = 0;
  int m_AnimCount = 0;
  uint8_t m_Visible = 1;
  uint8_t m_Stopped = 0;
  uint8_t m_Moving = 1;
  uint8_t m_SubPixel = 0;
  int m_Tag = 0;
  std::vector<OBitmap*> m_Frames;      // owned
  std::vector<OClip*> m_Animations;    // owned
  OClip* m_Parent = nullptr;           // the group this clip is an animation of
  std::vector<OBitmap*> m_Layers;      // not owned; layer 0 is the frame shown
  uint8_t m_ForceRedraw = 0;
  int m_Life = kLivesForever;
  uint8_t m_HasBounds = 0;
  int m_BoundsLeft = -1;
  int m_BoundsRight = -1;
  int m_BoundsTop = -1;
  int m_BoundsBottom = -1;
  std::function<void(OClip*)> m_FrameChangeCallback;
  int m_FrameDuration = kDefaultFrameDuration;
  ClipRedrawRecord m_Redraw;
  int m_FrameTimer = 0;
  std::deque<PointSpeed> m_Waypoints;
  DibSection* m_Section = nullptr;
  // The screen whose draw list holds the clip; kept by that screen.
  OEngine* m_Screen = nullptr;

 private:
  void NotifyFrameChanged();
  void ShowInLayer0(OBitmap* bitmap);
  bool IsBorrowed(size_t animation) const { return animation < m_Borrowed.size() && m_Borrowed[animation]; }
  // The animation as this clip's own, cloned from the source on first use.
  OClip* OwnAnimation(size_t animation);

  // Per animation: still the source's (CopySharingAnimations); empty when
  // every animation is owned.
  std::vector<uint8_t> m_Borrowed;
  // What was given to every animation since the borrowing began, applied
  // to a borrowed one when it is cloned.
  std::optional<int> m_SharedTransparency;
  std::optional<int> m_SharedColourKey;

  static std::atomic<int> s_Live;
  void SetLeafFrame(int frame);
  void SetGroupFrame(int frame, int animation);
  void RunFrameAction(const OBitmap& frame);
  void AdvanceFrame();
  bool InsideBounds() const;
};
