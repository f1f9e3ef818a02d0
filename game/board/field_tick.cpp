// The board's tick: popups and texts age, the Arcade coefficient falls, the
// move runs, and once its cubes rest the move is evaluated: groups explode
// and score, cleared colours double the score, misses count towards waves.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_num.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/engine.h"
#include "game/board/game_field.h"
#include "game/board/saturate.h"
#include "plat/rand.h"

namespace SpaceVorlix {

namespace {

// A group has to be larger than this, so four cubes are the smallest group that explodes.
constexpr int kGroupAbove = 3;
constexpr int kStartCoeff = 10;
constexpr int kArcadeStepMs = 1000;
constexpr double kPopupFadePerMs = 0.2;
constexpr int kPopupHiddenAbove = 240;
constexpr int kTextFlyOutAge = 5000;
constexpr int kShootoutBonusPerMiss = 200;
constexpr int kShootoutMissesPerColour[4] = {14, 7, 5, 3};
constexpr int kNewCubesGrowth[4] = {4, 4, 6, 8};
// The 11 x 11 inner cells number 121. From this wave size on, DropNewCubes refills the board
// before it drops single cubes.
constexpr int kRefillAt = 121;
constexpr int kWaveFadeStep = -25;
constexpr int kSparkleChance = 15;
constexpr int kFadeInSparkleFrom = 20;
constexpr int kFadeInSparkleStep = -20;
constexpr int kPopupDepth = -10000;
constexpr int kTextDepth = -10000;
constexpr int kShownTextDepth = -100;
constexpr int kBoardWidth = 600;
constexpr double kPopupFontWidths = 4.75;

// A level outside 0 to 3 takes the nearest entry, which keeps the lookups in the four-entry level
// tables within bounds.
int level_index(int level) { return std::clamp(level, 0, 3); }

int font_width(const OClip* font) { return font ? font->m_Width : 0; }

}  // namespace

// Exploded cubes are purged before BoardSettled is computed, so the board settles in the same tick
// that removes the last fading cube. Trial boards skip the popups and the Arcade clock but run the
// move like a real board.
void AGameField::Tick(int elapsed) {
  if (!m_Exploding.empty()) PurgeExploded();
  TickTexts(elapsed);
  BoardSettled = m_Exploding.empty() ? 1 : 0;
  if (CubesFadingIn && BoardSettled) SparkleNewCubes();
  if (!m_Simulation) TickPopups(elapsed);
  if (MainMode == PlayMode::Arcade && !m_Simulation && TickArcade(elapsed)) return;
  if (!m_Launched) {
    m_MoveRunning = 0;
    m_Struck = nullptr;
    return;
  }
  if (!m_MoveRunning) return;
  if (RunMove()) EndMove();
}

// A text that reports itself gone is deleted and its slot nulled, which keeps ReplaceText and the
// destructor from deleting it again. FlyOut only starts the exit: the text stays in its slot, with
// its age counted from 0 again, until IsGone is true.
void AGameField::TickTexts(int elapsed) {
  for (AClipString** slot : {&m_MissesText, &m_DoubleText, &m_BonusText}) {
    AClipString*& text = *slot;
    if (!text) continue;
    if (text->IsGone()) {
      delete text;
      text = nullptr;
      continue;
    }
    text->m_Age = board_math::add(text->m_Age, elapsed);
    text->Tick(elapsed);
    if (text->m_Age > kTextFlyOutAge) {
      text->FlyOut();
      text->m_Age = 0;
    }
  }
}

// One fade value serves both popups, so showing either of them restarts it at 0. The sum is cut to
// a whole number: 16 ms add 3.2, and 0 becomes 3. A popup is hidden once the value passes 240.
void AGameField::TickPopups(int elapsed) {
  m_PopupFade = board_math::saturate(static_cast<int64_t>(elapsed * kPopupFadePerMs + m_PopupFade));
  for (AClipNum* popup : {m_ScorePopup, m_MissPopup}) {
    if (!popup || !popup->m_Visible) continue;
    popup->SetTransparency(m_PopupFade);
    if (m_PopupFade > kPopupHiddenAbove) popup->SetVisible(false);
  }
}

// True when the coefficient fell: the rest of that tick is skipped.
bool AGameField::TickArcade(int elapsed) {
  // The sum is formed in 64 bits so that a huge elapsed time cannot overflow. Time beyond the step
  // is dropped: 990 plus 30 gives 1020, and the count restarts at 0, not at 20.
  m_ArcadeMs = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(m_ArcadeMs) + elapsed, 0, INT32_MAX));
  if (m_ArcadeMs <= kArcadeStepMs) return false;
  m_ArcadeMs = 0;
  m_ScoreCoeff = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(m_ScoreCoeff) - 1, 0));
  return true;
}

