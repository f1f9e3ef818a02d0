#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plat/clock.h"
#include "plat/codepage.h"
#include "platform/common/queue.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_x11.h"

namespace plat::sdl {

namespace {

// A presented picture that waits longer than this for the loop to come back
// is put on the screen from inside present.
constexpr uint32_t kFrameMs = 16;

// Dirty rectangles kept apart; past this many, their bounding box goes.
constexpr size_t kMaxDirtyRects = 256;

// Win32's CW_USEDEFAULT size, as near as a fixed answer gets.
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

// How long a window manager may take to act on a full-screen request
// before the request counts as refused.
constexpr uint32_t kFullScreenGraceMs = 500;
constexpr uint32_t kFullScreenPollMs = 10;

struct Pointer {
  bool from_server = false;
  bool stale = true;  // an event came since the server was last asked
  Point desktop;
  Point logical;  // a full-screen window's client point, which SDL gives in the frame's pixels
  bool left_held = false;
};

Pointer& pointer() {
  static Pointer p;
  return p;
}

// The pointer as it is now. Before any event SDL's own idea is the last
// resort where no server answers (on X11 it follows only the pointer's raw
// motion, which a pointer put on a point, as remote desktops and test tools
// put it, never makes).
const Pointer& fresh_pointer(SDL_Window* window) {
  Pointer& p = pointer();
  if (!p.stale) return p;
  Point desktop;
  bool left = false;
  if (p.from_server && x11_query_pointer(window, desktop, left)) {
    p.desktop = desktop;
    p.left_held = left;
    p.stale = false;
  } else if (!p.from_server) {
    int gx = 0, gy = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
    p.desktop = Point{gx, gy};
    p.left_held = (buttons & SDL_BUTTON_LMASK) != 0;
    p.stale = false;
  }
  return p;
}

std::vector<SdlWindow*>& live_windows() {
  static std::vector<SdlWindow*> windows;
  return windows;
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SDL_Rect sdl_rect(const Rect& r) { return SDL_Rect{r.left, r.top, r.width(), r.height()}; }

// Blue, green, red bytes to XRGB8888. On little-endian machines four bytes
// read at once are the pixel plus the next one's blue; the last pixel of a
// row is read bytewise so that nothing past the row is touched.
void convert_row(const uint8_t* in, uint32_t* out, int64_t count) {
  int64_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 1 < count; ++i, in += 3) {
      uint32_t pixel;
      std::memcpy(&pixel, in, sizeof pixel);
      out[i] = pixel & 0xFFFFFF;
    }
  }
  for (; i < count; ++i, in += 3) {
    out[i] = static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
             (static_cast<uint32_t>(in[2]) << 16);
  }
}

// Writes a converted row over the front buffer's row and gives the columns
// [first, last) whose pixels changed; first == last when none did.
struct Span {
  int64_t first = 0, last = 0;
};
Span replace_row(const uint32_t* row, uint32_t* out, int64_t count) {
  // Mostly the same: the library's comparison settles that fastest.
  if (std::memcmp(row, out, static_cast<size_t>(count) * sizeof(uint32_t)) == 0) return Span{};
  int64_t first = 0;
  while (first < count && row[first] == out[first]) ++first;
  int64_t last = count;
  while (row[last - 1] == out[last - 1]) --last;
  std::memcpy(out + first, row + first, static_cast<size_t>(last - first) * sizeof(uint32_t));
  return Span{first, last};
}

}  // namespace

void note_window_pointer(const SdlWindow& window, int x, int y) {
  Pointer& p = pointer();
  if (p.from_server) {
    p.stale = true;
    return;
  }
  p.stale = false;
  if (window.full_screen()) {
    p.logical = Point{x, y};
  } else {
    p.desktop = Point{window.position().x + x, window.position().y + y};
  }
}

void note_window_left_button(bool held) {
  Pointer& p = pointer();
  p.left_held = held;
  if (p.from_server) p.stale = true;
}

void note_pointer_changed() {
  if (pointer().from_server) pointer().stale = true;
}

