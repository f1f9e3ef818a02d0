// The main screen while the program runs: its tick, the tile transition,
// the hovering frame buttons, the clickable texts and the frame buttons,
// and what it does when a screen above it closes.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/clip/clip.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "engine/window/error_box.h"
#include "engine/window/window.h"
#include "game/running/game_wnd.h"
#include "plat/clock.h"
#include "plat/rand.h"

namespace {

constexpr int kFixedTick = 30;
constexpr double kRestingButtonDepth = -20;
constexpr int kLastKind = 3;
constexpr int kLastMode = 3;

// The frame buttons by their index in m_ButtonHomes.
constexpr OClipButton* AMainWnd::*kButtonAtHome[AMainWnd::ButtonHome::Count] = {
    &AMainWnd::m_ExitButton,    &AMainWnd::m_MinimiseButton, &AMainWnd::m_WindowModeButton, &AMainWnd::m_HelpButton,
    &AMainWnd::m_OptionsButton, &AMainWnd::m_NewGameButton,  &AMainWnd::m_PostcardButton};

// The order in which the hover draws its random numbers.
constexpr int kHoverOrder[] = {AMainWnd::ButtonHome::Exit,     AMainWnd::ButtonHome::WindowMode,
                               AMainWnd::ButtonHome::Minimise, AMainWnd::ButtonHome::Help,
                               AMainWnd::ButtonHome::Options,  AMainWnd::ButtonHome::NewGame,
                               AMainWnd::ButtonHome::Postcard};

template <class T>
void erase_at(std::vector<T>& list, size_t index) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

bool hidden(const AClipString* text) { return text != nullptr && !text->m_Visible; }

bool hit(const AClipString* text, int x, int y) { return text != nullptr && text->HitTest(x, y); }

// -1 or +1, from one draw.
int random_sign() { return plat::crt_rand() % 2 == 0 ? -1 : 1; }

}  // namespace

OClipButton* AMainWnd::FrameButton(int home) const { return this->*kButtonAtHome[home]; }

// --- the tick -----------------------------------------------------------------------

void AMainWnd::Tick(int elapsed) {
  if (m_FirstFrameHeld) {
    // The test hook's slow first frame: nothing moves until it is drawn.
    if (static_cast<int32_t>(plat::time_ms() - m_FirstFrameHeldUntil) < 0) return;
    m_FirstFrameHeld = false;
    m_Present = 1;
    RedrawAll();
  }
  if (NewGameRequested && m_Game != nullptr) m_Game->NewGame();
  if (m_State == MainScreenState::Uncovering) {
    UncoverStep();
    SortByZ();
    OEngine::Tick(kFixedTick);
    return;
  }
  if (IsPlaying()) m_Game->Tick(elapsed);
  // Behind another window only the game and the screen's clips move: no
  // transition step, no text or button motion, no link.
  const bool in_front = m_Window == nullptr || m_Window->IsForeground();
  if (m_Game != nullptr && !in_front && !m_Game->m_Paused && !m_Game->m_Demo) {
    m_Game->Pause();
    OEngine::Tick(elapsed);
    MusicPlayer.Stop();
    return;
  }
  if (m_State == MainScreenState::Covering) CoverStep();
  m_Present = 1;
  if (m_State == MainScreenState::Playing) TickTexts(elapsed);
  // A pressed text hides itself once its fade has ended; only then does
  // its action run.
  if (hidden(m_MenuText) && m_State == MainScreenState::Playing) ShowMenuWnd();
  OpenPressedLinks();
  HoverFrameButtons();
  if (m_GameOverText != nullptr) m_GameOverText->Tick(elapsed);
  SortByZ();
  if (m_Game != nullptr && m_Game->m_Paused) elapsed = kFixedTick;
  OEngine::Tick(elapsed);
}

void AMainWnd::TickTexts(int elapsed) {
  const std::initializer_list<AClipString*> texts = {m_MakerText, m_MoreGamesText, m_MenuText};
  for (AClipString* text : texts) {
    if (text != nullptr) text->Tick(elapsed);
  }
  for (AClipString* text : texts) {
    if (text != nullptr) text->SetMoving(true);
  }
}

void AMainWnd::OpenPressedLinks() {
  for (AClipString* text : {m_MakerText, m_MoreGamesText}) {
    if (!hidden(text)) continue;
    ShellOpen(HomeLink);
    text->Restore();
  }
}