// Judges a move by the cells where its cubes came to rest. One exploding group is enough to avoid
// a miss; a miss puts the coefficient back to 10.
void AGameField::EvaluateMove(bool with_struck, bool pushed, int launched_row, int launched_col, int struck_row,
                              int struck_col) {
  bool exploded = EvaluateGroup(launched_row, launched_col);
  // EvaluateGroup stands left of the || so that the struck cube's group is evaluated even when the
  // launched cube's group has already exploded.
  if (with_struck && pushed) exploded = EvaluateGroup(struck_row, struck_col) || exploded;
  if (exploded) return;
  OnMiss();
  m_ScoreCoeff = kStartCoeff;
}

// The group of the cube resting in a cell; true when it exploded.
bool AGameField::EvaluateGroup(int row, int col) {
  ACube* cube = CubeAt(row, col);
  int n = 0;
  if (cube) {
    // The group size is read from m_GroupCount after FloodFill, so the counter has to start at
    // zero. An empty cell skips the search and leaves n at 0.
    m_GroupCount = 0;
    MarkAllCubes();
    FloodFill(row, col, cube->m_Colour);
    MarkAllCubes();
    n = m_GroupCount;
  }
  // A trial board also scores groups too small to explode: three cubes add 3 points.
  if (m_Simulation) Score = board_math::add(Score, n);
  if (n <= kGroupAbove) return false;
  SoundPlayer.Play(SoundId::Explosion, false);
  ExplodeGroup(row, col, cube->m_Colour);
  if (MainMode != PlayMode::Sniper || m_Simulation) {
    // Five cubes give a series of 15, which is 150 points at coefficient 10. On a real board
    // Sniper earns nothing here.
    const int64_t series = static_cast<int64_t>(n) * (n + 1) / 2;
    Score = board_math::add(Score, static_cast<int64_t>(m_ScoreCoeff) * series);
  }
  // Runs before the popup so that a doubled score is part of the gain shown: 500 at the start of
  // the move plus 100 for the group, doubled to 1200, shows 700.
  OnColourCleared(m_Side);
  if (!m_Simulation) ShowScorePopup(*cube);
  m_ScoreChanged = 1;
  return true;
}

void AGameField::ShowScorePopup(const ACube& cube) {
  if (!m_ScorePopup) return;
  if (m_MissPopup) m_MissPopup->SetVisible(false);
  m_PopupFade = 0;
  m_ScorePopup->SetTransparency(0);
  m_ScorePopup->MoveTo(cube.m_X - kPopupFontWidths * font_width(LabelFontClip), cube.m_Y + cube.m_Height / 7,
                       kPopupDepth);
  m_ScorePopup->m_Velocity = {0, -1, 0};
  m_ScorePopup->SetVisible(true);
  m_ScorePopup->m_LeadingZeros = false;
  const int64_t shown = MainMode == PlayMode::Sniper ? Score : static_cast<int64_t>(Score) - m_ScoreAtMoveStart;
  m_ScorePopup->SetValue(board_math::saturate(std::max<int64_t>(shown, 0)), true);
  m_ScorePopup->ApplyVelocity();
}