void use_server_pointer() { pointer().from_server = true; }

bool pointer_left_held() {
  const SdlWindow* window = window_for_id(0);
  return fresh_pointer(window != nullptr ? window->native() : nullptr).left_held;
}

SdlWindow* window_for_id(uint32_t window_id) {
  const auto& windows = live_windows();
  if (window_id == 0) return windows.empty() ? nullptr : windows.front();
  // Events still queued for a window that is gone belong to nobody.
  for (SdlWindow* window : windows) {
    if (SDL_GetWindowID(window->native()) == window_id) return window;
  }
  return nullptr;
}

void for_each_window(void (*fn)(SdlWindow&)) {
  // By index, without a copy: called on every pump, and no callee closes a
  // window.
  const auto& windows = live_windows();
  for (size_t i = 0; i < windows.size(); ++i) fn(*windows[i]);
}

SdlWindow::SdlWindow(const WindowDesc& desc, WindowProc proc) : Window(desc, proc) {}

SdlWindow::~SdlWindow() { close_native(); }

bool SdlWindow::open(int width, int height) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if ((desc_.style & kStyleCaption) != kStyleCaption) flags |= SDL_WINDOW_BORDERLESS;
  const std::string title = cp1252_to_utf8(desc_.title);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             flags);
  if (window_ == nullptr) return false;
  // Software rendering: the game draws every pixel itself and the copy is
  // small, so no driver is worth depending on.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  client_ = Size{width, height};
  // Black until a screen draws: the class background is never shown (the
  // window appears only with a whole frame, see set_placement).
  front_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  drawn_.assign(front_.size(), 0);
  undrawn_ = front_.size();
  if (renderer_ == nullptr || !make_texture()) {
    close_native();
    return false;
  }
  SDL_GetWindowPosition(window_, &position_.x, &position_.y);
  x11_background_black(window_);
  mark_dirty(Rect{0, 0, width, height});
  live_windows().push_back(this);
  SDL_StartTextInput();
  return true;
}

void SdlWindow::close_native() {
  auto& windows = live_windows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlWindow::on_destroyed() { close_native(); }

bool SdlWindow::make_texture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, client_.width,
                               client_.height);
  return texture_ != nullptr;
}

void SdlWindow::fill_front(uint32_t rgb) {
  std::fill(front_.begin(), front_.end(), rgb);
  note_drawn(Rect{0, 0, client_.width, client_.height});
  mark_dirty(Rect{0, 0, client_.width, client_.height});
}

// A buffer of a new size keeps nothing of the old picture: it starts black
// and waits for the screens to draw it whole.
void SdlWindow::resize_client(int width, int height) {
  front_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  drawn_.assign(front_.size(), 0);
  undrawn_ = front_.size();
  client_ = Size{width, height};
  dirty_ = Rect{};
  dirty_rects_.clear();
  if (renderer_ != nullptr) make_texture();
}

// Counts the pixels of the buffer that a present (or a fill) has reached
// since it took its size.
void SdlWindow::note_drawn(const Rect& area) {
  if (undrawn_ == 0) return;
  const Rect whole{0, 0, client_.width, client_.height};
  const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, whole.right),
               std::min(area.bottom, whole.bottom)};
  if (r == whole) {
    undrawn_ = 0;
  } else {
    for (int y = r.top; y < r.bottom; ++y) {
      uint8_t* row = drawn_.data() + static_cast<size_t>(y) * static_cast<size_t>(client_.width);
      for (int x = r.left; x < r.right; ++x) {
        undrawn_ -= row[x] == 0 ? 1 : 0;
        row[x] = 1;
      }
    }
  }
  if (undrawn_ == 0) std::vector<uint8_t>().swap(drawn_);
}

