/*
 * Runs the parts of a game that do not depend on its rules: the side labels, the pause, demo and
 * replay states with their overlay texts, and the change from one state to another. Input arrives
 * from the host, ends or starts one of these states, and goes on to the engine where a control may
 * be hit. The three states share the m_ClickText and m_PlayText slots, so one has to be ended
 * before the next builds its texts. New games are mostly asked for through NewGameRequested and
 * begin at the next Tick.
 */
#include "game/running/game_wnd.h"

#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/board_types.h"
#include "game/flags/game_flags.h"
#include "game/host/game_host.h"
#include "game/running/game_names.h"
#include "game/running/game_options.h"
#include "game/running/game_state.h"
#include "plat/window.h"

namespace {

constexpr int kLabelBuildDepth = -500;
// Labels and demo texts are built at another depth or at this one, and their move into place ends
// here.
constexpr int kShownDepth = -100;
constexpr int kModeFirstY = 65;    // built here by CreateScreenItems ...
constexpr int kModeCentredY = 75;  // ... and shown 25 below the kind
constexpr int kModeRebuiltY = 85;  // 35 below the kind after a new or loaded game
constexpr int kOverlayDepth = -10000;
constexpr int kPausedDepth = -100000;
constexpr int kGameOverDepth = -500;
constexpr int kResumeRightOf = 600;  // clicks right of the board do not resume

// Takes the slot by reference and nulls it, so a later delete, tick or fly-out of the same slot
// finds null and does nothing.
void delete_text(AClipString*& text) {
  delete text;
  text = nullptr;
}

void tick_if_shown(AClipString* text, int elapsed) {
  if (text && !text->IsGone()) text->Tick(elapsed);
}

}  // namespace

AGameWnd::AGameWnd(AGameHost* screen) : m_Screen(screen) {}

AGameWnd::~AGameWnd() {
  // The game-over text is not among these: the host owns it, and it can outlast the game that made
  // it.
  for (AClipString** text : {&m_ReplayText, &m_PausedText, &m_ClickText, &m_PlayText, &m_DemoText, &m_LevelLabel,
                             &m_KindLabel, &m_ScoreLabel, &m_ModeLabel})
    delete_text(*text);
}

// --- texts ------------------------------------------------------------------

int AGameWnd::CentredX(int width) { return kColumnLeft + (kColumnWidth - width) / 2; }

void AGameWnd::CentreInColumn(AClipString* text, bool animated) {
  // The width is known only once the text exists, so a text is built first and centred after. One
  // 40 narrower than the column starts 20 right of its left edge; y is kept.
  if (text) text->MoveTo(CentredX(text->m_Width), text->m_Y, kShownDepth, animated);
}

void AGameWnd::FlyOutText(AClipString* text) {
  if (text) text->FlyOut();
}

AClipString* AGameWnd::MakeLabel(const char* text, Anchor at, int z) {
  auto* label = new AClipString(CaptionFontClip, m_Screen, at.x, at.y, text, z, false, SparkleClip);
  return label;
}

// The kind at its anchor, the mode below it (built at built_mode_y, shown
// at shown_mode_y) and the level at its anchor, each then centred in the
// side column.
void AGameWnd::BuildNameLabels(int built_mode_y, int shown_mode_y, int z) {
  // The slots are overwritten below, so the old labels must go first or they would leak.
  delete_text(m_KindLabel);
  delete_text(m_ModeLabel);
  delete_text(m_LevelLabel);
  m_KindLabel = MakeLabel(GameNameTables::Kind(m_Kind), m_KindPos, z);
  m_ModeLabel = MakeLabel(GameNameTables::Mode(m_Mode), {m_KindPos.x, built_mode_y}, z);
  m_LevelLabel = MakeLabel(GameNameTables::Level(m_Level), m_LevelPos, z);
  CentreInColumn(m_KindLabel, false);
  // CentreInColumn would keep the y the label was built at. The first build has to go from 65 to
  // 75, so the mode is moved by hand; a rebuild passes 85 twice and shifts only sideways.
  m_ModeLabel->MoveTo(CentredX(m_ModeLabel->m_Width), shown_mode_y, kShownDepth, false);
  CentreInColumn(m_LevelLabel, false);
}

