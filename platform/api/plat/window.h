#pragma once

// The window, its message queue and the input state, shaped after the
// message-based windowing the game was written for: messages carry the same
// ids and parameters, the procedure is called synchronously for sent
// messages and through peek_message/dispatch for queued ones.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plat/dib.h"
#include "plat/types.h"

namespace plat {

enum class Msg : uint32_t {
  Create = 0x0001,
  Destroy = 0x0002,
  Size = 0x0005,
  Activate = 0x0006,
  Paint = 0x000F,
  Close = 0x0010,
  Quit = 0x0012,
  ShowWindow = 0x0018,
  KeyDown = 0x0100,
  KeyUp = 0x0101,
  Char = 0x0102,
  SysKeyDown = 0x0104,
  SysKeyUp = 0x0105,
  SysChar = 0x0106,
  Command = 0x0111,
  SysCommand = 0x0112,
  MouseMove = 0x0200,
  LButtonDown = 0x0201,
  LButtonUp = 0x0202,
  LButtonDblClk = 0x0203,
  RButtonDown = 0x0204,
  RButtonUp = 0x0205,
  RButtonDblClk = 0x0206,
  MixerControlChange = 0x03D1,
};

// Virtual-key codes.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10, Control = 0x11,
              Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21,
              Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
              Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, LWin = 0x5B, Apps = 0x5D, Numpad0 = 0x60,
              Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70,
              F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F10 = 0x79, F12 = 0x7B, NumLock = 0x90,
              Scroll = 0x91, Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD,
              OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD,
              Oem7 = 0xDE;
}  // namespace vk

// System commands (SysCommand wparam).
namespace sc {
constexpr uintptr_t Move = 0xF010, Minimize = 0xF020, Maximize = 0xF030, Close = 0xF060,
                    KeyMenu = 0xF100, Restore = 0xF120;
}

// Show commands.
constexpr int kShowNormal = 1, kShowMaximized = 3, kShowMinimize = 6, kShowRestore = 9;

// Window and class styles.
constexpr uint32_t kStylePopup = 0x80000000, kStyleCaption = 0x00C00000, kStyleSysMenu = 0x00080000,
                   kStyleThickFrame = 0x00040000, kStyleMinimizeBox = 0x00020000,
                   kStyleMaximizeBox = 0x00010000;
constexpr uint32_t kClassDblClks = 0x0008, kClassNoClose = 0x0200;

// Message box flags and result.
constexpr uint32_t kMbOk = 0, kMbTaskModal = 0x2000;
constexpr int kIdOk = 1;

// Key messages carry this bit in lparam while Alt is held (the context code).
constexpr intptr_t kKeyAltDown = intptr_t{1} << 29;

// Bits of async_shift_state().
constexpr uint8_t kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

inline intptr_t make_point_lparam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                               ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

class Window;

struct Message {
  Window* target = nullptr;  // null for thread messages (Quit)
  Msg msg = Msg::Quit;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

// The window procedure.
using WindowProc = intptr_t (*)(Window& window, const Message& message);

struct WindowDesc {
  std::string title;
  std::string class_name;
  int width = 0;                      // 0 (either) lets the system choose
  int height = 0;
  uint32_t background_rgb = 0xFFFFFF;
  uint32_t style = 0;                 // window style bits
  uint32_t class_style = 0;           // kClassDblClks, kClassNoClose
};

// NoDisplay: no display to show a window on; the backend has said so on
// standard error itself, as no box can be shown either.
enum class CreateFailure { None, RegisterClass, CreateWindow, NoDisplay };

class Window {
 public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's user data slot (GWL_USERDATA).
  void set_user_data(void* data) { user_data_ = data; }
  void* user_data() const { return user_data_; }

  const WindowDesc& desc() const { return desc_; }
  bool destroyed() const { return destroyed_; }

  // Synchronous call of the window procedure (SendMessage); 0 once destroyed.
  intptr_t send(Msg msg, uintptr_t wparam = 0, intptr_t lparam = 0);
  // Appends to the thread's queue (PostMessage).
  void post(Msg msg, uintptr_t wparam = 0, intptr_t lparam = 0);
  // DestroyWindow: the procedure gets Destroy, then the window is gone.
  void destroy();

  // ShowWindow + UpdateWindow: paints synchronously the first time.
  virtual void show(int show_cmd) = 0;
  // ShowWindow alone (minimise, restore).
  virtual void show_window(int show_cmd) = 0;
  // SetWindowPos(NOTOPMOST, SHOWWINDOW); sends Size when the client size changes.
  virtual void set_placement(int x, int y, int width, int height) = 0;
  // SetWindowRgn: recorded, no visible effect.
  virtual void set_region(const Rect& region) = 0;
  virtual Size client_size() const = 0;
  virtual Point position() const = 0;
  // GetCursorPos + ScreenToClient: may be outside the client area.
  virtual Point cursor_client() const = 0;
  virtual bool is_foreground() const = 0;
  // BitBlt SRCCOPY of w x h pixels whose top-left is (src_left, src_top_device)
  // in the section's top-down device rows, to client point (dst_x, dst_y).
  // Clipped to the section and to the client area.
  virtual void present(const DibMemory& src, int src_left, int src_top_device, int width, int height,
                       int dst_x, int dst_y) = 0;
  // The clipboard's text in the OEM code page, at most max_chars characters;
  // nullopt when there is no text or the clipboard cannot be opened.
  virtual std::optional<std::string> clipboard_oem_text(size_t max_chars) = 0;

  // Exclusive full screen, in the steps the game takes: acquire the display,
  // try a mode (called per colour depth), make the flip surfaces, release.
  virtual bool acquire_exclusive() = 0;
  virtual bool set_display_mode(int width, int height, int bits_per_pixel) = 0;
  virtual bool create_flip_surfaces() = 0;
  virtual void release_exclusive() = 0;

 protected:
  Window(const WindowDesc& desc, WindowProc proc);
  // The backend drops its native window.
  virtual void on_destroyed() {}

  WindowDesc desc_;

 private:
  WindowProc proc_;
  void* user_data_ = nullptr;
  bool destroyed_ = false;
};

// RegisterClass + CreateWindow. The procedure gets Create before this
// returns (the user data is not set yet then). nullptr on failure, with the
// failed step in *failure.
std::unique_ptr<Window> create_window(const WindowDesc& desc, WindowProc proc, CreateFailure* failure);

// PeekMessage(PM_REMOVE): gathers pending input first. Quit comes once the
// queue is empty after post_quit.
bool peek_message(Message& out);
// Calls the target's procedure; nothing for a destroyed window.
intptr_t dispatch(const Message& message);
// The default procedure: the subset of DefWindowProc the game relies on.
intptr_t default_handle(Window& window, const Message& message);
void post_quit(int exit_code);
// Sleeps until input arrives or the clock reaches the deadline. The game's
// loop polls; waiting here gives the same ticks without burning a core.
void idle_wait_until(uint32_t deadline_ms);

Size desktop_size();
int logical_dpi_y();
// 1 Shift | 2 Ctrl | 4 Alt, as the keys are now.
uint8_t async_shift_state();
// The left mouse button is held now, wherever the pointer is. A release
// outside the window sends the window no message; this still sees it.
bool async_left_button();
// Blocks until dismissed (task-modal); returns kIdOk. Texts in code page 1252.
int message_box(std::string_view text, std::string_view caption, uint32_t flags);
int startup_show_command();

}  // namespace plat
