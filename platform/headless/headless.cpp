// The headless backend: an in-memory window on a virtual clock, driven by a
// script, recording what the program asks of the platform.

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "plat/codepage.h"
#include "plat/dib.h"
#include "plat/font.h"
#include "plat/threads.h"
#include "platform/common/queue.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_backend.h"

namespace plat {

namespace {

class HeadlessWindow;

struct Step {
  uint32_t time = 0;
  std::function<void()> run;
};

// Nearly everything a test can change, in one object, so that reset() clears it with a single
// assignment. The clocks stand apart as atomics because other threads read them.
struct State {
  std::deque<Step> steps;
  // Gathers wait() calls until the next add() uses them up.
  uint32_t pending_delay = 0;
  // Means something only while has_last_step is true.
  uint32_t last_step_time = 0;
  bool has_last_step = false;
  // A point on the virtual clock; 0 means no limit.
  uint32_t time_limit = 0;
  bool limit_fired = false;
  uint8_t shift = 0;
  // Desktop coordinates, as the pointer has no idea where the window is: a
  // window that moves under a still pointer sees it move.
  Point cursor;
  bool left_button = false;
  bool foreground = true;
  std::optional<std::string> clipboard;
  headless::Records records;
  headless::Faults faults;
  HeadlessWindow* window = nullptr;
  std::function<void(const headless::MessageBoxRecord&)> message_box_listener;
  std::function<void(const std::string&)> url_listener;
  std::function<void(const headless::PresentRecord&)> present_listener;
};

std::atomic<uint32_t> g_clock{0};
constexpr int64_t kCalendarSecondsAtReset = 1'000'000'000;
std::atomic<int64_t> g_calendar_seconds{kCalendarSecondsAtReset};

State& state() {
  static State s;
  return s;
}

// Signed distance from now to t on the wrapping clock.
int32_t until(uint32_t t) { return static_cast<int32_t>(t - g_clock.load()); }

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(const WindowDesc& desc, WindowProc proc) : Window(desc, proc) {
    // Both dimensions must be positive or neither is used: 800 by 0 gives 640 by 480.
    client_ = {desc.width > 0 && desc.height > 0 ? desc.width : 640,
               desc.width > 0 && desc.height > 0 ? desc.height : 480};
    // One 0xRRGGBB value per pixel, rows from the top, with no gap between rows.
    pixels_.assign(static_cast<size_t>(client_.width) * client_.height, desc.background_rgb & 0xFFFFFF);
    // The newest window becomes the one that script input goes to.
    state().window = this;
  }
  ~HeadlessWindow() override {
    // A newer window may have taken the place already, and must keep it.
    if (state().window == this) state().window = nullptr;
  }

  void show(int show_cmd) override {
    show_window(show_cmd);
    // The first show paints at once, through a direct send. Later paints have to come from
    // elsewhere, such as Script::expose.
    if (!painted_) {
      painted_ = true;
      send(Msg::Paint);
    }
  }

  void show_window(int show_cmd) override {
    state().records.show_commands.push_back(show_cmd);
    if (show_cmd == kShowMinimize) {
      // A repeated minimise is recorded but sends nothing.
      if (minimised_) return;
      minimised_ = true;
      send(Msg::Activate, 0);
      send(Msg::Size, 1, 0);
      return;
    }
    // Every command except kShowMinimize comes here. A window that was both hidden and minimised
    // gets ShowWindow first, then Activate and Size, with the flags updated before each send so
    // that the procedure sees the new state.
    const bool was_hidden = !visible_;
    visible_ = true;
    if (was_hidden) send(Msg::ShowWindow, 1);
    if (minimised_) {
      minimised_ = false;
      send(Msg::Activate, 1);
      send(Msg::Size, 0, make_point_lparam(client_.width, client_.height));
    }
  }

  void set_placement(int x, int y, int width, int height) override {
    state().records.placements.push_back({x, y, width, height});
    position_ = {x, y};
    if (!visible_) {
      visible_ = true;
      send(Msg::ShowWindow, 1);
    }
    // A size that is not positive, or the same as before, moves the window without a Size message.
    // Otherwise the pixels and client_ change first, so a procedure that asks for client_size()
    // while handling Size gets the new one.
    if (width > 0 && height > 0 && (width != client_.width || height != client_.height)) {
      resize(width, height);
      send(Msg::Size, 0, make_point_lparam(width, height));
    }
  }