void AGameField::ShowMissPopups(const ACube& cube) {
  if (!m_ScorePopup || !m_MissPopup) return;
  const double x = cube.m_X - kPopupFontWidths * font_width(LabelFontClip);
  const auto show = [&](AClipNum* popup, double y, double vy, int value) {
    popup->MoveTo(x, y, kPopupDepth);
    popup->m_Velocity = {0, vy, 0};
    popup->SetVisible(true);
    popup->m_LeadingZeros = false;
    popup->SetValue(std::max(value, 0), true);
    popup->ApplyVelocity();
  };
  // Outside Sniper only the miss counter appears, moving down from the cube. Sniper shows both,
  // with the score moving up, and places them at different heights so that they start apart.
  if (MainMode != PlayMode::Sniper) {
    m_PopupFade = 0;
    show(m_MissPopup, cube.m_Y + cube.m_Height / 2, 1, Count);
    m_ScorePopup->SetVisible(false);
    return;
  }
  m_MissPopup->SetVisible(false);
  m_ScorePopup->SetVisible(false);
  m_PopupFade = 0;
  show(m_MissPopup, cube.m_Y + (2 * cube.m_Height) / 3, 1, Count);
  show(m_ScorePopup, cube.m_Y + cube.m_Height / 3, -1, Score);
}

// Count may reach 0 without effect; the miss after that takes it to -1 and ends the round. With
// Count and maxcount at 12, the thirteenth miss sets both to 11 and makes a wave due. Once
// maxcount falls below 0 it starts again from maxcountforlevel. Shootout puts Count back to 0 and
// asks for no wave. A replay board counts no misses here.
void AGameField::OnMiss() {
  if (m_ReplayBoard) return;
  if (!m_Simulation && m_Launched) ShowMissPopups(*m_Launched);
  Count = board_math::add(Count, -1);
  // Shootout copies Count before it is put back to 0 below, so running out of misses leaves
  // FinalCount at -1. In the other modes a negative FinalCount means that no final countdown is
  // running, and it is left alone.
  if (MainMode == PlayMode::Shootout)
    FinalCount = Count;
  else if (FinalCount >= 0)
    --FinalCount;
  if (Count < 0 || maxcount == 0) {
    if (MainMode == PlayMode::Shootout) {
      Count = 0;
      m_MaxCountChanged = 1;
      if (maxcount < 0) maxcount = maxcountforlevel;
    } else {
      maxcount = board_math::add(maxcount, -1);
      m_MaxCountChanged = 1;
      if (maxcount < 0) maxcount = maxcountforlevel;
      Count = maxcount;
      NewCubesDue = 1;
      SoundPlayer.Play(SoundId::NewCubes, false);
    }
  }
  m_CountChanged = 1;
}

// Colour `colour` has left the board: out of play, the sides stop offering
// it, and the score doubles.
void AGameField::ClearColour(int colour, int side) {
  // Taken out of play before the redraws below and before OnColourCleared counts the colours that
  // are left.
  m_InPlay[colour] = 0;
  if (Rules != GameRules::SmartMix) {
    for (int* next : {&m_NextUp, &m_NextDown, &m_NextRight, &m_NextLeft})
      if (*next == colour) *next = RandomColour();
    // The redraws above may give each side a different colour, but Unicolor needs one for all
    // four; ReadState rejects a saved board that breaks this.
    if (Rules == GameRules::Unicolor) m_NextLeft = m_NextRight = m_NextDown = m_NextUp;
    TakeNextColours(BoardSide::All);
    ChooseNextColours(BoardSide::All);
  } else {
    for (int* current : {&m_CurrentUp, &m_CurrentDown, &m_CurrentRight, &m_CurrentLeft})
      if (*current == colour) *current = RandomColour();
    TakeNextColours(side);
    ChooseNextColours(side);
  }
  if (MainMode != PlayMode::Sniper) Score = board_math::saturate(2 * static_cast<int64_t>(Score));
  maxcountforlevel = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(maxcountforlevel) - 1, 0));
  // The wave grows with each cleared colour: at level 2 a wave of 4 becomes 10.
  NewCubes = board_math::add(NewCubes, kNewCubesGrowth[level_index(GameMode)]);
  SoundPlayer.Play(SoundId::ColourCleared, false);
}