// While the pointer rests on a frame button, the button drifts from one
// random point near its home to the next; it is back home as soon as the
// pointer leaves. The random numbers are drawn every tick, also when the
// queue is full, so that the sequence does not depend on the bound.
void AMainWnd::HoverFrameButtons() {
  int cursor_x = -1, cursor_y = -1;
  if (m_Window != nullptr) m_Window->GetMousePosition(cursor_x, cursor_y);
  for (const int home : kHoverOrder) {
    OClipButton* button = FrameButton(home);
    if (button == nullptr) continue;
    const XY at = m_ButtonHomes[static_cast<size_t>(home)];
    const bool inside = at.x <= cursor_x && cursor_x <= at.x + button->m_Width && at.y <= cursor_y &&
                        cursor_y <= at.y + button->m_Height;
    if (!inside) {
      button->m_Waypoints.clear();
      button->m_X = at.x;
      button->m_Y = at.y;
      button->m_Z = kRestingButtonDepth;
      continue;
    }
    const int sx = random_sign();
    const int sy = random_sign();
    const int ax = plat::random_below(button->m_Width / 6);
    const int ay = plat::random_below(button->m_Height / 6);
    if (button->m_Waypoints.size() >= kMaxHoverWaypoints) continue;
    button->AddWaypoint(at.x + sx * ax, at.y + sy * ay, button->m_Z, kHoverSpeed, false);
  }
}

// --- the transition ---------------------------------------------------------------

// A cover asked for while covering or uncovering starts again from an
// empty grid. Tiles without a size give no cells: the screen counts as
// covered at the first step.
void AMainWnd::BeginCover() {
  m_State = MainScreenState::Covering;
  OnBeginCover();
  for (OClip* tile : m_Tiles) OEngine::RemoveClip(tile, true);
  m_Tiles.clear();
  m_Cells.clear();
  const int tile_width = TileClip != nullptr ? TileClip->m_Width : 0;
  const int tile_height = TileClip != nullptr ? TileClip->m_Height : 0;
  const int columns = tile_width > 0 ? m_Width / tile_width : 0;
  const int rows = tile_height > 0 ? m_Height / tile_height : 0;
  m_CellCount = columns * rows;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) m_Cells.push_back({c * tile_width, r * tile_height});
  }
}

void AMainWnd::CoverStep() {
  const int steps = std::max(AnimationOn ? kTilesPerStep : m_CellCount, 1);
  for (int i = 0; i < steps; ++i) {
    if (m_Tiles.size() >= static_cast<size_t>(m_CellCount) || m_Cells.empty()) {
      m_State = MainScreenState::Covered;
      continue;
    }
    auto* tile = new OClip;
    tile->CopyFrom(TileClip);
    tile->SetFrame(plat::random_below(tile->m_FrameCount), tile->m_AnimIndex);
    const size_t cell = static_cast<size_t>(plat::random_below(static_cast<int>(m_Cells.size())));
    tile->m_X = m_Cells[cell].x;
    tile->m_Y = m_Cells[cell].y;
    tile->m_Z = kTileDepth;
    erase_at(m_Cells, cell);
    m_Tiles.push_back(tile);
    tile->m_Stopped = 1;
    OEngine::AddClip(tile);
  }
}

void AMainWnd::UncoverStep() {
  const int steps = AnimationOn ? kTilesPerStep : static_cast<int>(m_Tiles.size()) + 1;
  for (int i = 0; i < steps; ++i) {
    if (m_Tiles.empty()) {
      m_State = MainScreenState::Playing;
      return;
    }
    const size_t index = static_cast<size_t>(plat::random_below(static_cast<int>(m_Tiles.size())));
    OEngine::RemoveClip(m_Tiles[index], true);
    erase_at(m_Tiles, index);
  }
}

// --- input --------------------------------------------------------------------------

// A press on a text is the text's alone; it acts on the release.
OClipControl* AMainWnd::OnLButtonDown(int x, int y) {
  if (hit(m_MakerText, x, y) || hit(m_MoreGamesText, x, y) || hit(m_MenuText, x, y)) return nullptr;
  return AGameHost::OnLButtonDown(x, y);
}

// After a game over, any click (on a frame button too) asks for the
// game-over dialog.
OClipControl* AMainWnd::OnLButtonUp(int x, int y) {
  if (m_State == MainScreenState::GameOverShown) {
    if (m_GameOverText != nullptr) m_GameOverText->FlyOut();
    m_State = MainScreenState::Playing;
    ShowGameOverWnd();
    return nullptr;
  }
  for (AClipString* link : {m_MakerText, m_MoreGamesText}) {
    if (!hit(link, x, y)) continue;
    link->Press();
    return nullptr;
  }
  if (hit(m_MenuText, x, y)) {
    if (m_Game != nullptr) m_Game->Pause();
    m_MenuText->Press();
    return nullptr;
  }
  OClipControl* clicked = AGameHost::OnLButtonUp(x, y);
  if (clicked != nullptr) SoundPlayer.Play(SoundId::Click, false);
  return clicked;
}

