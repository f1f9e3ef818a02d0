#pragma once

// The program's window and its entry. The window builds every screen when
// it is created, ticks the current screen, hands it the mouse and the keys,
// keeps a few keys for itself (music off, minimise, full screen), lets the
// player drag the caption-less window by its top strip, and deletes
// everything in a fixed order when it goes.

#include <cstdint>

#include "engine/window/window.h"

class AFramedWnd;
class AIntroWnd;
class AMainWnd;
class OClip;

class OMainWindow : public OWindow {
 public:
  // A press this close to the top starts a drag: on the main screen, and
  // on any other screen.
  static constexpr int kMainDragStrip = 5;
  static constexpr int kDialogDragStrip = 15;

  bool OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override {}
  void OnTick(uint32_t elapsed) override;
  void OnPaint() override;
  void OnMouseMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;
  void OnRButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnRButtonUp(int x, int y) override;
  void OnKeyDown(int key, int shift) override;
  void OnKeyUp(int key, int shift) override;
  void OnChar(int ch, int shift) override;

  uint8_t m_Dragging = 0;
  int m_GrabX = 0;  // client point where the drag began
  int m_GrabY = 0;

 private:
  bool LoadGlobalClips();
  void LoadTileClip();
  void BuildDialogs();
  void FollowDrag();
  void ToggleFullScreen();
};

extern OMainWindow MainWindow;

// Set while the window creates them; null before and once deleted.
extern AMainWnd* MainScreen;
extern AIntroWnd* IntroWnd;
extern AFramedWnd* RestartWnd;
extern AFramedWnd* MenuWnd;
extern AFramedWnd* GameOverWnd;
extern AFramedWnd* Top10Wnd;
extern AFramedWnd* HelpViewWnd;
extern AFramedWnd* ClearTop10Wnd;
extern AFramedWnd* ExitWnd;
extern AFramedWnd* PickGameWnd;

// The tiles that cover the main screen before another screen opens.
extern OClip* TileClip;

// The window closes at its next tick.
extern uint8_t QuitRequested;

// The "DirectSound" setting. The main screen chooses the effects mode from
// it when it is made, before the settings are read, so the value read is
// only kept and written back.
extern uint8_t DirectSoundOn;

// Configures MainWindow, creates it and runs it; the process's exit code.
int WinMain(int show_command);
