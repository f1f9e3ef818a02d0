/*
 * Turns a text into a row of letter sprites on an owner screen and drives them as one. Given a
 * screen and a font, Build drops the old letters and makes one for each character that is neither
 * space nor newline, with its home position packed into its tag. Wobbling and the return home both
 * work from that tag. Tick picks one behaviour per call from flags that Press, FlyOut and Restore
 * change. Flights and wobbles are handed to the letters as waypoints or velocities, which the
 * screen carries out.
 */
#include "engine/cliptext/clip_string.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/clip/clip_anim.h"
#include "engine/clip/star.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "plat/rand.h"

namespace {

// Letters overlap: the pen moves on by this share of the '0' glyph's width.
constexpr double kPenStepShare = 0.83;
constexpr double kAtRest = 0.01;
constexpr int kHomePack = 1000;

// -1 or 1.
int random_sign() {
  // The remainder gives -1 or 0, and 0 is then turned into 1.
  const int s = plat::crt_rand() % 2 - 1;
  return s == 0 ? 1 : s;
}

// -1 or 0: wobbling letters only drift up and to the left of home.
int random_drift() { return plat::crt_rand() % 2 - 1; }

// Base sparkles per letter: short texts burst more.
int sparkles_per_letter(size_t letters) {
  if (letters < 7) return 7;
  if (letters <= 12) return 3;
  if (letters <= 19) return 2;
  return 1;
}

// Must match the characters Build makes no letter for, because Restore pairs text and letters by
// skipping these.
bool is_blank_or_newline(char c) { return c == ' ' || c == '\n'; }

}  // namespace

// Tag 120045 unpacks to x 120, y 45.
void GetClipHome(const OClip* sprite, int& x, int& y) {
  x = sprite->m_Tag / kHomePack;
  y = sprite->m_Tag % kHomePack;
}

// Needs a whole x: a fraction would be multiplied by 1000 too and spill into the y part.
void StoreClipHome(OClip* sprite) { sprite->m_Tag = static_cast<int>(sprite->m_X * kHomePack + sprite->m_Y); }

AClipString::AClipString(OClip* font, OEngine* owner, int x, int y, std::string_view text, int z, bool animated,
                         OClip* sparkle)
    : m_Font(font), m_Sparkle(sparkle) {
  if (owner) Build(font, owner, x, y, std::string(text), z, animated);
  m_Fade = 0;
  m_Visible = true;
  m_HoverWobble = true;
  m_Pressed = false;
  m_Clickable = false;
  m_IdleWobble = false;
  m_Animated = animated;
  m_Age = 0;
}

AClipString::~AClipString() { Clear(); }

// --- building -----------------------------------------------------------------

void AClipString::Build(OClip* font, OEngine* owner, int x, int y, std::string text, int z, bool animated) {
  // Runs before m_Owner changes, so the old letters are removed from the screen they were added
  // to. It also empties m_Text, which is why the new text comes in as a copy.
  Clear();
  m_X = x;
  m_Y = y;
  m_Owner = owner;
  m_Text = std::move(text);
  m_Animated = animated && AnimationOn;
  if (font) m_Font = font;

  int glyph0_width = 0, glyph0_height = 0, font_width = 0, font_height = 0;
  if (m_Font) {
    // The '0' glyph sets the pen step and the line height for all characters; at width 30 the step
    // is 24.
    const OClip& glyph0 = clip_anim::shown(*m_Font, ClipGlyph::Digit0);
    glyph0_width = glyph0.m_Width;
    glyph0_height = glyph0.m_Height;
    font_width = m_Font->m_Width;
    font_height = m_Font->m_Height;
  }
  const int step = static_cast<int>(kPenStepShare * glyph0_width);
  int advance = 0;
  int lines_bottom = 0;  // y of the lowest line so far
  for (size_t i = 0; i < m_Text.size(); ++i) {
    const char c = m_Text[i];
    if (c == '\n') {
      // With y 100 and glyph height 20, the first line leaves lines_bottom at 100, so the next
      // line starts at 120 and the one after at 140.
      m_Y = glyph0_height + lines_bottom;
      lines_bottom += glyph0_height;
      advance = 0;
      continue;
    }
    int char_y = 0;
    if (c != ' ') {
      MakeLetter(c, static_cast<int>(i), m_X + advance, z);
      char_y = m_Y;
    }
    lines_bottom = std::max(lines_bottom, char_y);
    advance += step;
  }
  // Newlines moved m_Y down; it goes back to the first line's top, where the hit tests and a later
  // SetNumber expect it.
  m_Y = y;
  m_Height = lines_bottom - y + font_height;
  m_Width = font_width + advance;
  m_Z = z;
}

