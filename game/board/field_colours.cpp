// The colours the four sides offer: the draw, the take-over of the next
// colours, and the rule for new next colours with its repeat counter.

#include "game/board/game_field.h"
#include "plat/rand.h"

namespace SpaceVorlix {

namespace {

constexpr int kFreshDrawRange = 101;
constexpr int kFreshAbove = 50;
constexpr int kMostRepeats = 3;

}  // namespace

int AGameField::RandomColour() {
  int list[CubeColour::Last];
  int size = 0;
  for (int c = CubeColour::First; c <= CubeColour::Last; ++c)
    if (m_InPlay[c]) list[size++] = c;
  if (size == 0) return CubeColour::Empty;
  return list[plat::crt_rand() % size];
}

int AGameField::CountColoursInPlay() const {
  int count = 0;
  for (int c = CubeColour::First; c <= CubeColour::Last; ++c) count += m_InPlay[c] != 0;
  return count;
}

void AGameField::TakeNextColours(int side) {
  const bool mix = Rules == GameRules::SmartMix || Rules == GameRules::AdvancedMix;
  if (!mix || side == BoardSide::All) {
    m_CurrentDown = m_NextDown;
    m_CurrentUp = m_NextUp;
    m_CurrentRight = m_NextRight;
    m_CurrentLeft = m_NextLeft;
    return;
  }
  switch (side) {
    case BoardSide::Down: m_CurrentDown = m_NextDown; break;
    case BoardSide::Up: m_CurrentUp = m_NextUp; break;
    case BoardSide::Right: m_CurrentRight = m_NextRight; break;
    case BoardSide::Left: m_CurrentLeft = m_NextLeft; break;
    default: break;
  }
}

// Unicolor and SmartMix: one fresh colour for all four sides, which differs
// from the right side's current colour whenever another colour is in play.
void AGameField::SetNextColoursFresh() {
  int c = RandomColour();
  m_NextUp = m_NextDown = m_NextLeft = m_NextRight = c;
  if (c == m_CurrentRight) {
    ++ColourRepeatCount;
    return;
  }
  ColourRepeatCount = 0;
  if (CountColoursInPlay() < 2) return;
  // The right side's colour may be one no longer (or never) in play.
  const int right = m_CurrentRight;
  const bool indexable = is_cube_colour(right);
  const uint8_t kept = indexable ? m_InPlay[right] : 0;
  if (indexable) m_InPlay[right] = 0;
  c = RandomColour();
  if (indexable) m_InPlay[right] = kept;
  m_NextUp = m_NextDown = m_NextLeft = m_NextRight = c;
}

void AGameField::ChooseNextColours(int side) {
  const int r = plat::crt_rand() % kFreshDrawRange;
  if (Rules == GameRules::AdvancedMix) {
    switch (side) {
      case BoardSide::Down: m_NextDown = RandomColour(); break;
      case BoardSide::Up: m_NextUp = RandomColour(); break;
      case BoardSide::Right: m_NextRight = RandomColour(); break;
      case BoardSide::Left: m_NextLeft = RandomColour(); break;
      default: break;
    }
    return;
  }
  if (r > kFreshAbove || ColourRepeatCount > kMostRepeats || Rules == GameRules::SmartMix) {
    if (Rules == GameRules::Quadcolor) {
      m_NextRight = RandomColour();
      m_NextLeft = RandomColour();
      m_NextUp = RandomColour();
      m_NextDown = RandomColour();
      ColourRepeatCount = 0;
    } else {
      SetNextColoursFresh();
    }
    return;
  }
  ++ColourRepeatCount;
  if (Rules == GameRules::Quadcolor) {
    // The current colours dealt out to the next ones in a random order.
    int deck[4] = {m_CurrentRight, m_CurrentLeft, m_CurrentUp, m_CurrentDown};
    int left = 4;
    const auto deal = [&] {
      const int i = plat::crt_rand() % left;
      const int c = deck[i];
      for (int k = i; k + 1 < left; ++k) deck[k] = deck[k + 1];
      --left;
      return c;
    };
    m_NextRight = deal();
    m_NextLeft = deal();
    m_NextUp = deal();
    m_NextDown = deal();
  } else {
    m_NextUp = m_CurrentUp;
    m_NextDown = m_CurrentDown;
    m_NextLeft = m_CurrentLeft;
    m_NextRight = m_CurrentRight;
  }
}

}  // namespace SpaceVorlix
