#pragma once

// The main screen: the screen at the bottom of the stack, as large as the
// window, made once at the window's creation and current from the intro's
// end until the window goes. It makes way for every requested screen by
// covering itself, and comes back when that screen closes.
//
// It does not host a game yet: it shows its background colour, starts the
// music, covers and uncovers at once, and holds the full-screen setting.

#include <cstdint>

#include "engine/screen/engine.h"

class OWindow;

struct MainScreenState {
  static constexpr uint8_t Idle = 0;  // built, not yet activated
  static constexpr uint8_t Playing = 3;
  static constexpr uint8_t Covering = 4;
  static constexpr uint8_t Uncovering = 5;
  static constexpr uint8_t Covered = 6;
  static constexpr uint8_t GameOverShown = 7;
};

class AMainWnd : public OEngine {
 public:
  AMainWnd(OWindow* window, int x, int y, int width, int height);
  ~AMainWnd() override;

  // Once the global clips exist, before the dialogs are made.
  void Init();
  // When the intro closes: current, playing, and in full screen when the
  // setting says so.
  void Activate(OEngine** slot) override;
  void Tick(int elapsed) override;
  void OnChildClosed(OEngine* child, int result) override;
  // Another screen is to open over this one.
  void BeginCover();

  uint8_t m_State = MainScreenState::Idle;
  uint8_t m_WindowMode = 0;  // 1: full screen
};
