#pragma once

// The one top-level window: creation, the timed main loop, message handling
// through virtual handlers, presenting bitmaps, the clipboard and full screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/types.h"
#include "plat/window.h"

class OBitmap;

// A command item of the window; each carries a command id.
struct OCommandItem {
  virtual ~OCommandItem() = default;
  uint16_t m_Id = 0;
};

class OWindow {
 public:
  OWindow();
  virtual ~OWindow();
  OWindow(const OWindow&) = delete;
  OWindow& operator=(const OWindow&) = delete;

  virtual bool OnCreate() { return false; }
  virtual void OnDestroy() {}
  virtual void OnCloseRequest();
  virtual void OnActivate() {}
  virtual void OnTick(uint32_t /*elapsed*/) {}
  virtual void OnPaint() {}
  virtual void OnMouseMove(int /*x*/, int /*y*/) {}
  virtual void OnLButtonDown(int /*x*/, int /*y*/) {}
  virtual void OnRButtonDown(int /*x*/, int /*y*/) {}
  virtual void OnLButtonUp(int /*x*/, int /*y*/) {}
  virtual void OnRButtonUp(int /*x*/, int /*y*/) {}
  virtual void OnLButtonDblClk(int /*x*/, int /*y*/) {}
  virtual void OnKeyDown(int /*key*/, int /*shift*/) {}
  virtual void OnKeyUp(int /*key*/, int /*shift*/) {}
  virtual void OnChar(int /*ch*/, int /*shift*/) {}
  virtual void OnSize() {}
  virtual void OnCommand(OCommandItem* /*item*/) {}
  virtual void Restore(bool restore);

  void SetTickInterval(int ms) { m_TickInterval = ms; }
  int GetTickInterval() const { return m_TickInterval; }
  void SetBackgroundColour(uint32_t rgb) { m_BackgroundColour = rgb; }
  void SetNoCaption(bool on) { m_NoCaption = on; }
  void SetFixedSize(bool on) { m_FixedSize = on; }

  bool Create(const char* title, const char* class_name, int width, int height, int show_command);
  void Show();
  int Run();
  void Close();
  bool MoveTo(int x, int y, int width, int height);
  void GetMousePosition(int& x, int& y) const;
  void GetScreenSize(int& width, int& height) const;
  // Copies the bitmap, or the part of it inside rect (bitmap coordinates),
  // so that the bitmap's top-left lands at window point (x, y).
  void Present(const OBitmap* bitmap, int x, int y, const plat::Rect* rect = nullptr);
  // Writes at most count characters and a terminating zero (count + 1 bytes).
  void GetClipboardText(char* buffer, int count);
  bool EnterFullScreen();
  bool LeaveFullScreen();
  bool IsFullScreen() const { return m_FullScreen; }
  // Set: Alt+F4, the close button and Close end the window at once,
  // without asking OnCloseRequest.
  void SetCloseConfirmed(bool on) { m_CloseConfirmed = on; }
  // Where MoveTo last put the window (the place full screen returns to).
  void GetSavedPosition(int& x, int& y) const {
    x = m_SavedX;
    y = m_SavedY;
  }
  // The window has the keyboard: it is the one in front.
  bool IsForeground() const;

  static int GetShiftState();
  // The left mouse button is held now, wherever the pointer is.
  static bool IsLeftButtonDown();
  // The window style the flags give (caption and sizing frame removed).
  uint32_t WindowStyle() const;

  int ClientWidth() const { return m_ClientWidth; }
  int ClientHeight() const { return m_ClientHeight; }
  const std::string& Title() const { return m_Title; }
  plat::Window* NativeWindow() const { return m_Window.get(); }

  std::vector<OCommandItem*> m_CommandItems;

 protected:
  intptr_t HandleMessage(const plat::Message& message);

 private:
  static intptr_t WindowProc(plat::Window& window, const plat::Message& message);

  int m_ClientWidth = 0;
  int m_ClientHeight = 0;
  int m_SavedX = 0;
  int m_SavedY = 0;
  std::string m_Title;
  uint32_t m_BackgroundColour = 0xFFFFFF;
  bool m_NoCaption = false;
  bool m_FixedSize = false;
  std::unique_ptr<plat::Window> m_Window;
  int m_TickInterval = 100;
  bool m_CloseConfirmed = false;
  int m_ShowCommand = 0;
  uint32_t m_LastTickTime = 0;
  bool m_OwnDC = true;
  bool m_ExclusiveHeld = false;
  bool m_FullScreen = false;
  bool m_ActivationPending = false;
};