void AGameWnd::RebuildNameLabels() { BuildNameLabels(kModeRebuiltY, kModeRebuiltY, kShownDepth); }

AClipString* AGameWnd::MakeOverlay(OClip* font, const char* text, int x, int y, int z) {
  auto* overlay = new AClipString(font, m_Screen, x, y, text, z, true, SparkleClip);
  overlay->m_HoverWobble = false;
  overlay->m_IdleWobble = true;
  return overlay;
}

void AGameWnd::BuildPauseSet() {
  // m_ClickText and m_PlayText may still hold another set's texts, or those of an earlier pause in
  // Arcade, so each build clears the slots it fills.
  delete_text(m_PausedText);
  delete_text(m_ClickText);
  delete_text(m_PlayText);
  m_PausedText = MakeOverlay(ButtonFontClip, "Paused", 180, 160, kPausedDepth);
  m_ClickText = MakeOverlay(ButtonFontClip, "Click to", 160, 260, kOverlayDepth);
  m_PlayText = MakeOverlay(ButtonFontClip, m_PauseWord.c_str(), 200, 360, kOverlayDepth);
}

void AGameWnd::BuildDemoSet() {
  delete_text(m_DemoText);
  delete_text(m_ClickText);
  delete_text(m_PlayText);
  // These x positions are only starting points: StartDemo slides the three texts to the centre of
  // the column.
  m_DemoText = MakeOverlay(LabelFontClip, "Demo mode", m_OverlayPos.x, 160, kOverlayDepth);
  m_ClickText = MakeOverlay(LabelFontClip, "Click to", m_OverlayPos.x, 185, kOverlayDepth);
  m_PlayText = MakeOverlay(LabelFontClip, "play", 650, 210, kOverlayDepth);
}

void AGameWnd::BuildReplaySet() {
  delete_text(m_ReplayText);
  delete_text(m_ClickText);
  delete_text(m_PlayText);
  // StartReplay does not centre these texts, so they stay where they are built until they fly out.
  m_ReplayText = MakeOverlay(LabelFontClip, "Replaying", m_OverlayPos.x, m_OverlayPos.y, kOverlayDepth);
  m_ClickText = MakeOverlay(LabelFontClip, "Click to", m_OverlayPos.x, 185, kOverlayDepth);
  m_PlayText = MakeOverlay(LabelFontClip, "play", 650, 220, kOverlayDepth);
}

void AGameWnd::DeletePauseSet() {
  delete_text(m_PausedText);
  delete_text(m_ClickText);
  delete_text(m_PlayText);
}

void AGameWnd::ShowPanel(bool visible) {
  if (m_Screen) OEngine::ShowClip(m_Screen->m_PanelClip, visible);
}

// A running demo or replay ends without a look back, as a new game wants:
// its texts leave, the panel comes back and nothing is restored.
void AGameWnd::DropOverlay() {
  // Read before the flags are cleared, because it picks which heading leaves. With neither state
  // running the replay slot is used, and a null there is harmless.
  const bool demo = m_Demo != 0;
  m_Demo = 0;
  m_Replaying = 0;
  FlyOutText(demo ? m_DemoText : m_ReplayText);
  FlyOutText(m_ClickText);
  FlyOutText(m_PlayText);
  ShowPanel(true);
}

// --- the virtual operations -------------------------------------------------------

void AGameWnd::Tick(int elapsed) {
  // NewGame clears the request. An override that left it set would start a new game at every tick
  // and never reach the texts below.
  if (NewGameRequested) {
    NewGame();
    return;
  }
  // Texts that are flying out keep their slots and are ticked here until they are gone.
  for (AClipString* text : {m_ReplayText, m_DemoText, m_PausedText, m_ClickText, m_PlayText})
    tick_if_shown(text, elapsed);
}

// The engine's version is named on purpose: a plain virtual call would reach the host, which hands
// the move back to the game, without end.
OClipControl* AGameWnd::OnMouseMove(int x, int y) { return m_Screen->OEngine::OnMouseMove(x, y); }

int AGameWnd::OnRButtonDown(int /*x*/, int /*y*/) { return 0; }