OClip* AClipString::MakeLetter(char c, int index, int home_x, int z) {
  // Without a screen or a picture the character still takes its place.
  if (!m_Owner || !m_Font) return nullptr;
  // A letter borrows the font's glyphs and copies only those it shows.
  auto* letter = new OClip(nullptr);
  letter->CopySharingAnimations(m_Font);
  if (letter->IsEmpty()) {
    delete letter;
    return nullptr;
  }
  letter->m_SubPixel = 1;
  letter->m_Stopped = m_Animated ? 1 : 0;
  m_Letters.push_back(letter);
  letter->m_Visible = 1;
  const int glyph = ClipGlyph::FromChar(c);
  // A character outside the glyph set still has its letter, with the frame the copy came with, so
  // the order in m_Letters keeps matching the text.
  if (glyph != ClipGlyph::None) letter->SetFrame(0, glyph);
  letter->m_Tag = 0;
  if (m_Animated) {
    PlaceFlyingIn(letter, home_x, m_Y, z);
  } else {
    // Later characters lie deeper, so each letter covers its right neighbour.
    letter->m_X = home_x;
    letter->m_Y = m_Y;
    letter->m_Z = z + index;
    StoreClipHome(letter);
    m_Flying = false;
  }
  // The base operation: letters never enter a screen's own clip lists.
  m_Owner->OEngine::AddClip(letter);
  return letter;
}

// From a random point on a circle around the screen, as wide as the
// screen's larger side.
void AClipString::PlaceFlyingIn(OClip* letter, int home_x, int home_y, int z) {
  const int owner_width = m_Owner->m_Width, owner_height = m_Owner->m_Height;
  const double radius = std::max(owner_width, owner_height);
  const double theta = (plat::crt_rand() % 360) * std::numbers::pi / 180.0;
  const int sx = random_sign();
  const int sy = random_sign();
  letter->m_X = static_cast<int>(std::cos(theta) * sx * radius - owner_width / 2);
  letter->m_Y = static_cast<int>(std::sin(theta) * sy * radius + owner_height / 2);
  letter->m_Z = z;
  letter->AddWaypoint(home_x, home_y, z, kFlyInSpeed, true);
  // StoreClipHome would pack the random starting point, so the home is packed from the target
  // instead.
  letter->m_Tag = home_x * kHomePack + home_y;
  m_Flying = true;
}

void AClipString::SetNumber(int n) { Build(m_Font, m_Owner, m_X, m_Y, std::to_string(n), m_Z, false); }

void AClipString::MoveTo(int x, int y, int z, bool animated) {
  Build(m_Font, m_Owner, x, y, std::string(m_Text), z, animated);
}

void AClipString::Clear() {
  if (m_Owner) {
    // A letter the owner already deleted (when it emptied itself) is simply
    // not found there.
    for (OClip* letter : m_Letters) m_Owner->RemoveClip(letter, true);
  }
  m_Letters.clear();
  m_Text.clear();
}

// --- hit tests -------------------------------------------------------------------

bool AClipString::InTextRect(int x, int y) const {
  // The edges count as inside: with the owner at x 100, the text at 20 and a width of 50, window x
  // 120 to 170 hits.
  if (!m_Owner || !m_Visible || !m_Clickable || m_Flying) return false;
  const int lx = x - m_Owner->m_X, ly = y - m_Owner->m_Y;
  return lx >= m_X && lx <= m_X + m_Width && ly >= m_Y && ly <= m_Y + m_Height;
}

bool AClipString::HitTest(int x, int y) const { return InTextRect(x, y); }

bool AClipString::Contains(int x, int y) const { return InTextRect(x, y); }

// --- ticking ---------------------------------------------------------------------