  void set_region(const Rect& region) override { state().records.regions.push_back(region); }

  // While minimised the client area reads as empty, but client_ keeps the real size for the
  // restore.
  Size client_size() const override { return minimised_ ? Size{0, 0} : client_; }
  Point position() const override { return position_; }
  Point cursor_client() const override {
    const Point origin = client_origin();
    return Point{state().cursor.x - origin.x, state().cursor.y - origin.y};
  }
  // Where client point (0, 0) is on the desktop: in full screen the window
  // covers the display from its corner.
  Point client_origin() const { return exclusive_ ? Point{} : position_; }
  bool is_foreground() const override { return state().foreground && !minimised_; }

  void present(const DibMemory& src, int src_left, int src_top, int width, int height, int dst_x,
               int dst_y) override {
    // Clip the source to the section's device rows, then the destination to
    // the client area; either may be partly or wholly outside.
    int sx = src_left, sy = src_top, w = width, h = height, dx = dst_x, dy = dst_y;
    // Works on one axis: s is the source start, d the destination start and n the length. Moving
    // one start moves the other equally, so pixels stay paired. With s = -10, d = 5 and n = 100
    // the result is s = 0, d = 15 and n = 90.
    auto clip = [&](int& s, int& d, int& n, int s_limit, int d_limit) {
      if (s < 0) { d -= s; n += s; s = 0; }
      if (d < 0) { s -= d; n += d; d = 0; }
      // May leave n zero or negative when nothing overlaps, which the check after both calls
      // catches.
      n = std::min({n, s_limit - s, d_limit - d});
    };
    clip(sx, dx, w, src.width, client_.width);
    clip(sy, dy, h, src.rows, client_.height);
    if (w <= 0 || h <= 0 || src.bits == nullptr) return;
    for (int r = 0; r < h; ++r) {
      const uint8_t* in = device_row(src, sy + r) + 3 * static_cast<ptrdiff_t>(sx);
      uint32_t* out = &pixels_[static_cast<size_t>(dy + r) * client_.width + dx];
      // DIB pixels are stored blue, green, red: bytes 11 22 33 (hex) become 0x332211.
      for (int c = 0; c < w; ++c, in += 3) out[c] = in[0] | (in[1] << 8) | (uint32_t{in[2]} << 16);
    }
    State& s = state();
    // Holds the clipped rectangle, so a present that falls wholly outside leaves no record and
    // calls no listener.
    s.records.presents.push_back({Rect{dx, dy, dx + w, dy + h}, client_});
    if (s.present_listener) s.present_listener(s.records.presents.back());
  }

  std::optional<std::string> clipboard_oem_text(size_t max_chars) override {
    // Counted before the checks, so failed reads show up too.
    ++state().records.clipboard_reads;
    if (state().faults.clipboard_open_fails || !state().clipboard || state().clipboard->empty()) {
      return std::nullopt;
    }
    std::string text = utf8_to_cp437(*state().clipboard);
    // Cut after the conversion, since a CP437 character is one byte while a UTF-8 one may take
    // several.
    if (text.size() > max_chars) text.resize(max_chars);
    return text;
  }

  bool acquire_exclusive() override { return !state().faults.acquire_exclusive_fails; }
  bool set_display_mode(int width, int height, int bits_per_pixel) override {
    // Recorded before the verdict, so tests see the refused depths and the order they were tried
    // in.
    state().records.display_modes.push_back(bits_per_pixel);
    // Succeeds just for 800 by 600 in a depth that the faults list as available. A refusal leaves
    // the current mode as it was.
    if (width != 800 || height != 600 || !state().faults.display_modes.contains(bits_per_pixel)) return false;
    exclusive_ = true;
    bpp_ = bits_per_pixel;
    return true;
  }
  bool create_flip_surfaces() override { return !state().faults.flip_surfaces_fail; }
  void release_exclusive() override {
    exclusive_ = false;
    bpp_ = 0;
  }

  headless::WindowState snapshot() const {
    return {true, visible_, minimised_, exclusive_, bpp_, position_, client_};
  }
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 protected:
  // The object remains the script's target until its destructor runs; destroy() only hides it.
  void on_destroyed() override { visible_ = false; }

