#include "engine/cliptext/clip_num.h"

#include <cmath>
#include <cstdlib>

#include "engine/clip/clip_anim.h"
#include "engine/screen/engine.h"
#include "plat/rand.h"

namespace {

// A frame somewhere before the last, so that the roll has something to run
// through; the animation's frame actions end it.
int rolling_start_frame(int frames) { return plat::random_below(frames - 1); }

}  // namespace

AClipNum::AClipNum(OEngine* owner, const OClip* digits, int value, int count, double x, double y, int spacing,
                   int z)
    : m_X(x), m_Y(y), m_Count(count), m_Owner(owner), m_Spacing(spacing) {
  m_DigitSource = new OClip(nullptr);
  if (digits) m_DigitSource->CopyFrom(digits);
  m_Height = m_DigitSource->m_Height;
  m_Z = z;
  const int w = DigitWidth();
  // An empty digit clip gives nothing to show, and a screen would refuse it.
  const bool drawable = m_DigitSource->HasFrames() || m_DigitSource->HasAnimations();
  for (int i = 0; owner && drawable && i < count; ++i) {
    auto* digit = new OClip(m_DigitSource, 0);
    digit->m_X = static_cast<int>(x) + i * (w + spacing);
    digit->m_Y = y;
    digit->m_Z = z;
    digit->SetFrame(0, 0);
    m_Digits.push_back(digit);
    // Through the screen's own operation: a screen that keeps its own list
    // of clips sees the digits.
    owner->AddClip(digit);
  }
  m_Width = static_cast<int>(x) + static_cast<double>(count) * (w + spacing) - x - spacing;
  m_Visible = true;
  m_LeadingZeros = true;
  SetValue(value, true);
}

AClipNum::~AClipNum() {
  for (auto it = m_Digits.rbegin(); it != m_Digits.rend(); ++it) m_Owner->RemoveClip(*it, true);
  m_Digits.clear();
  DeleteDigitSource();
}

void AClipNum::DeleteDigitSource() {
  delete m_DigitSource;
  m_DigitSource = nullptr;
}

int AClipNum::DigitWidth() const { return m_DigitSource ? m_DigitSource->m_Width : 0; }

// The roll starts from a frame of the animation shown until now; a frame
// past the new animation's end falls back to 0.
void AClipNum::ShowRolling(OClip* digit, int animation) {
  digit->m_Stopped = 0;
  digit->SetFrame(rolling_start_frame(clip_anim::frame_count(*digit, digit->m_AnimIndex)), animation);
}

void AClipNum::ShowResting(OClip* digit, int animation) {
  digit->m_Stopped = 1;
  digit->SetFrame(clip_anim::frame_count(*digit, animation) - 1, animation);
}

void AClipNum::SetValue(int value, bool animated) {
  m_Value = value;
  // What a negative value shows is ours to choose: its digits, without a sign.
  int r = value;
  const int w = DigitWidth();
  for (int i = static_cast<int>(m_Digits.size()) - 1; i >= 0; --i) {
    OClip* digit = m_Digits[static_cast<size_t>(i)];
    const int d = std::abs(r % 10);
    digit->m_X = m_X + i * (w + m_Spacing);
    digit->m_Y = m_Y;
    digit->m_Z = m_Z;
    if (!animated) {
      digit->m_Stopped = 0;
      digit->SetFrame(0, d);
      if (m_Visible) OEngine::ShowClip(digit, true);
    } else if (r != 0) {
      // Visibility untouched: a row with hidden leading zeros that grows
      // must be shown again by its owner.
      ShowRolling(digit, d);
    } else {
      ShowResting(digit, 0);
      if (!m_LeadingZeros) {
        OEngine::ShowClip(digit, false);
      } else if (m_Visible) {
        OEngine::ShowClip(digit, true);
      }
    }
    r /= 10;
  }
}

void AClipNum::SetVisible(bool visible) {
  for (OClip* digit : m_Digits) OEngine::ShowClip(digit, visible);
  m_Visible = visible;
  SetValue(m_Value, true);
}

void AClipNum::SetRolling(bool on) {
  for (auto it = m_Digits.rbegin(); it != m_Digits.rend(); ++it) {
    OClip* digit = *it;
    if (on) {
      ShowRolling(digit, digit->m_AnimIndex);
    } else {
      ShowResting(digit, digit->m_AnimIndex);
    }
  }
}

void AClipNum::MoveTo(double x, double y, double z) {
  const double dx = x - m_X, dy = y - m_Y, dz = z - m_Z;
  for (OClip* digit : m_Digits) {
    digit->m_X += dx;
    digit->m_Y += dy;
    digit->m_Z += dz;
  }
  m_X = x;
  m_Y = y;
  m_Z = z;
}

void AClipNum::SetTransparency(int t) {
  for (OClip* digit : m_Digits) digit->SetTransparency(t);
}

void AClipNum::ApplyVelocity() {
  for (OClip* digit : m_Digits) {
    digit->m_VX = m_Velocity.x;
    digit->m_VY = m_Velocity.y;
    digit->m_VZ = m_Velocity.z;
  }
}