// Needs the exploded group to be off the grid already, because HasColour looks at the cells. Any
// colour still marked in play but without a cube there counts as cleared, even if the last group
// had another colour, and each one doubles the score outside Sniper. With a single colour in play
// nothing is cleared; only FinalCount is set.
void AGameField::OnColourCleared(int side) {
  if (CountColoursInPlay() == 1) {
    FinalCount = Count;
    return;
  }
  const int last = GameMode == SkillLevel::Easyride ? CubeColour::LastEasy : CubeColour::Last;
  bool cleared = false;
  int left_in_play = 0;
  for (int c = CubeColour::First; c <= last; ++c) {
    if (m_InPlay[c] && !HasColour(c)) {
      ClearColour(c, side);
      cleared = true;
    }
    if (m_InPlay[c]) ++left_in_play;
  }
  const bool shootout = MainMode == PlayMode::Shootout;
  if (shootout && cleared) {
    // The bonus comes after the doubling in ClearColour and is not doubled itself: 5 misses left
    // add 1000. The limit that ClearColour lowered is then replaced: four colours left at 7 misses
    // each give 28.
    const int bonus = board_math::saturate(static_cast<int64_t>(Count) * kShootoutBonusPerMiss);
    Score = board_math::add(Score, bonus);
    maxcountforlevel = left_in_play * kShootoutMissesPerColour[level_index(GameMode)];
    maxcount = Count = maxcountforlevel;
    m_MaxCountChanged = 1;
    m_CountChanged = 1;
    if (!m_Simulation) ShowShootoutTexts(bonus);
  }
  if (cleared && (MainMode == PlayMode::Strategy || MainMode == PlayMode::Arcade)) ShowDoubleText();
  if (left_in_play == 1 || shootout) {
    FinalCount = Count;
    if (shootout) maxcount = maxcountforlevel;
  }
  if (cleared) {
    SoundPlayer.Play(SoundId::NewCubes, false);
    NewCubesDue = 1;
  }
}

// A popup text in its slot, built where given; centred texts then move to
// the middle of the board.
void AGameField::ReplaceText(AClipString*& slot, const char* format, int value, int x, int y, bool centre) {
  delete slot;
  slot = nullptr;
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  slot = new AClipString(LabelFontClip, m_Screen, x, y, text, kTextDepth, true, GameSparkleClip);
  slot->m_HoverWobble = false;
  slot->m_IdleWobble = true;
  if (!centre) return;
  // The width is known only once the text is built, so centring is a second step. A width of 321
  // gives 139.5, which is rounded down to 139.
  const int centred_x = static_cast<int>(std::floor((kBoardWidth - slot->m_Width) / 2.0));
  slot->MoveTo(centred_x, y, kShownTextDepth, true);
}

void AGameField::ShowShootoutTexts(int bonus) {
  ReplaceText(m_MissesText, "You have %d misses", Count, 120, 340, true);
  ReplaceText(m_DoubleText, "Score %d x 2", m_ScoreAtMoveStart, 80, 260, true);
  if (bonus != 0) ReplaceText(m_BonusText, "Bonus %d", bonus, 80, 300, true);
  if (m_Screen) m_Screen->SortByZ();
}

void AGameField::ShowDoubleText() {
  ReplaceText(m_MissesText, "Score %d x 2", m_ScoreAtMoveStart, 160, 290, true);
  if (m_Screen) m_Screen->SortByZ();
}