void AClipString::Tick(int elapsed) {
  m_Age += elapsed;
  // The first flag that is set wins. A pressed text does nothing but fade, and m_IdleWobble has an
  // effect only while m_HoverWobble is off.
  if (m_Pressed) {
    // Per call, not per millisecond: a pressed text is gone after 13 ticks.
    SetTransparency(std::min(m_Fade + kPressFadeStep, 255));
    // SetTransparency has just updated m_Fade: 12 ticks from 0 give 240, and the 13th is capped at
    // 255 and hides the text.
    if (m_Fade >= 255) SetVisible(false);
  } else if (m_Flying) {
    if (AllAtRest()) m_Flying = false;
  } else if (m_HoverWobble) {
    if (MouseInside()) {
      WobbleLetters();
    } else {
      // Repeated on every tick with the mouse outside, so a letter moved by other means is put
      // back too.
      SendLettersHome();
    }
  } else if (m_IdleWobble) {
    WobbleLetters();
  }
}

bool AClipString::AllAtRest() const {
  // Waypoints are checked as well as velocities, since a letter with one queued has not arrived
  // yet. A text without letters counts as at rest.
  return std::all_of(m_Letters.begin(), m_Letters.end(), [](const OClip* l) {
    return std::fabs(l->m_VX) < kAtRest && std::fabs(l->m_VY) < kAtRest && std::fabs(l->m_VZ) < kAtRest &&
           l->m_Waypoints.empty();
  });
}

bool AClipString::MouseInside() const {
  if (!m_Owner || !m_Owner->m_Window) return false;
  int x = INT_MIN, y = INT_MIN;
  m_Owner->m_Window->GetMousePosition(x, y);
  // A coordinate still at INT_MIN means no position was given. The test must come before the
  // subtraction, which could overflow on that value.
  if (x == INT_MIN || y == INT_MIN) return false;
  x -= m_Owner->m_X;
  y -= m_Owner->m_Y;
  return x >= m_X && x <= m_X + m_Width && y >= m_Y && y <= m_Y + m_Height;
}

void AClipString::WobbleLetters() {
  for (OClip* letter : m_Letters) {
    const int sx = random_drift();
    const int sy = random_drift();
    int home_x = 0, home_y = 0;
    // Targets are measured from the home, not from where the letter is now, so repeated wobbles
    // cannot carry it away.
    GetClipHome(letter, home_x, home_y);
    const int dx = plat::random_below(letter->m_Width / 3);
    const int dy = plat::random_below(letter->m_Height / 3);
    // The draws are made even when the queue is full, so that the sequence
    // of random numbers does not depend on the bound.
    if (letter->m_Waypoints.size() >= kMaxWobbleWaypoints) continue;
    letter->AddWaypoint(home_x + sx * dx, home_y + sy * dy, letter->m_Z, kWobbleSpeed, false);
  }
}

void AClipString::SendLettersHome() {
  for (OClip* letter : m_Letters) {
    int home_x = 0, home_y = 0;
    GetClipHome(letter, home_x, home_y);
    // A waypoint left in the queue would pull the letter away again on the next move.
    letter->m_Waypoints.clear();
    letter->m_VX = letter->m_VY = letter->m_VZ = 0;
    letter->m_X = home_x;
    letter->m_Y = home_y;
  }
}

// --- flying out, pressing, restoring ----------------------------------------------

void AClipString::FlyOut() {
  if (m_Pressed) return;
  m_Flying = true;
  m_IdleWobble = false;
  for (OClip* letter : m_Letters) {
    if (m_Animated) {
      const int sx = random_sign();
      const int sy = random_sign();
      const int mx = plat::crt_rand() % 10 + 30;
      const int my = plat::crt_rand() % 10 + 30;
      letter->m_VX = sx * mx;
      letter->m_VY = sy * my;
    }
    // A queued waypoint takes precedence over the velocities, so the letter would head there
    // instead of flying off.
    letter->m_Waypoints.clear();
  }
  // Without animation there is no flight to wait for; hiding the text makes IsGone true at once.
  if (!m_Animated || !AnimationOn) SetVisible(false);
  m_HoverWobble = false;
  SetMoving(true);
}

