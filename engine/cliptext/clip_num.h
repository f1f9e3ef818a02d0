#pragma once

// A non-negative decimal number in a fixed number of digit positions, each
// a sprite copied from a digit clip whose animation d holds digit d (a font
// of clip-drawn text serves: its animations 0 to 9 are the digits). A
// changed digit "rolls": it runs its animation from a random frame.
// Positions left of the number rest on 0, or are hidden.
//
// The owner screen must outlive the number.

#include <vector>

#include "engine/clip/clip.h"

class OEngine;

class AClipNum {
 public:
  struct Velocity {
    double x = 0;
    double y = 0;
    double z = 0;  // per tick
  };

  AClipNum(OEngine* owner, const OClip* digits, int value, int count, double x, double y, int spacing, int z);
  virtual ~AClipNum();
  AClipNum(const AClipNum&) = delete;
  AClipNum& operator=(const AClipNum&) = delete;

  void SetValue(int value, bool animated);
  void SetVisible(bool visible);
  void SetRolling(bool on);
  void MoveTo(double x, double y, double z);
  void SetTransparency(int t);
  void ApplyVelocity();
  void DeleteDigitSource();

  double m_X = 0;  // the leftmost digit
  double m_Y = 0;
  double m_Width = 0;
  double m_Height = 0;
  double m_Z = 0;
  int m_Count = 0;
  Velocity m_Velocity;
  bool m_Visible = true;
  bool m_LeadingZeros = true;
  int m_Value = 0;
  std::vector<OClip*> m_Digits;  // leftmost first; deleted through the owner
  OEngine* m_Owner = nullptr;
  OClip* m_DigitSource = nullptr;  // owned copy of the digit clip
  int m_Spacing = 0;               // negative: the digits overlap

 private:
  int DigitWidth() const;
  void ShowRolling(OClip* digit, int animation);
  void ShowResting(OClip* digit, int animation);
};