// The size, place and appearance asked for go to the native window together
// with the buffer's frame, which the display server paints at once wherever
// the window has no picture yet; the frame's own copy follows at the next
// flush.
void SdlWindow::place_native() {
  waiting_for_frame_ = false;
  undrawn_ = 0;
  std::vector<uint8_t>().swap(drawn_);
  if (full_screen_ || window_ == nullptr) return;
  x11_background_frame(window_, front_.data(), client_.width, client_.height);
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // Size first: the move then carries the new frame along, not the old one.
  if (width != client_.width || height != client_.height) SDL_SetWindowSize(window_, client_.width, client_.height);
  SDL_SetWindowPosition(window_, position_.x, position_.y);
  if (map_wanted_) {
    SDL_ShowWindow(window_);
    take_focus_once();
    on_screen_ = true;
  }
  force_flush_ = true;
}

// Rectangles that overlap merge into their bounding box, so that none is
// sent twice.
void SdlWindow::mark_dirty(const Rect& area) {
  if (area.empty()) return;
  if (dirty_.empty()) dirty_since_ms_ = time_ms();
  dirty_ = unite(dirty_, area);
  Rect grown = area;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < dirty_rects_.size(); ++i) {
      if (!overlap(dirty_rects_[i], grown)) continue;
      grown = unite(grown, dirty_rects_[i]);
      dirty_rects_.erase(dirty_rects_.begin() + static_cast<ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  dirty_rects_.push_back(grown);
  if (dirty_rects_.size() > kMaxDirtyRects) dirty_rects_.assign(1, dirty_);
}

void SdlWindow::become_visible() {
  if (visible_) return;
  visible_ = true;
  send(Msg::ShowWindow, 1, 0);
}

void SdlWindow::show(int show_cmd) {
  show_window(show_cmd);
  if (!painted_ && visible_) {
    painted_ = true;
    send(Msg::Paint);
  }
  // The procedure has painted what it paints: a window whose screens leave
  // part of it undrawn still appears, black there.
  if (waiting_for_frame_ && map_wanted_) place_native();
  flush();
}

void SdlWindow::show_window(int show_cmd) {
  if (window_ == nullptr) return;
  // The first appearance waits for a whole frame; the procedure hears of it
  // at once and may draw that frame then.
  if (!on_screen_ && !full_screen_ && show_cmd != 0 && show_cmd != kShowMinimize) {
    map_wanted_ = true;
    waiting_for_frame_ = true;
    become_visible();
    if (waiting_for_frame_ && undrawn_ == 0) place_native();
    return;
  }
  switch (show_cmd) {
    case 0:  // hide
      SDL_HideWindow(window_);
      visible_ = false;
      map_wanted_ = false;
      return;
    case kShowMinimize:
      SDL_ShowWindow(window_);
      SDL_MinimizeWindow(window_);
      on_screen_ = true;
      break;
    case kShowRestore:
      SDL_ShowWindow(window_);
      SDL_RestoreWindow(window_);
      take_focus_once();
      break;
    default:  // normal, maximised (the window has a fixed size) and the rest
      SDL_ShowWindow(window_);
      take_focus_once();
      break;
  }
  become_visible();
}

// A window appears in front with the keyboard, as a new top-level window
// does under the system the game was made for. Without a window manager
// (a bare X server) nobody else would ever give it the focus, and the game
// would count itself in the background for good.
void SdlWindow::take_focus_once() {
  if (focus_taken_) return;
  focus_taken_ = true;
  SDL_SetWindowInputFocus(window_);
}

void SdlWindow::set_placement(int x, int y, int width, int height) {
  if (window_ == nullptr) return;
  position_ = Point{x, y};
  const bool resize = width > 0 && height > 0 && (width != client_.width || height != client_.height);
  if (resize) resize_client(width, height);
  // In full screen the native window belongs to the display; the place and
  // size asked for are applied when full screen ends.
  if (!full_screen_) {
    visible_ = true;
    map_wanted_ = true;
    if (on_screen_ && !waiting_for_frame_ && !resize) {
      SDL_SetWindowPosition(window_, x, y);
      SDL_ShowWindow(window_);
      take_focus_once();
    } else {
      // A new size, or a first appearance: the native window keeps what it
      // shows until the screens have drawn the buffer whole.
      waiting_for_frame_ = true;
      if (undrawn_ == 0) place_native();
    }
  }
  if (resize) {
    // Only a real change is reported: the game places its window from its
    // own Size handler.
    send(Msg::Size, 0, make_point_lparam(width, height));
  }
}

bool SdlWindow::in_client(int x, int y) const {
  return x >= 0 && y >= 0 && x < client_.width && y < client_.height;
}

Point SdlWindow::cursor_client() const {
  const Pointer& p = fresh_pointer(window_);
  if (full_screen_ && !p.from_server) return p.logical;
  if (!full_screen_ || renderer_ == nullptr) {
    // Against the place we asked for: the window manager reports moves late,
    // and a drag that follows the cursor must not chase its own echo.
    return Point{p.desktop.x - position_.x, p.desktop.y - position_.y};
  }
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(renderer_, p.desktop.x - wx, p.desktop.y - wy, &lx, &ly);
  return Point{static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly))};
}

