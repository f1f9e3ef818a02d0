#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/common/ascii.h"
#include "platform/common/queue.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace plat::sdl {

namespace {

std::atomic<bool> g_video_up{false};
// No display was found: it is said once, and not looked for again.
std::atomic<bool> g_video_refused{false};
std::atomic<uint32_t> g_wake_event{0};
// One wake event in SDL's queue is enough however many posts come in.
std::atomic<bool> g_wake_pending{false};

void set_hints() {
  // The game tracks its own drags and double clicks the way its system did:
  // no implicit capture, the system's 500 ms and a small radius.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  // A click that comes with the window's focus reaches the game, as on its
  // system: SDL drops a press handled within 10 ms of a focus change, which
  // is every click made while the program was still busy starting (the
  // focus change and the click then wait in the queue together).
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The close button goes to the window's Alt+F4 path only, not once more
  // as a quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The software renderer's window surface goes straight to the display
  // (shared memory on X11). SDL would otherwise present it through an
  // OpenGL texture, which on a machine without a GPU means a multi-threaded
  // software rasteriser for every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A small windowed game should not switch the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

void set_environment() {
  // Borderless windows placed by the program itself work on X11, not on
  // Wayland, which lets no client choose its position; XWayland does.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != '\0') setenv("SDL_VIDEODRIVER", "x11", 0);
}

using plat::detail::equal_folded;

// SDL_VIDEODRIVER holds one driver's name or a comma-separated list.
bool driver_named(std::string_view driver) {
  const char* hint = std::getenv("SDL_VIDEODRIVER");
  if (hint == nullptr) return false;
  std::string_view names = hint;
  while (!names.empty()) {
    const size_t comma = names.find(',');
    if (equal_folded(names.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return false;
}

// With no display SDL falls back to drivers that show nothing: the game
// would run unseen and write its files for nobody. They are taken only
// when asked for by name.
bool unseen_driver_refused() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (!equal_folded(driver, "offscreen") && !equal_folded(driver, "dummy")) return false;
  if (driver_named(driver)) return false;
  std::fprintf(stderr, "No display to show the window on (SDL found only its \"%s\" video driver).\n", driver);
  return true;
}

}  // namespace

bool ensure_video() {
  if (g_video_up.load()) return true;
  if (g_video_refused.load()) {
    SDL_SetError("no display");
    return false;
  }
  set_environment();
  set_hints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No display to show the window on (SDL: %s).\n", SDL_GetError());
    g_video_refused.store(true);
    return false;
  }
  if (unseen_driver_refused()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display; SDL_VIDEODRIVER names the drivers that show nothing when they are wanted");
    g_video_refused.store(true);
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && equal_folded(driver, "x11")) use_server_pointer();
  const uint32_t type = SDL_RegisterEvents(1);
  g_wake_event.store(type == static_cast<uint32_t>(-1) ? 0 : type);
  g_video_up.store(true);
  return true;
}

bool video_up() { return g_video_up.load(); }

uint32_t wake_event_type() { return g_wake_event.load(); }

void wake_consumed() { g_wake_pending.store(false); }

}  // namespace plat::sdl

namespace plat::sdl::entries {

void wake() {
  const uint32_t type = sdl::wake_event_type();
  if (!sdl::video_up() || type == 0) return;
  if (sdl::g_wake_pending.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  // SDL's queue is thread-safe and wakes a thread blocked in its wait.
  if (SDL_PushEvent(&event) != 1) sdl::g_wake_pending.store(false);
}

}  // namespace plat::sdl::entries
