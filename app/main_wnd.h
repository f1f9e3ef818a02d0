#pragma once

// The main screen: the screen at the bottom of the stack, as large as the
// window, made once when the window is created and current from the
// intro's end until the window goes. It holds the program's settings and
// their file "vorlix.cfg" (read once by Init, written once by the
// destructor), shows the background, the panel, seven frame buttons and
// three clickable texts, owns the running game and hosts it (the game's
// bookkeeping and input forwarding are AGameHost's), and covers itself
// with tiles before any other screen opens over it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "game/host/game_host.h"

class AClipString;
class OClip;
class OClipButton;
class OWindow;

namespace main_screen {

// What the main screen takes from the pick-game dialog when it closes: the
// kind and mode selected in its two groups (-1 for none).
class GameChoice {
 public:
  virtual ~GameChoice() = default;
  virtual int SelectedKind() const = 0;
  virtual int SelectedMode() const = 0;
};

// What the main screen takes from the options dialog when it closes with
// OK: the Autosave and Animation boxes and the Background slider's level.
class SettingsChoice {
 public:
  virtual ~SettingsChoice() = default;
  virtual bool AutosaveChecked() const = 0;
  virtual bool AnimationChecked() const = 0;
  virtual int BackgroundLevel() const = 0;
};

// The effects player's current volume: the one it holds in DirectSound
// mode, the wave-output line's otherwise (-1 without a line). The music's
// is the synthesizer line's (-1 without one).
int effects_volume();
int music_volume();

// The brightness delta of a "BackgroundLight" level, 0 to 9; the nearest
// end of the table for any other level.
int background_delta(int level);

}  // namespace main_screen

class AMainWnd : public AGameHost {
 public:
  struct XY {
    int32_t x = 0;
    int32_t y = 0;
  };

  // Index of each frame button in m_ButtonHomes.
  struct ButtonHome {
    static constexpr int Exit = 0, Minimise = 1, WindowMode = 2, Help = 3, Options = 4, NewGame = 5, Postcard = 6;
    static constexpr int Count = 7;
  };

  static constexpr double kBackgroundDepth = 800;
  static constexpr int kLastBackgroundLight = 9;
  static constexpr int kTileDepth = -5'000'000;
  // Tiles added or taken away per tick while animation is on.
  static constexpr int kTilesPerStep = 10;
  // Waypoints a hovered frame button may have queued; one more comes every
  // tick while the pointer rests on it.
  static constexpr size_t kMaxHoverWaypoints = 64;
  static constexpr double kHoverSpeed = 0.4;

  // Chooses the effects mode from DirectSoundOn.
  AMainWnd(OWindow* window, int x, int y, int width, int height);
  // Stops the music, ends a demo or replay and saves the game, deletes the
  // game object and then sweeps what it left, and writes the settings file
  // (only when Init read it).
  ~AMainWnd() override;

  // Once the global clips exist, before the dialogs are made: the pictures,
  // the settings, the frame buttons, the texts and the music folder. A
  // missing picture or button ends the program (exit code 255).
  void Init();
  // When the intro closes: the first game (unless already made), current,
  // playing, and full screen when the setting says so.
  void Activate(OEngine** slot) override;
  // The game of the stored kind and mode, with a new game already dealt
  // when its save asks for one; nothing once a game exists. Drawn only
  // when the screen becomes current.
  void StartFirstGame();
  // Replaces the game object by a new one of the kind and mode; the old one
  // is saved first.
  bool StartGame(int kind, int mode);

  void Tick(int elapsed) override;
  // Before the screen plays (while it becomes current) the pointer meets
  // only the screen's own controls.
  OClipControl* OnMouseMove(int x, int y) override;
  OClipControl* OnLButtonDown(int x, int y) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  void OnButtonClick(OClipControl* control) override;
  void OnChildClosed(OEngine* child, int result) override;

  // Another screen is to open over this one: start covering.
  void BeginCover();
  virtual void OnBeginCover() {}
  void CoverStep();
  void UncoverStep();

  int32_t m_GameKind = 0;
  OClipButton* m_MinimiseButton = nullptr;
  OClipButton* m_ExitButton = nullptr;
  OClipButton* m_WindowModeButton = nullptr;
  OClipButton* m_HelpButton = nullptr;
  OClipButton* m_OptionsButton = nullptr;
  OClipButton* m_NewGameButton = nullptr;
  OClipButton* m_PostcardButton = nullptr;
  std::string m_PlayerName = "Anonymous";
  AClipString* m_MenuText = nullptr;
  AClipString* m_MakerText = nullptr;
  AClipString* m_MoreGamesText = nullptr;
  uint8_t m_WindowMode = 0;  // 1: full screen
  int32_t m_BackgroundLight = 4;
  std::vector<XY> m_Cells;  // free cells of the transition grid
  int32_t m_CellCount = 0;
  std::vector<OClip*> m_Tiles;  // on the screen, in the order placed
  int8_t m_GameIndex = -1;      // kind to start at activation; negative: none
  OConfig m_Settings;
  std::array<XY, ButtonHome::Count> m_ButtonHomes{};

  // Init has read the settings: only then does the destructor write them.
  bool m_SettingsRead = false;
  // The volumes the file held (-1: none, or one out of range), written back
  // when the player has no volume of its own to tell at exit.
  int m_StoredSoundVolume = -1;
  int m_StoredMusicVolume = -1;

  // A test hook (VORLIX_TEST_HOLD_FIRST_MAIN_FRAME_MS, read by Activate):
  // the screen's first frame reaches the window only at this time of the
  // clock, while the loop runs on, as on a machine too slow to draw it at
  // once. Nothing else sets it.
  bool m_FirstFrameHeld = false;
  uint32_t m_FirstFrameHeldUntil = 0;

 private:
  void LoadPictures(bool& missing);
  void ReadSettings();
  void ApplyVolumes();
  void LoadFrameButtons(bool& missing);
  void MakeTexts();
  void SetSettingKeys();
  void SaveGameAtExit();
  void BrightenBackground();
  void ReloadBackground();
  void HoverFrameButtons();
  void TickTexts(int elapsed);
  void OpenPressedLinks();
  void TakePickedGame(OEngine* child, int result);
  void TakeSettings(OEngine* child);
  OClipButton* FrameButton(int home) const;
};
