#pragma once

// A short text drawn as a row of sprites, one copy of a font clip per
// character, showing the glyph's animation. The object is not a sprite
// itself: its letters live on an owner screen, which deletes them when asked
// to remove them, and the owner's owner ticks the text once per screen tick.
// Texts fly in from random points, fly out, wobble, and fade out with
// sparkles when pressed; clickable ones answer hit tests as text buttons.
//
// The owner screen must outlive the text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/cliptext/clip_glyph.h"

class OEngine;

class AClipString {
 public:
  // Waypoints a wobbling letter may have queued. A letter walks them at half
  // a pixel a tick and a new one comes every tick, so without a bound a text
  // left wobbling would pile up waypoints and lag ever further behind.
  static constexpr size_t kMaxWobbleWaypoints = 64;
  static constexpr double kFlyInSpeed = 55;
  static constexpr double kWobbleSpeed = 0.5;
  static constexpr int kPressFadeStep = 20;
  static constexpr int kSparkleDepth = -100000;
  static constexpr int kSparkleAnimation = 3;
  static constexpr int kSparkleFadeStep = -15;

  // Without an owner nothing is built until Build names one.
  AClipString(OClip* font, OEngine* owner, int x, int y, std::string_view text, int z, bool animated,
              OClip* sparkle = nullptr);
  virtual ~AClipString();
  AClipString(const AClipString&) = delete;
  AClipString& operator=(const AClipString&) = delete;

  // Points are window coordinates.
  virtual bool HitTest(int x, int y) const;
  virtual bool Contains(int x, int y) const;
  virtual void Tick(int elapsed);

  // Drops every letter and makes new ones; a null font keeps the current one.
  void Build(OClip* font, OEngine* owner, int x, int y, std::string text, int z, bool animated);
  void SetNumber(int n);
  void MoveTo(int x, int y, int z, bool animated);
  void SetFont(OClip* font) { m_Font = font; }

  void FlyOut();
  void Press();
  void Restore();
  // Pressed, hidden, or every letter off the owner's rectangle.
  bool IsGone() const;

  void Clear();
  void SetTransparency(int t);
  void SetVisible(bool visible);
  void SetMoving(bool moving);

  std::string m_Text;
  std::vector<OClip*> m_Letters;  // one per drawn character; deleted through the owner
  OClip* m_Font = nullptr;
  OClip* m_Sparkle = nullptr;
  OEngine* m_Owner = nullptr;
  int m_Fade = 0;  // transparency last given to every letter
  int m_Z = 0;
  bool m_Visible = true;
  bool m_Flying = false;
  bool m_Pressed = false;
  bool m_Animated = false;
  int m_Age = 0;  // ms of ticks; owners may reset it
  int m_X = 0;
  int m_Y = 0;
  int m_Width = 0;
  int m_Height = 0;
  bool m_HoverWobble = true;
  bool m_Clickable = false;
  bool m_IdleWobble = false;

 private:
  OClip* MakeLetter(char c, int index, int home_x, int z);
  void PlaceFlyingIn(OClip* letter, int home_x, int home_y, int z);
  bool InTextRect(int x, int y) const;
  bool AllAtRest() const;
  bool MouseInside() const;
  void WobbleLetters();
  void SendLettersHome();
  void ThrowSparkles(const OClip& letter, int count);
};

// A letter's home position is packed into its tag as x * 1000 + y, so homes
// need 0 <= y < 1000 and x >= 0.
void GetClipHome(const OClip* sprite, int& x, int& y);
void StoreClipHome(OClip* sprite);