 private:
  // Keeps the top left part that both sizes share and fills the rest with the background. Going
  // from 300 by 200 to 400 by 100 copies 100 rows of 300 pixels.
  void resize(int width, int height) {
    std::vector<uint32_t> grown(static_cast<size_t>(width) * height, desc_.background_rgb & 0xFFFFFF);
    for (int y = 0; y < std::min(height, client_.height); ++y) {
      std::copy_n(&pixels_[static_cast<size_t>(y) * client_.width], std::min(width, client_.width),
                  &grown[static_cast<size_t>(y) * width]);
    }
    pixels_ = std::move(grown);
    client_ = {width, height};
  }

  Size client_;
  Point position_;
  bool visible_ = false;
  bool minimised_ = false;
  bool painted_ = false;
  bool exclusive_ = false;
  int bpp_ = 0;
  std::vector<uint32_t> pixels_;
};

void enqueue_all(const std::vector<Message>& messages) {
  for (const Message& m : messages) detail::enqueue(m);
}

KeyMods mods_from_shift(uint8_t shift) {
  return KeyMods{(shift & kShiftBit) != 0, (shift & kCtrlBit) != 0, (shift & kAltBit) != 0, false};
}

// What a US keyboard types for a key that has a character.
char typed_char(int key, uint8_t shift) {
  // With Ctrl or Alt held the key is a command and types nothing.
  if (shift & (kCtrlBit | kAltBit)) return 0;
  if (key >= 'A' && key <= 'Z') return static_cast<char>((shift & kShiftBit) ? key : key - 'A' + 'a');
  // A shifted digit would type a symbol, which is not modelled: it falls through to 0.
  if (key >= '0' && key <= '9' && !(shift & kShiftBit)) return static_cast<char>(key);
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return static_cast<char>('0' + key - vk::Numpad0);
  if (key == vk::Space) return ' ';
  return 0;
}

// Looked up when a step runs, not when the script is written, so a script can be built before the
// window exists. Null without a window.
Window* target() { return state().window; }

// A client point on the desktop, by where the window is at this moment.
Point to_desktop(int x, int y) {
  const Point origin = state().window ? state().window->client_origin() : Point{};
  return Point{x + origin.x, y + origin.y};
}

void track_button(MouseButton button, bool pressed) {
  // Only the left button has a state that the program can poll, through async_left_button.
  if (button == MouseButton::Left) state().left_button = pressed;
}

}  // namespace

// --- backend functions --------------------------------------------------------

namespace headless::entries {

void pump_events() {
  State& s = state();
  // One step at a time while its messages are unread, so state changes
  // between steps (shift keys, cursor) are seen in order.
  while (detail::queue_empty() && !s.steps.empty() && until(s.steps.front().time) <= 0) {
    // Taken off the deque before it runs, because a step may add further steps or call reset(),
    // which replaces the deque.
    Step step = std::move(s.steps.front());
    s.steps.pop_front();
    step.run();
  }
  // The limit waits until the queue is empty, then presses Alt+F4 once. It asks the program to
  // close in the ordinary way rather than ending the process.
  if (s.time_limit != 0 && !s.limit_fired && until(s.time_limit) <= 0 && detail::queue_empty()) {
    s.limit_fired = true;
    enqueue_all(translate_key(target(), RawKey{vk::F4, true, KeyMods{false, false, true, false}}));
  }
}

}  // namespace headless::entries

std::unique_ptr<Window> create_window(const WindowDesc& desc, WindowProc proc, CreateFailure* failure) {
  // Lets the code below write a result whether or not the caller asked for one.
  CreateFailure dummy;
  CreateFailure& result = failure ? *failure : dummy;
  // The faults are tested in this order, so with several set the first one here is reported.
  if (state().faults.no_display) {
    result = CreateFailure::NoDisplay;
    return nullptr;
  }
  if (state().faults.register_class_fails) {
    result = CreateFailure::RegisterClass;
    return nullptr;
  }
  if (state().faults.create_window_fails) {
    result = CreateFailure::CreateWindow;
    return nullptr;
  }
  result = CreateFailure::None;
  auto window = std::make_unique<HeadlessWindow>(desc, proc);
  // Sent once the object is fully built, so the procedure can already use the window while
  // handling Create.
  window->send(Msg::Create);
  return window;
}