// Replaces the cube in each inner cell but the first, which stays empty: 120 cubes and one free
// cell.
void AGameField::RefillBoard() {
  const int corner = CellIndex(FirstInner, FirstInner);
  if (m_Cells[corner]) DiscardCube(m_Cells[corner]);
  // Cleared, not only left alone: the cell must not keep the deleted cube.
  m_Cells[corner] = nullptr;
  for (int row = FirstInner; row <= LastInner; ++row) {
    for (int col = FirstInner; col <= LastInner; ++col) {
      const int index = CellIndex(row, col);
      if (index == corner) continue;
      ACube* cube = NewCubeAt(RandomColour(), row, col, kWaveFadeStep);
      if (m_Cells[index]) DiscardCube(m_Cells[index]);
      m_Cells[index] = cube;
      if (m_Screen) m_Screen->AddClip(cube);
    }
  }
}

// One cube of a wave; false when the drop has to end here.
bool AGameField::DropOne(std::vector<int>& empty, MoveLog* log) {
  // After a refill the list may be empty although a cell is free.
  if (empty.empty()) return false;
  const size_t j = static_cast<size_t>(plat::crt_rand()) % empty.size();
  int row = 0, col = 0;
  CellRowCol(empty[j], row, col);
  ACube* cube = NewCubeAt(RandomColour(), row, col, kWaveFadeStep);
  // The list dates from before a refill, so the chosen cell may have been filled since. The new
  // cube is then discarded and the drop ends.
  if (m_Cells[empty[j]]) {
    DiscardCube(cube);
    return false;
  }
  m_Cells[empty[j]] = cube;
  if (log) log->insert(log->end(), {row, col, cube->m_Colour});
  if (m_Screen) m_Screen->AddClip(cube);
  // Removed from the list so that the same cell cannot be drawn twice in one wave.
  empty.erase(empty.begin() + static_cast<std::ptrdiff_t>(j));
  CubesFadingIn = 1;
  return true;
}

// In the log a wave opens with 1, Count, maxcount and NewCubes, and DropOne appends row, column
// and colour for each cube it places.
void AGameField::DropNewCubes(MoveLog* log) {
  if (log) log->insert(log->end(), {1, Count, maxcount, NewCubes});
  std::vector<int> empty;
  for (int row = FirstInner; row <= LastInner; ++row)
    for (int col = FirstInner; col <= LastInner; ++col)
      if (!m_Cells[CellIndex(row, col)]) empty.push_back(CellIndex(row, col));
  if (NewCubes >= kRefillAt) RefillBoard();
  if (IsGameOver()) return;
  // The free cells cap the wave: with 3 free cells and NewCubes at 8, three cubes are dropped.
  const int m = std::min(CountEmptyCells(), NewCubes);
  for (int i = 0; i < m; ++i)
    if (!DropOne(empty, log)) return;
  // Reached only when all m cubes were placed; a finished game or a drop that ended early leaves
  // NewCubesDue as it was.
  NewCubesDue = 0;
}

// Cubes are kept until their transparency reaches 255. Tick calls this whenever the list is not
// empty, so the coefficient returns to 10 on each tick while an explosion fades, whatever Arcade
// took off it.
void AGameField::PurgeExploded() {
  std::vector<ACube*> fading;
  fading.reserve(m_Exploding.size());
  for (ACube* cube : m_Exploding) {
    if (cube->m_Transparency >= 255)
      DiscardCube(cube);
    else
      fading.push_back(cube);
  }
  m_Exploding.swap(fading);
  m_ScoreCoeff = kStartCoeff;
}

void AGameField::SparkleNewCubes() {
  if (!ExplodeEffectOn()) {
    CubesFadingIn = 0;
    return;
  }
  bool fading = false;
  for (ACube* cube : m_Cells) {
    if (!cube || cube->m_Transparency < kFadeInSparkleFrom) continue;
    // A draw of 0 to 14 out of 100 throws one sparkle, a chance of about 15 percent per cube and
    // call.
    if (plat::crt_rand() % 100 < kSparkleChance) ThrowSparkles(*cube, 1, kFadeInSparkleStep, false);
    if (cube->m_Transparency + cube->m_FadeStep <= 0) fading = true;
  }
  CubesFadingIn = fading ? 1 : 0;
}

}  // namespace SpaceVorlix