int AGameWnd::OnRButtonUp(int /*x*/, int /*y*/) {
  // During a demo or replay this also ends it, since Pause does that first.
  if (!m_Paused) Pause();
  return 0;
}

// A click on a control (a frame button) leaves the demo running; a click
// right of the board does not resume.
OClipControl* AGameWnd::OnLButtonDown(int x, int y) {
  // The engine is asked first because the demo test needs to know whether a control was hit. A
  // replay ends on a click anywhere, control or not. While paused only x counts: 599 resumes, 600
  // does not.
  OClipControl* hit = m_Screen->OEngine::OnLButtonDown(x, y);
  if (m_Demo && !hit) {
    // Restores only if a game was under way before the demo; otherwise there is nothing to go back
    // to and EndDemo asks for a new game.
    EndDemo(m_GameStarted != 0);
  } else if (m_Replaying) {
    EndReplay(true);
  } else if (m_Paused && x < kResumeRightOf) {
    Resume();
  }
  return hit;
}

OClipControl* AGameWnd::OnLButtonUp(int x, int y) { return m_Screen->OEngine::OnLButtonUp(x, y); }

// A second Pause while paused does nothing; any other key resumes.
int AGameWnd::OnKeyDown(int key, int /*shift*/) {
  // One key press does one thing: the Pause key pressed during a demo or replay ends it and does
  // not pause as well.
  if (m_Demo) {
    EndDemo(m_GameStarted != 0);
  } else if (m_Replaying) {
    EndReplay(true);
  } else if (m_Paused && key != plat::vk::Pause) {
    Resume();
  } else if (key == plat::vk::Pause && !m_Paused) {
    Pause();
  }
  return 0;
}

int AGameWnd::OnKeyUp(int /*key*/, int /*shift*/) { return 0; }

void AGameWnd::OnButtonClick(OClipControl* /*control*/) {}

void AGameWnd::OnChar(int /*ch*/, int /*shift*/) {}

void AGameWnd::OnChildClosed(OEngine* child, int result) {
  // Result 0 is the dialog's OK. While there is no options dialog GameOptionsWnd is null and
  // matches no real child.
  if (child != GameOptionsWnd || result != 0) return;
  if (const game_options::Reader* options = game_options::reader_of(child))
    m_ExplodeEffect = options->ExplosionChecked() ? 1 : 0;
  // Called even when the dialog offers no Reader; the explosion setting then keeps its value.
  ApplyOptions();
}

void AGameWnd::OnClipExpired(OClip* /*clip*/) {}

void AGameWnd::OnClipWaypoint(OClip* /*clip*/, const PointSpeed& /*reached*/) {}

void AGameWnd::OnClipPathDone(OClip* /*clip*/, const PointSpeed& /*last*/) {}

void AGameWnd::OnGamePicked() {}

void AGameWnd::OnScreenClose(int /*result*/) {}

void AGameWnd::NewGame() {
  NewGameRequested = 0;
  m_Score = 0;
  m_GameStarted = 1;
  // Resume looks at m_Mode, so it runs before the new mode is taken and still treats the texts by
  // the mode of the game being left.
  if (m_Paused) Resume();
  m_Mode = m_Screen->m_GameMode;
  RebuildNameLabels();
}

// The base stores no game state, only the mark that a snapshot was taken.
void AGameWnd::TakeSnapshot() { m_SnapshotAvailable = 1; }

void AGameWnd::RestoreSnapshot() {}

void AGameWnd::StartDemo(bool take_snapshot) {
  // Resume and EndReplay send off whatever is in the shared text slots, so both must come before
  // BuildDemoSet or they would chase away the demo's own texts.
  if (m_Paused) Resume();
  if (m_Demo) return;
  if (m_Replaying) {
    EndReplay(false);
    // The snapshot taken when the replay started still holds the game.
    take_snapshot = false;
  }
  BuildDemoSet();
  ShowPanel(false);
  m_Screen->SortByZ();
  // Taken while m_Demo is still 0, before the demo can change the game.
  if (take_snapshot) TakeSnapshot();
  m_Demo = 1;
  for (AClipString* text : {m_DemoText, m_ClickText, m_PlayText})
    text->MoveTo(CentredX(text->m_Width), text->m_Y, kShownDepth, true);
  m_Screen->m_DemoRequested = 0;
}

