#pragma once

// The screen that hosts the running game: the base of the main screen
// (which the program reaches through MainScreen). The game reaches it
// through the host given to its constructor (m_Screen), puts its sprites
// and controls on it, reads its autosave flag and game-mode
// setting, and at game over leaves its game-over text here and sets the
// state to GameOverShown.
//
// What this base does for a derived main screen:
// - It lists every clip and control added through the virtual AddClip and
//   AddControl (the game's board, cubes, counters and buttons), so that
//   RemoveGameClips can end what a game left behind. RemoveClip,
//   RemoveControl and RemoveAllClips keep the lists; PurgeDeadClips does
//   nothing. The screen's own pictures, buttons and texts must be added with
//   the base OEngine operations, so that they are not listed.
// - While a game exists and the state is Playing (IsPlaying) it hands the
//   game OnMouseMove, OnRButtonDown, OnRButtonUp, OnKeyDown (then the
//   screen's own), OnKeyUp, OnChar (then the screen's own), OnButtonClick
//   and the clip events; otherwise the screen's own handlers run (none for
//   the right button). A derived screen with input of its own overrides the
//   handler and calls this one for the game's part: OnLButtonDown after its
//   link-text tests, OnLButtonUp after the game-over click and the texts,
//   OnButtonClick before its frame buttons. OnChildClosed tells the game of
//   every screen that closes over the host, whatever the state (call it
//   last, after the screen's own steps); Close tells the game before the
//   screen closes.
// - DeleteGame deletes the game object and then sweeps what it left, in
//   that order: the board's destructor reads each cube it takes off, so a
//   sweep done first would hand it freed cubes. Save the game before (and,
//   at the end of the program, end a running demo or replay first and read
//   the game's kind).
//
// What it leaves to the derived screen: Tick (the new-game request, the
// game's tick while playing, the pause while the window is in the
// background, a fixed 30 ms while the game is paused), loading
// m_Background and m_PanelClip, making and replacing the game object
// (StartGame), pointing m_MenuWnd at the menu and installing
// m_OptionsFactory (without one the game has no options dialog and
// GameOptionsWnd stays null).

#include <cstdint>
#include <vector>

#include "engine/screen/engine.h"
#include "game/running/game_options.h"

class AClipString;
class AGameWnd;
class OClipControl;

struct MainScreenState {
  static constexpr uint8_t Idle = 0;     // constructed, not yet activated
  static constexpr uint8_t Playing = 3;  // the game gets the tick and the input
  static constexpr uint8_t Covering = 4;
  static constexpr uint8_t Uncovering = 5;
  static constexpr uint8_t Covered = 6;
  static constexpr uint8_t GameOverShown = 7;  // the next click opens the game-over dialog
};

class AGameHost : public OEngine {
 public:
  // Where the main screen puts its panel picture ("clp/clp1.clp"): the
  // game's test host puts it there too, so that the game's tests see the
  // screen the player sees.
  static constexpr double kPanelX = 648, kPanelY = 155, kPanelDepth = 500;

  AGameHost(OWindow* window, int x, int y, int width, int height);
  // A game still here is deleted (not saved) and swept; then the game-over
  // text goes, and the OEngine part deletes every clip left.
  ~AGameHost() override;

  void RemoveAllClips(bool del) override;
  void RemoveClip(OClip* clip, bool del) override;
  void RemoveControl(OClipControl* control, bool del) override;
  // Nothing: the host never sweeps dead clips on request.
  void PurgeDeadClips(bool del) override;
  void AddClip(OClip* clip) override;
  void AddControl(OClipControl* control) override;

  OClipControl* OnMouseMove(int x, int y) override;
  int OnRButtonDown(int x, int y) override;
  int OnRButtonUp(int x, int y) override;
  OClipControl* OnLButtonDown(int x, int y) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  int OnKeyDown(int key, int shift) override;
  int OnKeyUp(int key, int shift) override;
  void OnButtonClick(OClipControl* control) override;
  void OnChar(int ch, int shift) override;
  void OnChildClosed(OEngine* child, int result) override;
  void OnClipExpired(OClip* clip) override;
  void OnClipWaypoint(OClip* clip, const PointSpeed& reached) override;
  void OnClipPathDone(OClip* clip, const PointSpeed& last) override;
  void Close(int result) override;

  // A game object exists and the state is Playing.
  bool IsPlaying() const;
  // Ends and deletes every clip and control the game put here.
  void RemoveGameClips();
  // Deletes the game object, then sweeps what it left (RemoveGameClips).
  void DeleteGame();

  AGameWnd* m_Game = nullptr;    // owned
  int32_t m_GameMode = 0;        // PlayMode of the next game; the game copies it
  uint8_t m_GlobalAutosave = 1;  // ANDed into each save file's own flag
  uint8_t m_State = MainScreenState::Idle;
  OClip* m_Background = nullptr;  // on the draw list; the game shows it
  OClip* m_PanelClip = nullptr;   // on the draw list; the game hides it for demo and replay
  uint8_t m_DemoRequested = 0;    // the pick-game dialog asked for the demo
  // The menu dialog: when it closes over the host, a Shootout game shows
  // its misses text again. Set by the application; null without a menu.
  OEngine* m_MenuWnd = nullptr;
  AClipString* m_GameOverText = nullptr;  // owned; put here by the game at game over
  std::vector<OClip*> m_GameClips;
  std::vector<OClipControl*> m_GameControls;
  game_options::Factory m_OptionsFactory;
};
