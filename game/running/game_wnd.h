#pragma once

// The generic layer of the running game: one object per picked kind and
// mode, owned by its host screen (the main screen), which forwards its tick
// and input to it while playing and drives it through the virtual
// operations below. It is not a screen and draws nothing itself: every text
// and sprite it makes goes onto the host.
//
// It holds what every game of a kind needs apart from the board: kind,
// mode, level, speed and score, the options, the Top-10 tables, the
// document that the game's save file holds, the overlay texts of pause,
// demo, replay and game over, and the flags of those states (which exclude
// each other). SpaceVorlix::AVorlixWnd and SpaceVorlix::AVorlixGame derive
// from it.
//
// The host calls, in this order: the constructor (of the most derived
// class), CreateScreenItems once, m_Kind set, LoadGame(false), Resume
// unless the mode is Arcade; then ticks and events; SaveGame before it
// deletes the object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/config/config.h"
#include "game/tables/scores_table.h"

class AClipString;
class AGameHost;
class OClipControl;
class OEngine;

class AGameWnd {
 public:
  struct Anchor {
    int x = 0;
    int y = 0;
  };

  // The side labels' column on the host: centred between these x.
  static constexpr int kColumnLeft = 610;
  static constexpr int kColumnWidth = 200;

  explicit AGameWnd(AGameHost* screen);
  virtual ~AGameWnd();
  AGameWnd(const AGameWnd&) = delete;
  AGameWnd& operator=(const AGameWnd&) = delete;

  // The virtual operations, in slot order. Points are window coordinates.
  virtual void Tick(int elapsed);
  virtual OClipControl* OnMouseMove(int x, int y);
  virtual int OnRButtonDown(int x, int y);
  virtual int OnRButtonUp(int x, int y);
  virtual OClipControl* OnLButtonDown(int x, int y);
  virtual OClipControl* OnLButtonUp(int x, int y);
  virtual int OnKeyDown(int key, int shift);
  virtual int OnKeyUp(int key, int shift);
  // A control of the host was clicked.
  virtual void OnButtonClick(OClipControl* control);
  virtual void OnChar(int ch, int shift);
  // Every screen that closes over the host, whatever the host's state.
  virtual void OnChildClosed(OEngine* child, int result);
  virtual void OnClipExpired(OClip* clip);
  virtual void OnClipWaypoint(OClip* clip, const PointSpeed& reached);
  virtual void OnClipPathDone(OClip* clip, const PointSpeed& last);
  // The first pick-game dialog closed with OK.
  virtual void OnGamePicked();
  virtual void OnScreenClose(int result);
  virtual void NewGame();
  virtual void SaveGame();
  virtual void LoadGame(bool options_only);
  virtual void TakeSnapshot();
  virtual void RestoreSnapshot();
  virtual void StartDemo(bool take_snapshot);
  virtual void EndDemo(bool restore);
  virtual void OnGameOver();
  virtual void ApplyOptions();
  virtual void Pause();
  virtual void Resume();
  virtual void CreateBoard();
  virtual void StartReplay(bool take_snapshot);
  virtual void EndReplay(bool restore);
  virtual int GetGameState();
  virtual int GetMoveCount();
  virtual bool CreateScreenItems();

  // "save/<name>_<kind>_<mode>.sav" and "save/<name>.sav".
  std::string SaveFileName() const;
  std::string OptionsFileName() const;

  Anchor m_LevelPos = {650, 120};
  Anchor m_KindPos = {660, 50};
  Anchor m_ScorePos = {650, 330};
  Anchor m_OverlayPos = {610, 150};
  TScoresTable m_Scores;
  AGameHost* m_Screen = nullptr;
  uint8_t m_Autosave = 0;
  uint8_t m_Demo = 0;
  uint8_t m_Paused = 0;
  uint8_t m_Replaying = 0;
  uint8_t m_ExplodeEffect = 0;
  uint8_t m_SnapshotAvailable = 0;
  uint8_t m_OldGameAvailable = 0;
  int m_Level = 0;
  int m_Kind = 0;
  int m_Mode = 0;
  int m_Speed = 0;
  int m_Score = 0;
  OConfig m_GameConfig;
  std::vector<int> m_Skins;
  uint8_t m_SkinsChanged = 0;
  uint8_t m_GameStarted = 0;
  std::string m_GameName = "DefaultGame";
  unsigned m_SkinCount = 0;
  AClipString* m_ReplayText = nullptr;
  AClipString* m_PausedText = nullptr;
  AClipString* m_ClickText = nullptr;
  AClipString* m_PlayText = nullptr;
  AClipString* m_DemoText = nullptr;
  AClipString* m_LevelLabel = nullptr;
  AClipString* m_KindLabel = nullptr;
  AClipString* m_ScoreLabel = nullptr;
  AClipString* m_ModeLabel = nullptr;
  std::string m_PauseWord = "play";

 protected:
  // x that centres a text of this width in the side column.
  static int CentredX(int width);
  // Puts a built text at its centred x, its own y, depth -100.
  static void CentreInColumn(AClipString* text, bool animated);
  // A text that leaves: flies out, or goes at once while animation is off.
  static void FlyOutText(AClipString* text);

  void BuildNameLabels(int built_mode_y, int shown_mode_y, int z);
  void RebuildNameLabels();
  void BuildPauseSet();
  void BuildDemoSet();
  void BuildReplaySet();
  void DropOverlay();
  void DeletePauseSet();
  void ShowPanel(bool visible);
  // What SaveGame does first: a running demo or replay ends, so that what
  // is written is the player's game.
  void EndDemoOrReplay();
  // Both files, with `score` as the game's score.
  void WriteSaveFiles(int score);

 private:
  AClipString* MakeLabel(const char* text, Anchor at, int z);
  AClipString* MakeOverlay(OClip* font, const char* text, int x, int y, int z);
  void ReadOptionsFile();
  void WriteOptionsFile();
};

namespace game_wnd {

// Levels, kinds and modes run 0 to 3; skins 0 to 4 and speeds 0 to 5.
constexpr int kLastLevel = 3;
constexpr int kLastSkin = 4;
constexpr int kLastSpeed = 5;
constexpr int kDefaultSpeed = 3;

}  // namespace game_wnd