void AClipString::Press() {
  m_Pressed = true;
  const int base = sparkles_per_letter(m_Letters.size());
  const int font_height = m_Font ? m_Font->m_Height : 0;
  // Five letters in a font 42 high get 7 + 8.4, cut to 15 sparkles each.
  const int count = static_cast<int>(base + 0.2 * font_height);
  for (OClip* letter : m_Letters) {
    letter->m_Waypoints.clear();
    if (AnimationOn) ThrowSparkles(*letter, count);
  }
}

void AClipString::ThrowSparkles(const OClip& letter, int count) {
  if (!m_Owner || !m_Sparkle || m_Sparkle->IsEmpty()) return;
  const int frames = clip_anim::frame_count(*m_Sparkle, kSparkleAnimation);
  for (int k = 0; k < count; ++k) {
    auto* star = new AStar;
    star->m_FadeStep = kSparkleFadeStep;
    star->m_RandomFrame = 1;
    star->CopyFrom(m_Sparkle);
    const int off_x = plat::random_below(letter.m_Width);
    star->m_X = static_cast<int>(off_x + letter.m_X - star->m_Width * 0.5);
    const int off_y = plat::random_below(letter.m_Height);
    star->m_Y = static_cast<int>(off_y + letter.m_Y - star->m_Height * 0.5);
    // A larger z lies deeper, so this puts sparkles in front of letters at ordinary depths.
    star->m_Z = kSparkleDepth;
    const int sx = plat::crt_rand() % 2 - 2;
    const int sy = plat::crt_rand() % 2 - 2;
    const int rx = plat::crt_rand() % 2;
    const int ry = plat::crt_rand() % 2;
    star->SetFrame(plat::random_below(frames), kSparkleAnimation);
    // Each axis 0.5 half the time, else 0 or -0.5.
    star->m_VX = (rx * sx + 1) * 0.5;
    // With ry 0 the speed is 0.5; with ry 1, sy -1 gives 0 and sy -2 gives -0.5.
    star->m_VY = (ry * sy + 1) * 0.5;
    // The star is not recorded in m_Letters, so Clear does not remove it; it stays on the screen
    // until its own fade ends it.
    m_Owner->OEngine::AddClip(star);
  }
}

void AClipString::Restore() {
  SetMoving(true);
  SetTransparency(0);
  SetVisible(true);
  // Restore itself moves no letter. With this flag set, the next Tick sends the letters home, or
  // wobbles them around it if the mouse is inside.
  if (m_Clickable) m_HoverWobble = true;
  size_t k = 0;
  for (char c : m_Text) {
    if (is_blank_or_newline(c)) continue;
    // There are fewer letters than characters when Build had no font or an empty one.
    if (k >= m_Letters.size()) break;
    OClip* letter = m_Letters[k++];
    letter->m_Visible = 1;
    const int glyph = ClipGlyph::FromChar(c);
    if (glyph != ClipGlyph::None) letter->SetFrame(0, glyph);
  }
  m_Flying = false;
  // Left set, this flag would make the next Tick start fading the text again.
  m_Pressed = false;
}

bool AClipString::IsGone() const {
  if (m_Pressed || !m_Visible || !m_Owner) return true;
  const OEngine& o = *m_Owner;
  // Out only when off both ranges: a letter level with the screen but to its
  // side still counts as on it.
  return std::all_of(m_Letters.begin(), m_Letters.end(), [&o](const OClip* l) {
    const bool out_x = l->m_X < o.m_X || l->m_X > o.m_X + o.m_Width;
    const bool out_y = l->m_Y < o.m_Y || l->m_Y > o.m_Y + o.m_Height;
    return out_x && out_y;
  });
}

// --- all letters at once ----------------------------------------------------------

void AClipString::SetTransparency(int t) {
  for (OClip* letter : m_Letters) letter->SetTransparency(t);
  // The fade of a pressed text goes on from this value: from 100 it takes 8 ticks instead of 13.
  m_Fade = t;
}

void AClipString::SetVisible(bool visible) {
  for (OClip* letter : m_Letters) OEngine::ShowClip(letter, visible);
  m_Visible = visible;
}

void AClipString::SetMoving(bool moving) {
  // With the flag clear a letter stays put, whatever waypoints or velocities it has.
  for (OClip* letter : m_Letters) letter->m_Moving = moving ? 1 : 0;
}