bool SdlWindow::is_foreground() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::present(const DibMemory& src, int src_left, int src_top_device, int width, int height,
                        int dst_x, int dst_y) {
  if (src.bits == nullptr || width <= 0 || height <= 0 || front_.empty()) return;
  // The source rectangle, in 64 bits so that no argument can overflow, is
  // cut to the section and then to where it lands in the client area.
  const int64_t off_x = int64_t{dst_x} - src_left;
  const int64_t off_y = int64_t{dst_y} - src_top_device;
  const int64_t left = std::max<int64_t>({src_left, 0, -off_x});
  const int64_t top = std::max<int64_t>({src_top_device, 0, -off_y});
  const int64_t right = std::min<int64_t>({int64_t{src_left} + width, src.width, client_.width - off_x});
  const int64_t bottom = std::min<int64_t>({int64_t{src_top_device} + height, src.rows, client_.height - off_y});
  if (right <= left || bottom <= top) return;
  // A screen repaints parts that look the same as before (a clip drawn at
  // rest, every tick); only the pixels that really changed are marked, so a
  // frame that changes nothing sends nothing to the display server.
  const int64_t count = right - left;
  row_.resize(static_cast<size_t>(count));
  int64_t changed_left = count, changed_right = 0, changed_top = bottom, changed_bottom = top;
  for (int64_t g = top; g < bottom; ++g) {
    convert_row(device_row(src, static_cast<int>(g)) + 3 * left, row_.data(), count);
    const Span span = replace_row(row_.data(), front_.data() + (g + off_y) * client_.width + (left + off_x), count);
    if (span.first == span.last) continue;
    changed_left = std::min(changed_left, span.first);
    changed_right = std::max(changed_right, span.last);
    changed_top = std::min(changed_top, g);
    changed_bottom = g + 1;
  }
  if (changed_top < changed_bottom) {
    mark_dirty(Rect{static_cast<int>(left + changed_left + off_x), static_cast<int>(changed_top + off_y),
                    static_cast<int>(left + changed_right + off_x), static_cast<int>(changed_bottom + off_y)});
  }
  note_drawn(Rect{static_cast<int>(left + off_x), static_cast<int>(top + off_y), static_cast<int>(right + off_x),
                  static_cast<int>(bottom + off_y)});
  if (waiting_for_frame_) {
    if (undrawn_ != 0) return;
    place_native();
    if (auto_flush_) flush();
    return;
  }
  // Everything a tick presents goes out together once the loop comes back;
  // only a handler that keeps presenting for longer shows frames of its own.
  // A window on the screen with no frame yet gets its first one at once:
  // the program may still be loading before its loop runs.
  if (!auto_flush_) return;
  if ((visible_ && !frame_shown_) || (!dirty_.empty() && time_ms() - dirty_since_ms_ >= kFrameMs)) flush();
}

void SdlWindow::flush() {
  // Nothing of a buffer the screens have not drawn whole goes out.
  if (renderer_ == nullptr || texture_ == nullptr || waiting_for_frame_) return;
  if (full_screen_ || !flush_to_surface()) flush_through_renderer();
  dirty_ = Rect{};
  dirty_rects_.clear();
  force_flush_ = false;
  if (visible_) frame_shown_ = true;
  ++flushes_;
}