// The game hears of the click first (its edge buttons); it may delete the
// control it was told of, so which frame button it was is settled before.
void AMainWnd::OnButtonClick(OClipControl* control) {
  int home = -1;
  for (int i = 0; i < ButtonHome::Count; ++i) {
    if (control != nullptr && control == FrameButton(i)) home = i;
  }
  AGameHost::OnButtonClick(control);
  switch (home) {
    case ButtonHome::Exit:
      if (m_GlobalAutosave) {
        QuitRequested = 1;
      } else {
        ShowExitWnd();
      }
      break;
    case ButtonHome::Postcard: ShellOpen(PostcardLink); break;
    case ButtonHome::Minimise:
      if (m_Window != nullptr) m_Window->Restore(false);
      break;
    case ButtonHome::Help: ShowHelpWnd(); break;
    case ButtonHome::Options: ShowOptionsWnd(); break;
    case ButtonHome::NewGame:
      if (m_Game != nullptr && m_Game->m_Score != 0) {
        ShowRestartWnd();
      } else {
        NewGameRequested = 1;
      }
      break;
    case ButtonHome::WindowMode:
      if (m_Window == nullptr) break;
      if (m_Window->IsFullScreen()) {
        m_Window->LeaveFullScreen();
      } else {
        m_Window->EnterFullScreen();
      }
      // A refused switch stores what the window really is.
      m_WindowMode = m_Window->IsFullScreen() ? 1 : 0;
      break;
    default: break;
  }
}

// --- a screen above closes ----------------------------------------------------------

void AMainWnd::OnChildClosed(OEngine* child, int result) {
  const bool named = child != nullptr;
  if (named && child == RestartWnd && result == 0 && m_Game != nullptr) m_Game->EndDemo(true);
  if (named && child == PickGameWnd) TakePickedGame(child, result);
  if (named && child == MenuWnd && m_MenuText != nullptr) m_MenuText->Restore();
  if (m_State != MainScreenState::Idle) {
    m_State = MainScreenState::Uncovering;
    SortByZ();
  }
  if (named && child == GameOptionsWnd && result == 0) TakeSettings(child);
  AGameHost::OnChildClosed(child, result);
}

// A new game object only when a new game was asked for (or none exists);
// a demo asked for runs on whichever game is there then.
void AMainWnd::TakePickedGame(OEngine* child, int result) {
  const auto* choice = dynamic_cast<const main_screen::GameChoice*>(child);
  if (result == 0 && (NewGameRequested || m_Game == nullptr)) {
    NewGameRequested = 0;
    if (choice != nullptr) {
      const int mode = choice->SelectedMode();
      // A group with no box selected leaves the mode as it was.
      if (mode >= 0 && mode <= kLastMode) m_GameMode = mode;
      const int kind = choice->SelectedKind();
      if (kind >= 0 && kind <= kLastKind) StartGame(kind, m_GameMode);
    }
  }
  if (!m_DemoRequested) return;
  if (m_Game != nullptr) {
    if (NewGameRequested) m_Game->NewGame();
    if (!m_Game->m_Demo) m_Game->StartDemo(true);
  }
  m_DemoRequested = 0;
}

void AMainWnd::TakeSettings(OEngine* child) {
  const auto* chosen = dynamic_cast<const main_screen::SettingsChoice*>(child);
  if (chosen == nullptr) return;
  m_GlobalAutosave = chosen->AutosaveChecked() ? 1 : 0;
  AnimationOn = chosen->AnimationChecked() ? 1 : 0;
  m_BackgroundLight = std::clamp(chosen->BackgroundLevel(), 0, kLastBackgroundLight);
  ReloadBackground();
}

// Loaded afresh, so that the new level's delta applies to the original
// colours; a load that fails leaves the picture as the loader left it.
void AMainWnd::ReloadBackground() {
  if (m_Background == nullptr) return;
  m_Background->Load("clp/bg.clp");
  m_Background->m_X = 0;
  m_Background->m_Y = 0;
  m_Background->m_Z = kBackgroundDepth;
  BrightenBackground();
  m_Background->m_Redraw.m_Drawn = 0;
}
