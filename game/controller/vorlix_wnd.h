#pragma once

// The game layer between the generic running game and the controller: it
// names the game "Vorlix" with six skin entries (one per cube colour), owns
// the game's options dialog and takes speed, level and skins from it, loads
// the four game sounds, and keeps the score text and the "UNDO" text on the
// host screen.
//
// The live object also answers ExplodeEffectQuery for the board and its
// edge buttons.

#include "game/running/game_wnd.h"

class AClipString;

namespace SpaceVorlix {

class AVorlixWnd : public AGameWnd {
 public:
  static constexpr int kSkinCount = 6;
  // Where the options dialog is made on the window.
  static constexpr int kOptionsX = 6;
  static constexpr int kOptionsY = 0;
  static constexpr int kOptionsWidth = 780;
  static constexpr int kOptionsHeight = 600;

  explicit AVorlixWnd(AGameHost* screen);
  ~AVorlixWnd() override;

  void Tick(int elapsed) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  void OnChildClosed(OEngine* child, int result) override;
  void LoadGame(bool options_only) override;
  void StartDemo(bool take_snapshot) override;
  void EndDemo(bool restore) override;
  void StartReplay(bool take_snapshot) override;
  void EndReplay(bool restore) override;
  bool CreateScreenItems() override;

  AClipString* m_ScoreText = nullptr;  // owned
  AClipString* m_UndoText = nullptr;   // owned

 protected:
  // The score text shows `score`, centred in the side column at its own y.
  void ShowScore(int score);
  void TakeOptions(OEngine* dialog);
};

}  // namespace SpaceVorlix