void AGameWnd::EndDemo(bool restore) {
  m_Demo = 0;
  if (restore) RestoreSnapshot();
  FlyOutText(m_DemoText);
  FlyOutText(m_ClickText);
  FlyOutText(m_PlayText);
  ShowPanel(true);
  m_Screen->RedrawAll();
  // A demo shown before any game ends like this: m_GameStarted is 0, the request is raised, and
  // the next Tick calls NewGame, which sets m_GameStarted to 1.
  if (!m_GameStarted) NewGameRequested = 1;
}

void AGameWnd::OnGameOver() {
  // A text left from an earlier game over is replaced; deleting null is harmless.
  delete m_Screen->m_GameOverText;
  m_Screen->m_GameOverText = new AClipString(
      ButtonFontClip, m_Screen, 125, 170, "Game over!\n  \n Click to\n \n continue", kGameOverDepth, true, SparkleClip);
  m_Screen->m_GameOverText->m_HoverWobble = false;
  m_Screen->m_GameOverText->m_IdleWobble = true;
  // From here IsPlaying is false, so the host stops passing input and clip events to this game.
  m_Screen->m_State = MainScreenState::GameOverShown;
}

void AGameWnd::ApplyOptions() {}

void AGameWnd::Pause() {
  // Both endings fly out the shared texts, so they come before BuildPauseSet. They also put the
  // player's own game back, and that is what gets paused.
  if (m_Demo) EndDemo(true);
  if (m_Replaying) EndReplay(true);
  if (m_Paused) return;
  m_Paused = 1;
  BuildPauseSet();
  MusicPlayer.Stop();
  m_Screen->SortByZ();
}

// In Arcade the texts stay in their slots, flying off, until the next
// Pause replaces them.
void AGameWnd::Resume() {
  // Does not test m_Paused itself; callers do. Called during a demo it would send off the demo's
  // shared texts.
  m_Paused = 0;
  FlyOutText(m_PausedText);
  FlyOutText(m_ClickText);
  FlyOutText(m_PlayText);
  if (MusicOn) MusicPlayer.Play(MusicTrackId::Random);
  if (m_Mode != PlayMode::Arcade) DeletePauseSet();
}

void AGameWnd::CreateBoard() {}

void AGameWnd::StartReplay(bool take_snapshot) {
  if (m_Demo) {
    EndDemo(false);
    // A new snapshot here would record the demo's board over the player's game, which the one
    // taken at the demo's start still holds.
    take_snapshot = false;
  }
  if (m_Paused) Resume();
  if (m_Replaying) return;
  BuildReplaySet();
  ShowPanel(false);
  if (take_snapshot) TakeSnapshot();
  m_Replaying = 1;
}

void AGameWnd::EndReplay(bool restore) {
  // Unlike EndDemo, this never asks for a new game.
  m_Replaying = 0;
  if (restore) RestoreSnapshot();
  FlyOutText(m_ReplayText);
  FlyOutText(m_ClickText);
  FlyOutText(m_PlayText);
  ShowPanel(true);
  m_Screen->RedrawAll();
}

// The base knows no end of a game; a derived game has to report Over or Cleared.
int AGameWnd::GetGameState() { return GameState::Playing; }

int AGameWnd::GetMoveCount() { return 0; }

bool AGameWnd::CreateScreenItems() {
  // Appends, so with m_SkinCount at 5 a second call would leave 10 entries. ReadOptionsFile
  // overwrites existing entries in place, so running this before loading keeps one entry per skin.
  m_Skins.insert(m_Skins.end(), m_SkinCount, 0);
  BuildNameLabels(kModeFirstY, kModeCentredY, kLabelBuildDepth);
  delete_text(m_ScoreLabel);
  m_ScoreLabel = MakeLabel("Score", m_ScorePos, kLabelBuildDepth);
  m_ScoreLabel->m_HoverWobble = false;
  CentreInColumn(m_ScoreLabel, false);
  CreateBoard();
  return true;
}
