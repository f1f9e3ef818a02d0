/*
 * Gives tests plain-typed access to the SDL backend: it reads window state and pixels, queues
 * synthetic input, and exposes the key map. Window queries cast to SdlWindow and ask either that
 * object or SDL about its native window. Input helpers fill an SDL_Event, address it by window ID
 * and put it on SDL's queue, so nothing reaches the program until its event loop takes the event
 * off. Key names and modifier bits pass through the same translation for queued keys and for
 * direct key-map queries. Failures come back as return values, with details for many of them in
 * SDL's error string, so last_error should be read straight after a failure.
 */
#include "platform/sdl/sdl_probe.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_x11.h"

namespace plat::sdl::probe {

namespace {

// Every plat::Window this backend makes is one of these.
SdlWindow& sdl_window(Window& window) { return static_cast<SdlWindow&>(window); }
// The cast is unchecked, so a Window of another class must not be passed in.
const SdlWindow& sdl_window(const Window& window) { return static_cast<const SdlWindow&>(window); }

uint32_t window_id(const Window& window) { return SDL_GetWindowID(sdl_window(window).native()); }

// SDL wants its strings terminated; names are short.
std::string terminated(std::string_view text) { return std::string(text); }

// Bits without an entry in the table are dropped silently. For example, kModLShift | kModNum
// becomes KMOD_LSHIFT | KMOD_NUM.
Uint16 sdl_mods(unsigned mods) {
  static constexpr std::pair<unsigned, Uint16> kBits[] = {
      {kModLShift, KMOD_LSHIFT}, {kModRShift, KMOD_RSHIFT}, {kModLCtrl, KMOD_LCTRL}, {kModRCtrl, KMOD_RCTRL},
      {kModLAlt, KMOD_LALT},     {kModRAlt, KMOD_RALT},     {kModAltGr, KMOD_MODE},  {kModNum, KMOD_NUM},
      {kModCaps, KMOD_CAPS},     {kModScroll, KMOD_SCROLL},
  };
  Uint16 out = KMOD_NONE;
  for (const auto& [ours, theirs] : kBits) {
    if (mods & ours) out = static_cast<Uint16>(out | theirs);
  }
  return out;
}

// Unknown names are an error rather than SDLK_UNKNOWN, so that a misspelt
// table entry cannot pass for a key without a code.
bool keysym_for(const KeyEvent& key, SDL_Keysym& out) {
  out = SDL_Keysym{};
  out.sym = SDL_GetKeyFromName(terminated(key.key).c_str());
  out.scancode = SDL_GetScancodeFromName(terminated(key.scancode).c_str());
  out.mod = sdl_mods(key.mods);
  // The key is checked before the scancode, so when both names are unknown the error speaks of the
  // key.
  if (out.sym == SDLK_UNKNOWN) {
    SDL_SetError("unknown key name '%s'", terminated(key.key).c_str());
    return false;
  }
  if (out.scancode == SDL_SCANCODE_UNKNOWN) {
    SDL_SetError("unknown scancode name '%s'", terminated(key.scancode).c_str());
    return false;
  }
  return true;
}

// SDL copies the event, so a local one is enough. SDL_PushEvent gives 0 when an event filter drops
// the event and a negative number on error; both count as failure here.
bool push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }

// The format decides how raw is split into channels; red 0x12, green 0x34 and blue 0x56 come out
// as 0x123456.
uint32_t rgb_of(Uint32 raw, const SDL_PixelFormat* format) {
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

}  // namespace

// While the window still waits for its first whole frame, SdlWindow::flush returns early and
// flush_count does not rise.
void flush(Window& window) { sdl_window(window).flush(); }
bool needs_flush(const Window& window) { return sdl_window(window).needs_flush(); }
uint64_t flush_count(const Window& window) { return sdl_window(window).flush_count(); }
// Only the flushes made from inside present are switched off; SdlWindow::show still flushes.
void set_auto_flush(Window& window, bool on) { sdl_window(window).set_auto_flush(on); }
bool full_screen(const Window& window) { return sdl_window(window).full_screen(); }
const std::vector<uint32_t>& front_buffer(const Window& window) { return sdl_window(window).front_buffer(); }

NativeWindow native_window(const Window& window) {
  SDL_Window* native = sdl_window(window).native();
  NativeWindow out;
  SDL_GetWindowSize(native, &out.width, &out.height);
  const Uint32 flags = SDL_GetWindowFlags(native);
  out.borderless = (flags & SDL_WINDOW_BORDERLESS) != 0;
  out.resizable = (flags & SDL_WINDOW_RESIZABLE) != 0;
  out.shown = (flags & SDL_WINDOW_SHOWN) != 0;
  out.hidden = (flags & SDL_WINDOW_HIDDEN) != 0;
  out.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  // The desktop flag contains the ordinary full-screen bit plus one more, so the whole mask is
  // compared. A test for nonzero would also accept ordinary full screen.
  out.desktop_fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  out.title = SDL_GetWindowTitle(native);
  return out;
}

bool read_presented(const Window& window, int width, int height, std::vector<uint32_t>& pixels) {
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (SDL_RenderReadPixels(sdl_window(window).renderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, pixels.data(),
                           width * 4) != 0) {
    return false;
  }
  // The top byte of XRGB8888 carries no colour and may hold anything; clearing it lets pixels be
  // compared directly with 0xRRGGBB values.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return true;
}

bool server_geometry(const Window& window, Rect& out) { return x11_geometry(sdl_window(window).native(), out); }

bool hold_window_geometry(bool on) {
  if (x11_hold_top_level_windows(on)) return true;
  SDL_SetError("no other client can take the window manager's part");
  return false;
}

bool read_server_pixels(const Window& window, SurfacePixels& out) {
  if (x11_read_pixels(sdl_window(window).native(), out.width, out.height, out.rgb)) return true;
  SDL_SetError("the window's pixels cannot be read from the display server");
  return false;
}

bool read_window_surface(const Window& window, SurfacePixels& out) {
  // The surface belongs to SDL and must not be freed here. When SDL returns null, its own error
  // message is left in place for last_error.
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_window(window).native());
  if (surface == nullptr) return false;
  const int bytes = surface->format->BytesPerPixel;
  // Raw holds four bytes, so this bound keeps the memcpy below inside it. Both early returns come
  // before out is touched, so a failed read leaves it as it was.
  if (bytes < 1 || bytes > 4) {
    SDL_SetError("%d bytes per pixel", bytes);
    return false;
  }
  out.width = surface->w;
  out.height = surface->h;
  out.rgb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    // Rows may be padded, so each is found by the surface's pitch and not by width times pixel
    // size.
    const auto* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < out.width; ++x) {
      // Cleared for each pixel because a format narrower than four bytes fills only part of it.
      Uint32 raw = 0;
      std::memcpy(&raw, row + static_cast<ptrdiff_t>(x) * bytes, static_cast<size_t>(bytes));
      out.rgb[static_cast<size_t>(y) * static_cast<size_t>(out.width) + x] = rgb_of(raw, surface->format);
    }
  }
  return true;
}

