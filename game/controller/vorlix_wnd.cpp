/*
 * Adds the score text, the undo text, the sounds and the options dialog to the generic running
 * game by extending AGameWnd's handlers. The constructor makes the dialog, but the texts come
 * later from CreateScreenItems, so the methods that use them afterwards test for null. An OK in
 * the dialog goes through OnChildClosed to TakeOptions, which leaves its results in members and in
 * NewGameRequested for the game to act on. The score text follows m_Score through Tick, measured
 * against a last shown value that outlives the game object.
 */
#include "game/controller/vorlix_wnd.h"

#include <algorithm>

#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/window/error_box.h"
#include "game/board/board_types.h"
#include "game/flags/game_flags.h"
#include "game/host/game_host.h"
#include "game/running/game_options.h"
#include "plat/system.h"

namespace SpaceVorlix {

namespace {

constexpr int kInternalErrorExitCode = 255;
constexpr int kTextDepth = -100;
constexpr int kUndoX = 620;
constexpr int kUndoY = 185;
// The score sits below the "Score" label.
constexpr int kScoreBelowLabelX = -45;
constexpr int kScoreBelowLabelY = 30;

struct GameSound {
  int id;
  const char* path;
};
constexpr GameSound kSounds[] = {{SoundId::Launch, "wav/g0.wav"},
                                 {SoundId::NewCubes, "wav/g1.wav"},
                                 {SoundId::Explosion, "wav/g2.wav"},
                                 {SoundId::ColourCleared, "wav/g3.wav"}};

// The one game layer alive, whose explosion switch the board asks.
const AVorlixWnd* live_game = nullptr;

// ExplodeEffectQuery is a bare function pointer and carries no object, so the answer goes through
// live_game; with no live game it is false.
bool live_explode_effect() { return live_game && live_game->m_ExplodeEffect; }

}  // namespace

AVorlixWnd::AVorlixWnd(AGameHost* screen) : AGameWnd(screen) {
  m_GameName = "Vorlix";
  m_SkinCount = kSkinCount;
  if (m_Screen->m_OptionsFactory) {
    GameOptionsWnd =
        m_Screen->m_OptionsFactory(m_Screen->m_Window, kOptionsX, kOptionsY, kOptionsWidth, kOptionsHeight, this);
    if (GameOptionsWnd) GameOptionsWnd->m_DrawMode = EngineDrawMode::Dirty;
  }
  // So that the first ApplyOptions loads the sprites.
  m_SkinsChanged = 1;
  OEngine::ShowClip(m_Screen->m_Background, true);
  live_game = this;
  ExplodeEffectQuery = live_explode_effect;
}

AVorlixWnd::~AVorlixWnd() {
  // A layer made before this one is destroyed has already taken over both pointers, and clearing
  // them here would switch its effect off.
  if (live_game == this) {
    live_game = nullptr;
    ExplodeEffectQuery = nullptr;
  }
  delete m_ScoreText;
  m_ScoreText = nullptr;
  delete GameOptionsWnd;
  GameOptionsWnd = nullptr;
  delete m_UndoText;
  m_UndoText = nullptr;
  for (const GameSound& sound : kSounds) SoundPlayer.Unload(sound.id);
  OEngine::ShowClip(m_Screen->m_PanelClip, true);
}

bool AVorlixWnd::CreateScreenItems() {
  for (const GameSound& sound : kSounds) SoundPlayer.Load(sound.id, sound.path);
  AGameWnd::CreateScreenItems();
  m_ScoreText = new AClipString(LabelFontClip, m_Screen, m_ScorePos.x + kScoreBelowLabelX,
                                m_ScorePos.y + kScoreBelowLabelY, "0", kTextDepth, false, SparkleClip);
  m_UndoText = new AClipString(ButtonFontClip, m_Screen, kUndoX, kUndoY, "UNDO", kTextDepth, false, SparkleClip);
  m_UndoText->m_Clickable = true;
  if (m_Mode == PlayMode::Arcade) m_UndoText->SetVisible(false);
  return true;
}

void AVorlixWnd::ShowScore(int score) {
  if (!m_ScoreText) return;
  m_ScoreText->SetNumber(score);
  // The width changes with the number of digits, so the text is centred again after each new
  // number.
  m_ScoreText->MoveTo(CentredX(m_ScoreText->m_Width), m_ScoreText->m_Y, kTextDepth, false);
}

void AVorlixWnd::Tick(int elapsed) {
  AGameWnd::Tick(elapsed);
  if (m_Score != LastShownScore) {
    LastShownScore = m_Score;
    ShowScore(m_Score);
  }
  if (m_UndoText) m_UndoText->Tick(elapsed);
}

OClipControl* AVorlixWnd::OnLButtonUp(int x, int y) {
  // The snapshot serves one undo: clearing the flag makes further clicks on the text do nothing
  // here until it is set again. The click still reaches AGameWnd either way.
  if (m_UndoText && m_UndoText->HitTest(x, y) && m_SnapshotAvailable) {
    RestoreSnapshot();
    m_SnapshotAvailable = 0;
    m_UndoText->Press();
    OEngine::ShowClip(m_Screen->m_PanelClip, true);
  }
  return AGameWnd::OnLButtonUp(x, y);
}

void AVorlixWnd::StartDemo(bool take_snapshot) {
  AGameWnd::StartDemo(take_snapshot);
  if (m_UndoText) m_UndoText->FlyOut();
}

void AVorlixWnd::EndDemo(bool restore) { AGameWnd::EndDemo(restore); }

void AVorlixWnd::StartReplay(bool take_snapshot) {
  AGameWnd::StartReplay(take_snapshot);
  if (m_UndoText) m_UndoText->FlyOut();
}

void AVorlixWnd::EndReplay(bool restore) { AGameWnd::EndReplay(restore); }

void AVorlixWnd::LoadGame(bool options_only) {
  AGameWnd::LoadGame(options_only);
  // Shown directly, because Tick writes the text only when the score differs from LastShownScore,
  // and a loaded score may equal it.
  ShowScore(m_Score);
}

// Nothing at all happens for another screen or a Cancel. A close with OK
// of a dialog that does not exist is a fault of the program.
void AVorlixWnd::OnChildClosed(OEngine* child, int result) {
  if (child != GameOptionsWnd || result != 0) return;
  // A null child gets this far only when GameOptionsWnd is null too, since the test above compares
  // the two.
  if (!child) {
    ReportError("Internal error!!!");
    plat::exit_process(kInternalErrorExitCode);
  }
  // The members take the dialog's values first, so the base handler already runs with the new
  // speed, level and skins.
  TakeOptions(child);
  AGameWnd::OnChildClosed(child, result);
}

void AVorlixWnd::TakeOptions(OEngine* dialog) {
  const game_options::Reader* options = game_options::reader_of(dialog);
  if (!options) return;
  m_Speed = options->SpeedLevel();
  const int level = options->ChosenLevel();
  // The dialog has asked the player first.
  if (level != m_Level) NewGameRequested = 1;
  m_Level = level;
  // Starts from no change, so an OK that leaves the skins as they were lets ApplyOptions return
  // before its sprite rebuild.
  m_SkinsChanged = 0;
  // Bounds both lists: with four previews and six entries, the last two entries keep their skins.
  const size_t previews = std::min(options->SkinPreviewCount(), m_Skins.size());
  for (size_t i = 0; i < previews; ++i) {
    const int frame = options->SkinPreviewFrame(i);
    if (frame == m_Skins[i]) continue;
    m_SkinsChanged = 1;
    m_Skins[i] = frame;
  }
}

}  // namespace SpaceVorlix
