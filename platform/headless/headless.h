#pragma once

// Control of the headless backend for tests: a virtual clock, a script of
// timed input, the calls the program made, injected faults and the window's
// pixels.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plat/clock.h"
#include "plat/input.h"
#include "plat/system.h"
#include "plat/types.h"
#include "plat/window.h"

namespace plat::headless {

// Everything back to its start state: clock at 0, no script, no records, no
// faults, no window.
void reset();

// --- virtual clock ------------------------------------------------------
void set_time(uint32_t ms);
void advance(uint32_t ms);
// What plat::calendar_seconds answers (1'000'000'000 after a reset). Kept
// apart from the rest, which only the test's thread touches: the music
// worker reads it from the moment it starts, before main.
void set_calendar_seconds(int64_t seconds);

// --- script ---------------------------------------------------------------
// Steps run in order; each waits `delay` ms of virtual time after the one
// before (the first after the time the script was started, or now). Points
// are client points at the time the step runs; the pointer itself keeps
// the desktop point, so a window moved under it sees it elsewhere.
class Script {
 public:
  Script& wait(uint32_t ms);
  Script& mouse_move(int x, int y);
  Script& mouse_down(int x, int y, MouseButton button = MouseButton::Left, int clicks = 1);
  Script& mouse_up(int x, int y, MouseButton button = MouseButton::Left);
  // The left button goes up without a message: released outside the window.
  Script& release();
  Script& click(int x, int y);        // move, down, up
  Script& dblclick(int x, int y);     // two clicks, the second a double click
  Script& rclick(int x, int y);
  Script& key_down(int vk, KeyMods mods = {});
  Script& key_up(int vk, KeyMods mods = {});
  // KeyDown (+ the characters a US keyboard would type) + KeyUp; shift bits
  // as in async_shift_state.
  Script& key(int vk, uint8_t shift = 0);
  Script& type(std::string_view utf8);  // Char messages only
  Script& alt_f4();
  Script& close_request();              // the window manager's close button
  Script& set_cursor(int x, int y);     // moves the cursor without a message
  Script& set_foreground(bool foreground);
  Script& set_clipboard(const std::optional<std::string>& utf8);
  Script& expose();
  Script& minimise();
  Script& restore();
  Script& call(std::function<void()> fn);  // runs a test's own code at that time
  // When the script has run out, an Alt+F4 ends the run.
  Script& then_close();

 private:
  Script& add(std::function<void()> fn);
};
Script& script();
// The script has no step left.
bool script_done();
// A run that has not ended by this virtual time gets an Alt+F4 (guards
// tests against loops that never end). 0 = no limit.
void set_time_limit(uint32_t ms);

// --- input state ---------------------------------------------------------
void set_shift_state(uint8_t bits);
// A client point of the window as it is now (a desktop point without one).
void set_cursor(int x, int y);
void set_left_button(bool down);
void set_foreground(bool foreground);
void set_clipboard(std::optional<std::string> utf8);

// --- records ---------------------------------------------------------------
struct PresentRecord {
  Rect dst;     // the client rectangle written, after clipping
  Size client;  // the client area's size at the time
};
struct MessageBoxRecord {
  std::string text, caption;
  uint32_t flags = 0;
};
struct PlacementRecord {
  int x = 0, y = 0, width = 0, height = 0;
};
struct Records {
  std::vector<PresentRecord> presents;
  std::vector<PlacementRecord> placements;
  std::vector<MessageBoxRecord> message_boxes;
  std::vector<int> show_commands;
  std::vector<int> display_modes;  // bits per pixel asked for
  std::vector<Rect> regions;
  std::vector<std::string> opened_urls;
  std::vector<unsigned> periods_begun, periods_ended;
  int clipboard_reads = 0;
  int dib_creations = 0;
};
Records& records();
// Each is told of its record as it is made (a runner prints them as they
// happen); an empty function stops it.
void on_message_box(std::function<void(const MessageBoxRecord&)> listener);
void on_opened_url(std::function<void(const std::string&)> listener);
// Told of each present once its pixels are in the window (front_buffer()
// then shows what that present left on the screen).
void on_present(std::function<void(const PresentRecord&)> listener);

// --- faults -------------------------------------------------------------------
struct Faults {
  bool register_class_fails = false;
  bool create_window_fails = false;
  bool no_display = false;  // create_window fails with NoDisplay
  bool timer_caps_fail = false;
  bool screen_dc_missing = false;
  int dib_fail_at = 0;                // the n-th creation (1-based) fails; 0 = none
  bool dib_fail_all = false;
  bool clipboard_open_fails = false;
  bool acquire_exclusive_fails = false;
  bool flip_surfaces_fail = false;
  std::set<int> display_modes = {32, 24, 16};  // depths that switch successfully
  Size desktop = {1280, 1024};
  int dpi = 96;
  OsVersion os = {10, 0};
  LocalDate date = {17, 12, 126};
};
Faults& faults();

// --- fonts ------------------------------------------------------------------------
// Fonts created from now on are the synthetic fixed-metric font (see
// plat/font.h), for layouts that must not depend on the installed fonts.
void use_synthetic_font(bool on);

// --- the window -----------------------------------------------------------------
struct WindowState {
  bool exists = false;
  bool visible = false;
  bool minimised = false;
  bool exclusive = false;
  int display_bpp = 0;
  Point position;
  Size client;
};
WindowState window_state();

// The client area's pixels as 0xRRGGBB, row-major from the top.
std::vector<uint32_t> front_buffer();
uint32_t front_pixel(int x, int y);
bool save_png(const std::string& path);

}  // namespace plat::headless