bool push_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return push(event);
}

// Only the notice is queued; the native window is neither minimized nor robbed of focus, so
// native_window and is_foreground still report its real state.
bool push_window_event(const Window& window, WindowEvent which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window_id(window);
  switch (which) {
    case WindowEvent::Close: event.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowEvent::Exposed: event.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowEvent::FocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::Minimized: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
  }
  return push(event);
}

bool push_key(const Window& window, const KeyEvent& key) {
  SDL_Event event{};
  // An unknown name ends the call before anything is queued, with the error set by keysym_for.
  // SDL's keyboard state is not changed by a pushed key, so async_shift_state does not see it.
  if (!keysym_for(key, event.key.keysym)) return false;
  event.type = key.pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window_id(window);
  event.key.state = key.pressed ? SDL_PRESSED : SDL_RELEASED;
  return push(event);
}

bool push_text(const Window& window, std::string_view utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window_id(window);
  // The limit counts bytes, not characters, and the >= keeps one byte for the terminating zero.
  if (utf8.size() >= sizeof event.text.text) {
    SDL_SetError("text too long for one event");
    return false;
  }
  std::memcpy(event.text.text, utf8.data(), utf8.size());
  return push(event);
}

// The real pointer stays where it is. On X11 cursor_client asks the server for its place, so a
// test that depends on that needs warp_mouse_global.
bool push_motion(const Window& window, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_id(window);
  event.motion.x = x;
  event.motion.y = y;
  return push(event);
}

bool push_button(const Window& window, MouseButton button, bool pressed, int clicks, int x, int y) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_id(window);
  switch (button) {
    case MouseButton::Left: event.button.button = SDL_BUTTON_LEFT; break;
    case MouseButton::Middle: event.button.button = SDL_BUTTON_MIDDLE; break;
    case MouseButton::Right: event.button.button = SDL_BUTTON_RIGHT; break;
  }
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  // SDL stores the count in one byte; 1 is a single click and 2 a double click.
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  return push(event);
}

bool set_clipboard(std::string_view utf8) { return SDL_SetClipboardText(terminated(utf8).c_str()) == 0; }
void warp_mouse_global(int x, int y) { SDL_WarpMouseGlobal(x, y); }
void delay_ms(uint32_t ms) { SDL_Delay(ms); }
// SDL does not clear its message when a later call succeeds, so this means something only right
// after a failure.
std::string last_error() { return SDL_GetError(); }

bool key_name_known(std::string_view key_name) {
  return SDL_GetKeyFromName(terminated(key_name).c_str()) != SDLK_UNKNOWN;
}

int vk_for_key_name(std::string_view key_name, bool numlock) {
  // An unknown name becomes SDLK_UNKNOWN and gives 0, the same as a known key without a code;
  // key_name_known tells the two apart.
  return keycode_to_vk(SDL_GetKeyFromName(terminated(key_name).c_str()), numlock);
}

int scancode_for_name(std::string_view scancode_name) {
  return SDL_GetScancodeFromName(terminated(scancode_name).c_str());
}

int vk_for_scancode(int scancode) {
  // Checked before the cast, since the number comes from a caller's table and may lie outside
  // SDL's range.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return scancode_to_vk(static_cast<SDL_Scancode>(scancode));
}

int vk_for_key_event(const KeyEvent& key) {
  SDL_Keysym keysym;
  // The -1 keeps a misspelt name apart from 0, which means that neither the key nor its position
  // has a code.
  if (!keysym_for(key, keysym)) return -1;
  return keysym_to_vk(keysym);
}

KeyMods key_mods_for(unsigned mods) { return key_mods_from_sdl(sdl_mods(mods)); }

// The sdl:: prefix is needed: without it the name would find this function and call itself
// forever.
bool ensure_audio() { return sdl::ensure_audio(); }
bool system_voice_playing() { return sdl::system_voice_playing(); }

}  // namespace plat::sdl::probe