// Waits without sleeping, by moving the virtual clock to whichever comes first: the deadline, the
// next step or the time limit. At 100 with a deadline of 500 and a step due at 250, the clock
// jumps to 250, and the next pump runs that step.
void idle_wait_until(uint32_t deadline_ms) {
  State& s = state();
  if (!detail::queue_empty()) return;
  uint32_t target_time = deadline_ms;
  if (!s.steps.empty() && static_cast<int32_t>(s.steps.front().time - target_time) < 0) {
    target_time = s.steps.front().time;
  }
  if (s.time_limit != 0 && !s.limit_fired && static_cast<int32_t>(s.time_limit - target_time) < 0) {
    target_time = s.time_limit;
  }
  // A target that is already past leaves the clock alone, so waiting never turns it back.
  if (until(target_time) > 0) {
    g_clock.store(target_time);
    // Worker threads in wait_any measure their timeouts on this clock and must look at it again.
    detail::notify_waiters();
  }
}

Size desktop_size() { return state().faults.desktop; }
int logical_dpi_y() { return state().faults.dpi; }
uint8_t async_shift_state() { return state().shift; }
bool async_left_button() { return state().left_button; }

// Answers OK at once instead of blocking. The record is stored before the listener runs, so the
// listener can find it in records().
int message_box(std::string_view text, std::string_view caption, uint32_t flags) {
  State& s = state();
  s.records.message_boxes.push_back({std::string(text), std::string(caption), flags});
  if (s.message_box_listener) s.message_box_listener(s.records.message_boxes.back());
  return kIdOk;
}

int startup_show_command() { return kShowNormal; }

std::unique_ptr<DibMemory> create_dib_24(int width, int height) {
  State& s = state();
  // Counts from 1 and includes failed attempts, so dib_fail_at = 3 refuses the third request
  // alone.
  const int n = ++s.records.dib_creations;
  if (s.faults.dib_fail_all || s.faults.dib_fail_at == n) return nullptr;
  return allocate_dib_24(width, height);
}

bool screen_dc_available() { return !state().faults.screen_dc_missing; }

uint32_t time_ms() { return g_clock.load(); }
unsigned timer_min_period() { return state().faults.timer_caps_fail ? 0 : 1; }
bool timer_begin_period(unsigned period) {
  state().records.periods_begun.push_back(period);
  return true;
}
void timer_end_period(unsigned period) { state().records.periods_ended.push_back(period); }
int64_t calendar_seconds() { return g_calendar_seconds.load(); }
LocalDate local_date() { return state().faults.date; }

void shell_open(std::string_view url) {
  State& s = state();
  s.records.opened_urls.emplace_back(url);
  if (s.url_listener) s.url_listener(s.records.opened_urls.back());
}
OsVersion os_version() { return state().faults.os; }
void exit_process(int code) { std::exit(code); }

// --- test controls ---------------------------------------------------------------

