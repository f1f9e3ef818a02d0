#pragma once

// What the SDL backend's own tests and benchmarks need to see and do behind
// the plat:: interface, in plain types: SDL stays inside this folder, and a
// test cannot come to rely on more of the backend than is offered here.
// Keys and scancodes are named the way SDL names them ("A", "Left",
// "Keypad 8"), so tables read without SDL's constants.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plat/input.h"
#include "plat/window.h"

namespace plat::sdl::probe {

// --- The backend's window behind a plat::Window from create_window ---

// Puts the dirty part of the front buffer on the screen.
void flush(Window& window);
bool needs_flush(const Window& window);
// Flushes since the window was made.
uint64_t flush_count(const Window& window);
// Off: presents no longer flush on their own after a frame's time.
void set_auto_flush(Window& window, bool on);
bool full_screen(const Window& window);
// The front buffer as 0xRRGGBB, row-major from the top.
const std::vector<uint32_t>& front_buffer(const Window& window);

// The native window as the window system sees it.
struct NativeWindow {
  int width = 0;
  int height = 0;
  bool borderless = false;
  bool resizable = false;
  bool shown = false;
  bool hidden = false;
  bool fullscreen = false;          // either kind
  bool desktop_fullscreen = false;  // the kind that keeps the desktop's mode
  std::string title;                // UTF-8
};
NativeWindow native_window(const Window& window);

// What the renderer last presented, width x height from the top left, as
// 0xRRGGBB into pixels (resized to fit); false when it cannot be read.
bool read_presented(const Window& window, int width, int height, std::vector<uint32_t>& pixels);

// The native window's own surface, as 0xRRGGBB.
struct SurfacePixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};
bool read_window_surface(const Window& window, SurfacePixels& out);

// The native window as the display server has it, which may differ from
// what SDL believes: its place on the desktop and size, and its pixels as
// shown. False when the window is not an X11 window.
bool server_geometry(const Window& window, Rect& out);
bool read_server_pixels(const Window& window, SurfacePixels& out);
// On: no top-level window can move or change its size any more, as under a
// window manager that keeps them (another client takes that part and
// grants nothing); false when it cannot. Off: they can again.
bool hold_window_geometry(bool on);

// --- Synthetic native input, put on SDL's queue; each is false (with
// last_error) when SDL refuses it or a name is unknown ---

// Modifier and lock keys held with a key (bits, combined with |).
enum KeyModBits : unsigned {
  kModNone = 0,
  kModLShift = 1u << 0,
  kModRShift = 1u << 1,
  kModLCtrl = 1u << 2,
  kModRCtrl = 1u << 3,
  kModLAlt = 1u << 4,
  kModRAlt = 1u << 5,
  kModAltGr = 1u << 6,  // SDL's mode key
  kModNum = 1u << 7,
  kModCaps = 1u << 8,
  kModScroll = 1u << 9,
};

struct KeyEvent {
  bool pressed = true;
  std::string_view key;       // SDL's key name in the current layout
  std::string_view scancode;  // SDL's name of the physical position
  unsigned mods = kModNone;
};

enum class WindowEvent { Close, Exposed, FocusLost, Minimized };

// The quit signal (the last window closed, or the session ends).
bool push_quit();
bool push_window_event(const Window& window, WindowEvent event);
bool push_key(const Window& window, const KeyEvent& key);
bool push_text(const Window& window, std::string_view utf8);
bool push_motion(const Window& window, int x, int y);
bool push_button(const Window& window, MouseButton button, bool pressed, int clicks, int x, int y);

// --- The desktop ---

bool set_clipboard(std::string_view utf8);
void warp_mouse_global(int x, int y);
void delay_ms(uint32_t ms);
// SDL's last error message.
std::string last_error();

// --- The key map ---

// The key SDL calls key_name is known to SDL (an empty name never is).
bool key_name_known(std::string_view key_name);
// The virtual-key code of the key SDL calls key_name; 0 when it has none.
int vk_for_key_name(std::string_view key_name, bool numlock);
// The scancode SDL calls scancode_name, as its USB usage number; 0 when
// unknown. Some positions have no name in SDL: tables give their number.
int scancode_for_name(std::string_view scancode_name);
// The US layout's code for the key at this position.
int vk_for_scancode(int scancode);
// A whole key event: the layout's key first, its position as the fallback;
// -1 when a name is unknown.
int vk_for_key_event(const KeyEvent& key);
KeyMods key_mods_for(unsigned mods);

// --- Audio ---

// Opens the audio output on the first call; false when no device opens.
bool ensure_audio();
bool system_voice_playing();

}  // namespace plat::sdl::probe
