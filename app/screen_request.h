#pragma once

// Screens never open one another: a screen that wants another asks for it
// by code. The request centres the target in the window, leaves its code in
// PendingScreen and has the current screen make way (the main screen
// covers itself with tiles, a dialog lets its texts fly out); the window's
// tick opens the requested screen once the way is clear.

#include <cstdint>

class OEngine;

struct ScreenRequest {
  static constexpr uint8_t None = 0;
  static constexpr uint8_t Help = 1;
  static constexpr uint8_t Restart = 2;
  static constexpr uint8_t Menu = 3;
  static constexpr uint8_t GameOver = 5;
  static constexpr uint8_t Top10 = 6;
  static constexpr uint8_t ClearTop10 = 7;
  static constexpr uint8_t Exit = 8;
  static constexpr uint8_t Options = 10;
  static constexpr uint8_t PickGame = 11;
};

// One request at a time: a later one replaces a request not yet opened.
extern uint8_t PendingScreen;

void ShowHelpWnd();
void ShowRestartWnd();
void ShowMenuWnd();
void ShowGameOverWnd();
void ShowTop10Wnd();
void ShowClearTop10Wnd();
void ShowExitWnd();
void ShowOptionsWnd();
void ShowPickGameWnd();

// The screen a code names; null for codes that name none and for screens
// that do not exist (yet).
OEngine* ScreenForRequest(int code);

// Stacks the screen the code names over the current one.
void OpenPendingScreen(int code);

// The window's tick, once the current screen has ticked: opens the pending
// screen when the current one has made way, or tells an open dialog to make
// way first. Nothing opens over the intro.
void OpenPendingWhenClear();