namespace headless {

// Returns the backend to its starting state between tests. The message queue, the clocks, the font
// and the audio live outside State, so each is reset separately. A surviving window keeps its own
// size, pixels and flags.
void reset() {
  detail::clear_queue();
  State& s = state();
  HeadlessWindow* window = s.window;
  s = State{};
  s.window = window;  // a window a test still holds keeps working
  g_clock.store(0);
  g_calendar_seconds.store(kCalendarSecondsAtReset);
  // Waiters that measured against the old clock must notice that it jumped back to 0.
  detail::notify_waiters();
  detail::set_synthetic_font(false);
  headless::audio::reset();
}

// Sets the clock forwards or backwards. Steps that fall due do not run here but at the next
// pump_events().
void set_time(uint32_t ms) {
  g_clock.store(ms);
  detail::notify_waiters();
}

void advance(uint32_t ms) {
  g_clock.fetch_add(ms);
  detail::notify_waiters();
}

void set_calendar_seconds(int64_t seconds) { g_calendar_seconds.store(seconds); }

Script& script() {
  static Script s;
  return s;
}

// Schedules a step at the later of now and the previous step, plus any pending delay. On a clock
// at 0, wait(100) and a step give 100, then wait(50) and a step give 150; if the clock has reached
// 400 by the next add, that step is due at 400. The deque thus stays in time order, and the pump
// need look only at its front.
Script& Script::add(std::function<void()> fn) {
  State& s = state();
  uint32_t base = g_clock.load();
  // The signed difference keeps the comparison right when the clock wraps.
  if (s.has_last_step && static_cast<int32_t>(s.last_step_time - base) > 0) base = s.last_step_time;
  const uint32_t t = base + s.pending_delay;
  s.pending_delay = 0;
  s.last_step_time = t;
  s.has_last_step = true;
  s.steps.push_back(Step{t, std::move(fn)});
  return *this;
}

// Calls add up, and the sum delays the next step. With no step after it, a wait does not hold back
// script_done().
Script& Script::wait(uint32_t ms) {
  state().pending_delay += ms;
  return *this;
}

// Points are client points when the step runs; the pointer keeps the
// desktop point they name then.
Script& Script::mouse_move(int x, int y) {
  // Captured by value, since the arguments are long gone when the step runs.
  return add([=] {
    state().cursor = to_desktop(x, y);
    detail::enqueue(translate_motion(target(), x, y));
  });
}

Script& Script::mouse_down(int x, int y, MouseButton button, int clicks) {
  return add([=] {
    state().cursor = to_desktop(x, y);
    track_button(button, true);
    enqueue_all(translate_button(target(), button, true, clicks, x, y));
  });
}

Script& Script::mouse_up(int x, int y, MouseButton button) {
  return add([=] {
    state().cursor = to_desktop(x, y);
    track_button(button, false);
    enqueue_all(translate_button(target(), button, false, 1, x, y));
  });
}

// Lets go of the button without a message, so the program can find out only by polling.
Script& Script::release() {
  return add([] { state().left_button = false; });
}

// Three steps, not one, so the program reads the messages of each before the next changes the
// state. A pending wait delays the first, and the others follow at the same time.
Script& Script::click(int x, int y) { return mouse_move(x, y).mouse_down(x, y).mouse_up(x, y); }

Script& Script::dblclick(int x, int y) {
  // The second press carries a click count of 2, after a complete single click.
  return click(x, y).mouse_down(x, y, MouseButton::Left, 2).mouse_up(x, y);
}

Script& Script::rclick(int x, int y) {
  return mouse_move(x, y).mouse_down(x, y, MouseButton::Right).mouse_up(x, y, MouseButton::Right);
}

Script& Script::key_down(int key, KeyMods mods) {
  return add([=] { enqueue_all(translate_key(target(), RawKey{key, true, mods})); });
}

Script& Script::key_up(int key, KeyMods mods) {
  return add([=] { enqueue_all(translate_key(target(), RawKey{key, false, mods})); });
}

// Presses and releases a key in three steps. The shift state is set along with the press and
// cleared in a step of its own, so a program that polls it while handling either the press or the
// release still sees it held.
Script& Script::key(int key, uint8_t shift) {
  add([=] {
    state().shift = shift;
    const KeyMods mods = mods_from_shift(shift);
    enqueue_all(translate_key(target(), RawKey{key, true, mods}));
    // The character goes in with the key press, in the same step, so the two arrive together and
    // in that order.
    if (const char c = typed_char(key, shift)) enqueue_all(translate_text(target(), std::string(1, c), mods));
  });
  add([=] { enqueue_all(translate_key(target(), RawKey{key, false, mods_from_shift(shift)})); });
  return add([] { state().shift = 0; });
}

Script& Script::type(std::string_view utf8) {
  // Copies the text, as the view may no longer be valid when the step runs.
  return add([text = std::string(utf8)] { enqueue_all(translate_text(target(), text, KeyMods{})); });
}

// Plays the whole gesture: Alt down, F4 down, F4 up, Alt up. The polled shift state shows Alt
// until the last step, whose key event carries no modifiers because Alt is no longer down.
Script& Script::alt_f4() {
  const KeyMods alt{false, false, true, false};
  add([=] {
    state().shift = kAltBit;
    enqueue_all(translate_key(target(), RawKey{vk::Menu, true, alt}));
    enqueue_all(translate_key(target(), RawKey{vk::F4, true, alt}));
  });
  add([=] { enqueue_all(translate_key(target(), RawKey{vk::F4, false, alt})); });
  return add([] {
    state().shift = 0;
    enqueue_all(translate_key(target(), RawKey{vk::Menu, false, KeyMods{}}));
  });
}

// The F4 press alone, the same event that the time limit produces. Unlike alt_f4() it leaves the
// polled shift state untouched and sends no releases.
Script& Script::close_request() {
  return add([] { enqueue_all(translate_key(target(), RawKey{vk::F4, true, KeyMods{false, false, true, false}})); });
}

Script& Script::set_cursor(int x, int y) {
  return add([=] { state().cursor = to_desktop(x, y); });
}

// Changes the state and queues an Activate message. The free function of the same name changes the
// state silently.
Script& Script::set_foreground(bool foreground) {
  return add([=] {
    state().foreground = foreground;
    if (target()) detail::enqueue(Message{target(), Msg::Activate, foreground ? 1u : 0u, 0});
  });
}

Script& Script::set_clipboard(const std::optional<std::string>& utf8) {
  return add([=] { state().clipboard = utf8; });
}

Script& Script::expose() {
  return add([] {
    if (target()) detail::enqueue(Message{target(), Msg::Paint, 0, 0});
  });
}

Script& Script::minimise() {
  return add([] {
    // Calls the window directly, so its messages are sent during the pump and not queued.
    if (target()) target()->show_window(kShowMinimize);
  });
}

Script& Script::restore() {
  return add([] {
    if (target()) target()->show_window(kShowRestore);
  });
}

Script& Script::call(std::function<void()> fn) { return add(std::move(fn)); }

Script& Script::then_close() { return alt_f4(); }

// True as soon as the last step has been taken, even if its messages are still waiting to be read.
bool script_done() { return state().steps.empty(); }

// Takes a time on the virtual clock, not a duration from now, and arms the limit again if it has
// already fired.
void set_time_limit(uint32_t ms) {
  state().time_limit = ms;
  state().limit_fired = false;
}

void set_shift_state(uint8_t bits) { state().shift = bits; }
// Acts at once, with the window where it is now, and sends no message; the Script version waits
// for its turn.
void set_cursor(int x, int y) { state().cursor = to_desktop(x, y); }
void set_left_button(bool down) { state().left_button = down; }
void on_message_box(std::function<void(const MessageBoxRecord&)> listener) {
  state().message_box_listener = std::move(listener);
}
void on_opened_url(std::function<void(const std::string&)> listener) { state().url_listener = std::move(listener); }
void on_present(std::function<void(const PresentRecord&)> listener) { state().present_listener = std::move(listener); }
void set_foreground(bool foreground) { state().foreground = foreground; }
void set_clipboard(std::optional<std::string> utf8) { state().clipboard = std::move(utf8); }

void use_synthetic_font(bool on) { detail::set_synthetic_font(on); }

// The reference stays valid across reset(), which assigns into the same object, but the contents
// start afresh.
Records& records() { return state().records; }
Faults& faults() { return state().faults; }

WindowState window_state() {
  return state().window ? state().window->snapshot() : WindowState{};
}

std::vector<uint32_t> front_buffer() {
  return state().window ? state().window->pixels() : std::vector<uint32_t>{};
}

uint32_t front_pixel(int x, int y) {
  if (!state().window) return 0;
  const Size size = state().window->snapshot().client;
  // Points outside the client area read as 0, which cannot be told from a black pixel. The size
  // comes from the snapshot and not client_size(), so a minimised window can still be read.
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return 0;
  return state().window->pixels()[static_cast<size_t>(y) * size.width + x];
}

bool save_png(const std::string& path) {
  if (!state().window) return false;
  // The real client size even while minimised, to match the pixel rows.
  const Size size = state().window->snapshot().client;
  const std::vector<uint32_t>& pixels = state().window->pixels();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, size.width, size.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(size.width) * 3);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * size.width + x];
        // PNG wants red first, the reverse of the DIB order: 0x332211 is written as 33 22 11
        // (hex).
        row[3 * x] = static_cast<uint8_t>(p >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
}

}  // namespace headless

}  // namespace plat