// In a window the client area is the window's surface pixel for pixel:
// the changed rectangles are copied into it and only they are sent to the
// display server. An exposed window, or a flush with nothing marked, sends
// everything. False when the surface is not the client area as it stands
// (another pixel format, or a size change still on its way).
bool SdlWindow::flush_to_surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XRGB8888 || surface->w != client_.width ||
      surface->h != client_.height) {
    return false;
  }
  const Rect whole{0, 0, client_.width, client_.height};
  std::vector<SDL_Rect> rects;
  if (force_flush_ || dirty_rects_.empty()) {
    rects.push_back(sdl_rect(whole));
  } else {
    for (const Rect& r : dirty_rects_) rects.push_back(sdl_rect(r));
  }
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (const SDL_Rect& r : rects) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::memcpy(pixels + static_cast<ptrdiff_t>(y) * surface->pitch + 4 * static_cast<ptrdiff_t>(r.x),
                  front_.data() + static_cast<size_t>(y) * client_.width + r.x,
                  static_cast<size_t>(r.w) * sizeof(uint32_t));
    }
  }
  if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) return false;
  texture_stale_ = true;
  return true;
}

// The streaming texture takes the changed rectangles (all of the front
// buffer when window flushes went past it), then one present of the whole
// frame: the renderer's target does not keep the last one, and in scaled
// full screen the bars around it need clearing.
void SdlWindow::flush_through_renderer() {
  const int pitch = client_.width * static_cast<int>(sizeof(uint32_t));
  if (texture_stale_ || force_flush_) {
    SDL_UpdateTexture(texture_, nullptr, front_.data(), pitch);
    texture_stale_ = false;
  } else {
    for (const Rect& r : dirty_rects_) {
      const SDL_Rect area = sdl_rect(r);
      SDL_UpdateTexture(texture_, &area, front_.data() + static_cast<size_t>(r.top) * client_.width + r.left, pitch);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect whole{0, 0, client_.width, client_.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  SDL_RenderPresent(renderer_);
}

std::optional<std::string> SdlWindow::clipboard_oem_text(size_t max_chars) {
  if (!video_up() || !SDL_HasClipboardText()) return std::nullopt;
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return std::nullopt;
  std::string text = utf8_to_cp437(utf8);
  SDL_free(utf8);
  if (text.size() > max_chars) text.resize(max_chars);
  if (text.empty()) return std::nullopt;
  return text;
}

bool SdlWindow::set_display_mode(int width, int height, int /*bits_per_pixel*/) {
  if (window_ == nullptr || width <= 0 || height <= 0) return false;
  // Around the frame, the bars are black; so is what the server paints as
  // the window takes the display's size.
  if (!full_screen_) x11_background_black(window_);
  if (!full_screen_ && !cover_display(width, height)) return false;
  SDL_RenderSetLogicalSize(renderer_, width, height);
  full_screen_ = true;
  force_flush_ = true;
  return true;
}

// The display's own mode of that size when it has one; else the desktop's
// mode with the picture scaled into it, bars at the sides. Each counts only
// once the native window really covers the display: without a window
// manager nobody acts on SDL's full-screen request, and the window would
// keep its size while SDL draws for the whole display into it. Then the
// window covers the display by itself, borderless at the display's corner.
bool SdlWindow::cover_display(int width, int height) {
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect bounds{};
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  SDL_DisplayMode wanted{};
  wanted.w = width;
  wanted.h = height;
  SDL_DisplayMode mode{};
  if (SDL_GetClosestDisplayMode(display, &wanted, &mode) != nullptr && mode.w == width && mode.h == height) {
    SDL_SetWindowDisplayMode(window_, &mode);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0 &&
        native_covers(Rect{bounds.x, bounds.y, bounds.x + width, bounds.y + height})) {
      return true;
    }
    SDL_SetWindowFullscreen(window_, 0);
  }
  const Rect whole{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && native_covers(whole)) return true;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  if (native_covers(whole)) return true;
  put_back_windowed();
  return false;
}

// Waits a little for the window manager, if there is one, to do what was
// asked. A window that is not an X11 window is taken at SDL's word.
bool SdlWindow::native_covers(const Rect& area) {
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    // SDL takes the server's notices in, so its renderer sizes its surface.
    SDL_PumpEvents();
    Rect now;
    if (!x11_geometry(window_, now)) return true;
    if (now == area) return true;
    if (SDL_GetTicks() - start >= kFullScreenGraceMs) return false;
    SDL_Delay(kFullScreenPollMs);
  }
}

// The window shows the frame it had at once as it takes its size again.
void SdlWindow::put_back_windowed() {
  x11_background_frame(window_, front_.data(), client_.width, client_.height);
  SDL_SetWindowFullscreen(window_, 0);
  // No logical size in a window: the window is the client area, pixel for
  // pixel, whatever size it is given later.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_SetWindowSize(window_, client_.width, client_.height);
  SDL_SetWindowPosition(window_, position_.x, position_.y);
  SDL_PumpEvents();
}

bool SdlWindow::create_flip_surfaces() {
  fill_front(0);
  return true;
}

void SdlWindow::release_exclusive() {
  if (!full_screen_ || window_ == nullptr) return;
  full_screen_ = false;
  put_back_windowed();
  force_flush_ = true;
}

void SdlWindow::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
      if (!visible_) {
        visible_ = true;
        detail::enqueue(Message{this, Msg::ShowWindow, 1, 0});
      }
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      visible_ = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      expose_pending_ = true;
      force_flush_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      if (full_screen_ || event.data1 <= 0 || event.data2 <= 0) break;
      // The client area keeps the size the game gave it; a size forced on
      // the window from outside is only reported, so that the game can put
      // its window back.
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      if (w != client_.width || h != client_.height) {
        detail::enqueue(Message{this, Msg::Size, 0, make_point_lparam(client_.width, client_.height)});
      }
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      detail::enqueue(Message{this, Msg::Size, 1, 0});
      break;
    case SDL_WINDOWEVENT_RESTORED:
      detail::enqueue(Message{this, Msg::Size, 0, make_point_lparam(client_.width, client_.height)});
      force_flush_ = true;
      break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
      note_pointer_changed();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      detail::enqueue(Message{this, Msg::Activate, 1, 0});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      detail::enqueue(Message{this, Msg::Activate, 0, 0});
      break;
    default:
      break;
  }
}

