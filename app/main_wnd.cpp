// The main screen's settings, its start and its end; its tick, transition
// and clicks are in main_wnd_play.cpp.

#include "app/main_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/dialog_buttons.h"
#include "app/dialog_table.h"
#include "app/game_globals.h"
#include "app/main_window.h"
#include "engine/clip/clip.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/config/keyed_file.h"
#include "engine/screen/clip_button.h"
#include "engine/window/error_box.h"
#include "engine/window/window.h"
#include "game/board/board_types.h"
#include "game/controller/vorlix_game.h"
#include "generated/vorlix_keys.h"
#include "plat/clock.h"
#include "plat/system.h"

namespace {

constexpr const char* kSettingsFile = "vorlix.cfg";
constexpr int kMissingFilesExitCode = 255;
constexpr int kButtonY = 4;
constexpr double kButtonDepth = -10;
constexpr int kTextDepth = -500;
constexpr int kLastVolume = 65535;
constexpr int kLastKind = 3;
constexpr int kLastMode = 3;
constexpr int kDefaultLight = 4;

constexpr int kBrightness[] = {-30, -18, -10, -5, 0, 10, 20, 30, 45, 60};
constexpr int kLastLight = AMainWnd::kLastBackgroundLight;
static_assert(std::size(kBrightness) == kLastLight + 1);

// One row flush against the right edge, in the order they are loaded: each
// sits left of the one before, the postcard button a little apart.
struct FrameButtonPlace {
  const char* path;
  OClipButton* AMainWnd::*member;
  int home;
  int gap;
};
constexpr FrameButtonPlace kFrameButtons[] = {
    {"clp/but7.clp", &AMainWnd::m_ExitButton, AMainWnd::ButtonHome::Exit, 0},
    {"clp/but10.clp", &AMainWnd::m_WindowModeButton, AMainWnd::ButtonHome::WindowMode, 0},
    {"clp/but8.clp", &AMainWnd::m_MinimiseButton, AMainWnd::ButtonHome::Minimise, 0},
    {"clp/but9.clp", &AMainWnd::m_HelpButton, AMainWnd::ButtonHome::Help, 0},
    {"clp/but12.clp", &AMainWnd::m_NewGameButton, AMainWnd::ButtonHome::NewGame, 0},
    {"clp/but11.clp", &AMainWnd::m_OptionsButton, AMainWnd::ButtonHome::Options, 0},
    {"clp/but13.clp", &AMainWnd::m_PostcardButton, AMainWnd::ButtonHome::Postcard, 3},
};

struct TextPlace {
  AClipString* AMainWnd::*member;
  const char* text;
  OClip** font;
  int x;
  int y;
};
const TextPlace kTexts[] = {
    {&AMainWnd::m_MenuText, "Menu", &ButtonFontClip, 630, 270},
    {&AMainWnd::m_MoreGamesText, "More games", &LabelFontClip, 590, 547},
    {&AMainWnd::m_MakerText, "Tolvern", &LabelFontClip, 590, 575},
};

// Loaded only while nothing is missing yet: after the first failure the
// clip is still made, but empty.
template <class Clip>
Clip* load_unless_missing(const char* path, bool& missing) {
  auto* clip = new Clip;
  if (!missing && !clip->Load(path)) missing = true;
  return clip;
}

OBitmap* first_frame(const OClip* clip) {
  if (clip == nullptr) return nullptr;
  if (clip->HasFrames()) return clip->m_Frames.front();
  if (clip->HasAnimations() && clip->m_Animations.front()->HasFrames())
    return clip->m_Animations.front()->m_Frames.front();
  return nullptr;
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// The test hook's hold of the first frame, in milliseconds: 0 unless the
// environment asks for one (at most ten seconds).
int first_frame_hold_ms() {
  const char* text = std::getenv("VORLIX_TEST_HOLD_FIRST_MAIN_FRAME_MS");
  if (text == nullptr) return 0;
  return std::clamp(std::atoi(text), 0, 10'000);
}

// A stored volume outside 0..65535 counts as missing: -1.
int stored_volume(OConfig& settings, const char* key) {
  const int volume = settings.GetInt(key, -1);
  return !settings.m_NotFound && in_range(volume, 0, kLastVolume) ? volume : -1;
}

// What is written for a volume at exit: the player's, or, when it has none
// to tell (no mixer line), the one the file held; nothing when neither.
void set_volume_key(OConfig& settings, const char* key, int current, int stored) {
  const int volume = current >= 0 ? current : stored;
  if (volume >= 0) settings.SetInt(key, volume);
}

}  // namespace

namespace main_screen {

int effects_volume() {
  if (SoundPlayer.m_Mode == SoundMode::DirectSound) return SoundPlayer.m_Volume;
  return SoundPlayer.m_WaveOut.GetVolume();
}

int music_volume() { return MusicPlayer.m_Synth.GetVolume(); }

int background_delta(int level) { return kBrightness[std::clamp(level, 0, kLastLight)]; }

}  // namespace main_screen

// --- construction -----------------------------------------------------------------

AMainWnd::AMainWnd(OWindow* window, int x, int y, int width, int height) : AGameHost(window, x, y, width, height) {
  m_OptionsFactory = OptionsDialogFactory;
  SoundPlayer.SetMode(window != nullptr ? window->NativeWindow() : nullptr,
                      DirectSoundOn ? SoundMode::DirectSound : SoundMode::PlaySound);
}

// --- initialisation ---------------------------------------------------------------

void AMainWnd::Init() {
  bool missing = false;
  LoadPictures(missing);
  ReadSettings();
  BrightenBackground();
  ApplyVolumes();
  LoadFrameButtons(missing);
  if (missing) {
    ReportError("Error: some files was not found! Please reinstall.");
    plat::exit_process(kMissingFilesExitCode);
  }
  MakeTexts();
  ScanMusicFolder();
}

// The screen's own pictures go on with the base operation, so that the
// game's bookkeeping does not take them for the game's.
void AMainWnd::LoadPictures(bool& missing) {
  m_Background = load_unless_missing<OClip>("clp/bg.clp", missing);
  m_Background->m_X = 0;
  m_Background->m_Y = 0;
  m_Background->m_Z = AMainWnd::kBackgroundDepth;
  OEngine::AddClip(m_Background);
  m_PanelClip = load_unless_missing<OClip>("clp/clp1.clp", missing);
  m_PanelClip->m_X = kPanelX;
  m_PanelClip->m_Y = kPanelY;
  m_PanelClip->m_Z = kPanelDepth;
  m_PanelClip->SetTransparency(0);
  OEngine::AddClip(m_PanelClip);
}

// No file, or one that fails its checks, leaves every key at its default; a
// text that breaks off keeps the keys read before the break. Values that
// would index past a table are brought into range.
void AMainWnd::ReadSettings() {
  m_Settings = OConfig();
  std::string text;
  if (ReadKeyedFile(kSettingsFile, text, vorlix_keys::kSettings)) m_Settings.Parse(text);
  MusicOn = m_Settings.GetInt("Music", 1);
  SoundPlayer.m_Enabled = m_Settings.GetInt("Sound", 1) != 0;
  DirectSoundOn = m_Settings.GetInt("DirectSound", 1) != 0 ? 1 : 0;
  m_WindowMode = m_Settings.GetInt("WindowMode", 0) != 0 ? 1 : 0;
  AnimationOn = m_Settings.GetInt("Animation", 1) != 0 ? 1 : 0;
  m_PlayerName = m_Settings.GetString("PlayerName", "Anonymous");
  m_GlobalAutosave = m_Settings.GetInt("GlobalAutosave", 1) != 0 ? 1 : 0;
  m_StoredSoundVolume = stored_volume(m_Settings, "SoundVolume");
  m_StoredMusicVolume = stored_volume(m_Settings, "MusicVolume");
  const int index = m_Settings.GetInt("GameIndex", -1);
  m_GameIndex = static_cast<int8_t>(in_range(index, -1, kLastKind) ? index : -1);
  m_BackgroundLight = std::clamp(m_Settings.GetInt("BackgroundLight", kDefaultLight), 0, kLastLight);
  const int kind = m_Settings.GetInt("GameKind", 0);
  m_GameKind = in_range(kind, -1, kLastKind) ? kind : 0;
  const int mode = m_Settings.GetInt("GameMode", PlayMode::Strategy);
  m_GameMode = in_range(mode, 0, kLastMode) ? mode : PlayMode::Strategy;
  m_SettingsRead = true;
}

// A volume the file does not hold leaves the player's own.
void AMainWnd::ApplyVolumes() {
  if (m_StoredSoundVolume >= 0) SoundPlayer.SetVolume(m_StoredSoundVolume);
  if (m_StoredMusicVolume >= 0) MusicPlayer.SetVolume(m_StoredMusicVolume);
}

// A picture without a frame keeps its colours.
void AMainWnd::BrightenBackground() {
  OBitmap* frame = first_frame(m_Background);
  if (frame == nullptr) return;
  frame->AdjustBrightness(main_screen::background_delta(m_BackgroundLight));
  m_Background->m_Redraw.m_Drawn = 0;
}

void AMainWnd::LoadFrameButtons(bool& missing) {
  double x = m_Width;
  for (const FrameButtonPlace& place : kFrameButtons) {
    auto* button = load_unless_missing<OClipButton>(place.path, missing);
    x -= button->m_Width + place.gap;
    button->m_X = x;
    button->m_Y = kButtonY;
    button->m_Z = kButtonDepth;
    button->m_SubPixel = 1;
    m_ButtonHomes[static_cast<size_t>(place.home)] = {static_cast<int32_t>(std::lround(x)), kButtonY};
    // The colour-key corners of a button take no clicks.
    button->m_PreciseHit = 1;
    this->*place.member = button;
    OEngine::AddControl(button);
  }
}

// The letters stand still until the screen first plays.
void AMainWnd::MakeTexts() {
  for (const TextPlace& place : kTexts) {
    auto* text = new AClipString(*place.font, this, place.x, place.y, place.text, kTextDepth, false, SparkleClip);
    text->m_Clickable = true;
    text->SetMoving(false);
    this->*place.member = text;
  }
}

// --- activation and games -----------------------------------------------------------

// The game comes first: the screen's first frame, drawn when it becomes
// current, is then the game's, whole. The pointer's place, offered to the
// controls as the screen becomes current, meets only the screen's own: the
// game's come into play with it, not before (a board button under a
// resting pointer lights up on its next move, as it always has).
void AMainWnd::Activate(OEngine** slot) {
  StartFirstGame();
  if (const int hold = first_frame_hold_ms(); hold > 0 && !m_FirstFrameHeld && m_State == MainScreenState::Idle) {
    m_FirstFrameHeld = true;
    m_FirstFrameHeldUntil = plat::time_ms() + static_cast<uint32_t>(hold);
    m_Present = 0;
  }
  OEngine::Activate(slot);
  m_State = MainScreenState::Playing;
  if (m_Window == nullptr) return;
  // A refused switch leaves the setting as it was read.
  if (m_WindowMode) {
    m_Window->EnterFullScreen();
  } else {
    m_Window->LeaveFullScreen();
  }
}

// The screen is idle only until it has become current: the pointer it is
// offered then is the activation's, which the game's controls do not meet.
OClipControl* AMainWnd::OnMouseMove(int x, int y) {
  if (m_State == MainScreenState::Idle) return MouseMoveExcept(x, y, m_GameControls);
  return AGameHost::OnMouseMove(x, y);
}

// Made while the screen is not yet shown (it has no back buffer, so
// nothing draws): a saved game that asks for a new one gets it here, not on
// the first tick, which would show the old game's score and edge buttons
// over an empty board for a frame.
void AMainWnd::StartFirstGame() {
  if (m_Game != nullptr) return;
  if (m_GameIndex < 0) m_GameIndex = 0;
  StartGame(m_GameIndex, m_GameMode);
  if (NewGameRequested) m_Game->NewGame();
}

// The old game is saved, deleted and only then swept: its board takes its
// cubes off the screen itself as it goes, and must not find them freed.
bool AMainWnd::StartGame(int kind, int mode) {
  if (m_Game != nullptr) {
    m_Game->SaveGame();
    DeleteGame();
  }
  m_Game = new SpaceVorlix::AVorlixGame(this);
  m_Game->m_Kind = kind;
  m_Game->m_Mode = mode;
  m_Game->CreateScreenItems();
  m_Game->m_Kind = kind;
  m_Game->LoadGame(false);
  if (m_Game->m_Mode != PlayMode::Arcade) m_Game->Resume();
  m_Game->m_Kind = kind;
  SortByZ();
  m_GameIndex = static_cast<int8_t>(kind);
  return true;
}

// --- the end ------------------------------------------------------------------------

AMainWnd::~AMainWnd() {
  MusicPlayer.Stop();
  if (m_SettingsRead) SetSettingKeys();
  SaveGameAtExit();
  DeleteGame();
  if (m_SettingsRead) WriteKeyedFile(kSettingsFile, m_Settings.ToText(), vorlix_keys::kSettings);
  for (AClipString** text : {&m_MakerText, &m_MoreGamesText, &m_MenuText, &m_GameOverText}) {
    delete *text;
    *text = nullptr;
  }
  // A picture or button the screen refused (it had no frame) is not on the
  // draw list; it is deleted here instead.
  std::vector<OClip*> unlisted;
  for (OClip* clip :
       std::initializer_list<OClip*>{m_Background, m_PanelClip, m_MinimiseButton, m_ExitButton, m_WindowModeButton,
                                     m_HelpButton, m_OptionsButton, m_NewGameButton, m_PostcardButton}) {
    if (clip != nullptr && clip->m_Screen != this) unlisted.push_back(clip);
  }
  m_Tiles.clear();
  m_GameClips.clear();
  m_GameControls.clear();
  OEngine::RemoveAllClips(true);
  for (OClip* clip : unlisted) delete clip;
}

// The document holds exactly the keys set here and, with a game, its kind.
void AMainWnd::SetSettingKeys() {
  m_Settings = OConfig();
  m_Settings.SetInt("Music", MusicOn);
  m_Settings.SetInt("Sound", SoundPlayer.m_Enabled ? 1 : 0);
  m_Settings.SetInt("DirectSound", DirectSoundOn);
  m_Settings.SetInt("WindowMode", m_WindowMode);
  m_Settings.SetString("PlayerName", m_PlayerName);
  m_Settings.SetInt("GlobalAutosave", m_GlobalAutosave);
  set_volume_key(m_Settings, "SoundVolume", main_screen::effects_volume(), m_StoredSoundVolume);
  set_volume_key(m_Settings, "MusicVolume", main_screen::music_volume(), m_StoredMusicVolume);
  m_Settings.SetInt("Animation", AnimationOn);
  m_Settings.SetInt("GameIndex", m_GameIndex);
  m_Settings.SetInt("BackgroundLight", m_BackgroundLight);
  m_Settings.SetInt("GameMode", m_GameMode);
}

// A running demo or replay ends first, so that the player's own game is
// what is saved.
void AMainWnd::SaveGameAtExit() {
  if (m_Game == nullptr) return;
  if (m_Game->m_Demo) m_Game->EndDemo(true);
  if (m_Game->m_Replaying) m_Game->EndReplay(true);
  m_Game->SaveGame();
  if (m_SettingsRead) m_Settings.SetInt("GameKind", m_Game->m_Kind);
}
