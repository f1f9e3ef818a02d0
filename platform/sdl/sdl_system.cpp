// The SDL backend's clock, system calls, message box and screen queries.

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "plat/clock.h"
#include "plat/codepage.h"
#include "plat/dib.h"
#include "plat/system.h"
#include "plat/window.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

// --- clock ----------------------------------------------------------------------

uint32_t time_ms() { return SDL_GetTicks(); }

// SDL's clock already counts whole milliseconds; there is no period to raise.
unsigned timer_min_period() { return 1; }
bool timer_begin_period(unsigned /*period*/) { return true; }
void timer_end_period(unsigned /*period*/) {}

int64_t calendar_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

LocalDate local_date() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  LocalDate date;
  if (localtime_r(&now, &parts) == nullptr) return date;
  date.day = parts.tm_mday;
  date.month = parts.tm_mon + 1;
  date.years_since_1900 = parts.tm_year;
  return date;
}

// --- system -------------------------------------------------------------------

void shell_open(std::string_view url) {
  // SDL hands the link to the desktop's opener as a single argument; no
  // shell ever parses it.
  const std::string link(url);
  SDL_OpenURL(link.c_str());
}

OsVersion os_version() { return OsVersion{10, 0}; }

void exit_process(int code) { std::exit(code); }

// --- pixels -------------------------------------------------------------------

std::unique_ptr<DibMemory> create_dib_24(int width, int height) { return allocate_dib_24(width, height); }

bool screen_dc_available() { return true; }

// --- screen and input state ----------------------------------------------------

Size desktop_size() {
  SDL_DisplayMode mode{};
  if (sdl::ensure_video()) {
    const sdl::SdlWindow* window = sdl::window_for_id(0);
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window->native()) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) return Size{mode.w, mode.h};
  }
  // No display to ask: a common desktop size keeps centring sensible.
  return Size{1024, 768};
}

int logical_dpi_y() { return 96; }

uint8_t async_shift_state() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  uint8_t bits = 0;
  if (keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT]) bits |= kShiftBit;
  if (keys[SDL_SCANCODE_LCTRL] || keys[SDL_SCANCODE_RCTRL]) bits |= kCtrlBit;
  if (keys[SDL_SCANCODE_LALT] || keys[SDL_SCANCODE_RALT]) bits |= kAltBit;
  return bits;
}

bool async_left_button() {
  if (!sdl::video_up()) return false;
  // From the server's pointer events where there are any: while the button
  // is held the server sends them all to the window it was pressed in,
  // the release outside it too.
  return sdl::pointer_left_held();
}

namespace {

// The program a box is up for; 0 while none is.
std::atomic<pid_t> g_box_owner{0};

// SDL shows a box on X11 from a process of its own, made by fork: one made
// while a box is up ends when the program ends, however it ends.
void box_process_ends_with_the_program() {
  const pid_t owner = g_box_owner.load();
  if (owner == 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have ended before the line above.
  if (::getppid() != owner) ::_exit(0);
}

void end_at_once(int signal_number) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &fallback, nullptr);
  ::raise(signal_number);
}

// While a box is up SDL waits for the box's process through any signal, and
// its handlers turn a quit signal into a quit event nobody reads then: the
// program and its box would both stay. A quit signal ends the program at
// once instead, and the box's process with it.
class QuitSignalsEndTheBox {
 public:
  QuitSignalsEndTheBox() {
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, box_process_ends_with_the_program); });
    g_box_owner.store(::getpid());
    struct sigaction action {};
    action.sa_handler = end_at_once;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &saved_[i]);
  }
  ~QuitSignalsEndTheBox() {
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
    g_box_owner.store(0);
  }
  QuitSignalsEndTheBox(const QuitSignalsEndTheBox&) = delete;
  QuitSignalsEndTheBox& operator=(const QuitSignalsEndTheBox&) = delete;

 private:
  static constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};
  std::array<struct sigaction, kSignals.size()> saved_{};
};

}  // namespace

int message_box(std::string_view text, std::string_view caption, uint32_t /*flags*/) {
  const std::string text_utf8 = cp1252_to_utf8(text);
  const std::string caption_utf8 = cp1252_to_utf8(caption);
  const sdl::SdlWindow* owner = sdl::window_for_id(0);
  const QuitSignalsEndTheBox quit_signals;
  if (SDL_ShowSimpleMessageBox(0, caption_utf8.c_str(), text_utf8.c_str(),
                               owner != nullptr ? owner->native() : nullptr) != 0) {
    // No display to show it on: the text must still reach someone.
    std::fprintf(stderr, "%s%s%s\n", caption_utf8.c_str(), caption_utf8.empty() ? "" : ": ", text_utf8.c_str());
  }
  return kIdOk;
}

int startup_show_command() { return kShowNormal; }

}  // namespace plat