void SdlWindow::end_batch() {
  if (!expose_pending_) return;
  expose_pending_ = false;
  detail::enqueue(Message{this, Msg::Paint, 0, 0});
}

}  // namespace plat::sdl

namespace plat {

std::unique_ptr<Window> create_window(const WindowDesc& desc, WindowProc proc, CreateFailure* failure) {
  auto fail = [failure](CreateFailure why) -> std::unique_ptr<Window> {
    if (failure != nullptr) *failure = why;
    return nullptr;
  };
  if (failure != nullptr) *failure = CreateFailure::None;
  // The class name is what the X11 window class is built from; it is read
  // when the window is made.
  if (!desc.class_name.empty()) setenv("SDL_VIDEO_X11_WMCLASS", desc.class_name.c_str(), 0);
  if (!sdl::ensure_video()) return fail(CreateFailure::NoDisplay);
  const bool chosen = desc.width > 0 && desc.height > 0;
  auto window = std::make_unique<sdl::SdlWindow>(desc, proc);
  if (!window->open(chosen ? desc.width : sdl::kDefaultWidth, chosen ? desc.height : sdl::kDefaultHeight)) {
    return fail(CreateFailure::CreateWindow);
  }
  // A procedure that refuses its Create message fails the creation.
  if (window->send(Msg::Create) == -1) {
    window->destroy();
    return fail(CreateFailure::CreateWindow);
  }
  return window;
}

}  // namespace plat
