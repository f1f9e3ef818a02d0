#pragma once

// The SDL window behind plat::Window. The game draws into its own 24-bit
// sections and presents rectangles of them; those land in a CPU front
// buffer, and the rectangles that changed go to the screen together, once,
// when the loop next pumps events or waits (or when presents have waited
// unseen for a frame's time): in a window straight into the window's own
// surface, which sends the display server those rectangles alone; in full
// screen through one streaming texture that the renderer scales.
//
// The window appears, and takes a new size, only together with a frame of
// that size drawn whole: until the screens have presented every pixel of
// the buffer (which starts black at each size), the native window keeps
// its old size, place and picture, or stays hidden, and nothing of the
// buffer is shown. The frame then also becomes what the display server
// paints by itself when the window appears or changes size, so neither a
// fill nor the old picture is seen before the frame's own copy arrives.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "plat/window.h"

namespace plat::sdl {

class SdlWindow final : public Window {
 public:
  SdlWindow(const WindowDesc& desc, WindowProc proc);
  ~SdlWindow() override;

  // Makes the native window, renderer and texture; false when SDL refuses.
  bool open(int width, int height);

  void show(int show_cmd) override;
  void show_window(int show_cmd) override;
  void set_placement(int x, int y, int width, int height) override;
  void set_region(const Rect& region) override { region_ = region; }
  Size client_size() const override { return client_; }
  Point position() const override { return position_; }
  Point cursor_client() const override;
  bool is_foreground() const override;
  void present(const DibMemory& src, int src_left, int src_top_device, int width, int height, int dst_x,
               int dst_y) override;
  std::optional<std::string> clipboard_oem_text(size_t max_chars) override;

  bool acquire_exclusive() override { return true; }
  bool set_display_mode(int width, int height, int bits_per_pixel) override;
  bool create_flip_surfaces() override;
  void release_exclusive() override;

  // Puts the dirty part of the front buffer on the screen.
  void flush();
  // Flushes so far, for tests and benchmarks.
  uint64_t flush_count() const { return flushes_; }
  bool needs_flush() const { return !waiting_for_frame_ && (force_flush_ || !dirty_.empty()); }
  // The native window waits for a frame of the buffer's size drawn whole
  // before it appears or changes its size and place.
  bool waiting_for_frame() const { return waiting_for_frame_; }
  // Turns native window events into window messages.
  void handle_window_event(const SDL_WindowEvent& event);
  // After a batch of events: one Paint however many exposures came.
  void end_batch();
  bool double_clicks() const { return (desc_.class_style & kClassDblClks) != 0; }
  // A point of the window's own pixels lies on the client area.
  bool in_client(int x, int y) const;

  // For tests and benchmarks.
  SDL_Window* native() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool full_screen() const { return full_screen_; }
  // The front buffer as 0xRRGGBB, row-major from the top.
  const std::vector<uint32_t>& front_buffer() const { return front_; }
  // Presents no longer flush on their own after a frame's time.
  void set_auto_flush(bool on) { auto_flush_ = on; }

 protected:
  void on_destroyed() override;

 private:
  void close_native();
  bool make_texture();
  void resize_client(int width, int height);
  void fill_front(uint32_t rgb);
  void note_drawn(const Rect& area);
  void place_native();
  void mark_dirty(const Rect& area);
  bool flush_to_surface();
  void flush_through_renderer();
  void become_visible();
  void take_focus_once();
  bool cover_display(int width, int height);
  bool native_covers(const Rect& area);
  void put_back_windowed();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> front_;  // client_.width x client_.height, XRGB8888
  std::vector<uint32_t> row_;    // a presented row, converted, before it goes into front_
  Size client_;
  Point position_;               // where we last put the window
  Rect dirty_;                   // in client pixels, all of dirty_rects_; empty when clean
  std::vector<Rect> dirty_rects_;  // apart from each other
  bool texture_stale_ = false;     // the surface got frames the texture did not
  Rect region_;
  bool force_flush_ = false;     // exposed: show the front buffer even if clean
  bool expose_pending_ = false;
  bool visible_ = false;         // as last told to the procedure
  bool painted_ = false;         // show() paints synchronously the first time
  bool full_screen_ = false;
  bool focus_taken_ = false;
  bool auto_flush_ = true;
  uint32_t dirty_since_ms_ = 0;  // when the first unseen present came
  uint64_t flushes_ = 0;
  bool frame_shown_ = false;     // a flush has reached the window while shown
  // Pixels of the buffer no present has reached since it took its size
  // (1 in drawn_ once one has); drawn_ is empty once none is left.
  std::vector<uint8_t> drawn_;
  size_t undrawn_ = 0;
  bool waiting_for_frame_ = false;  // a size, place or appearance waits for a whole frame
  bool map_wanted_ = false;         // shown by show or a placement, maybe still waiting
  bool on_screen_ = false;          // the native window has appeared with a frame
};

// The pointer as the windows' events tell of it: each motion, button,
// enter or leave event says it changed. The X server is then asked once
// where it is, as a desktop point, and whether the left button is held;
// the answer stands until the next event, so a drag that moves the window
// under a still pointer reads the pointer where it is, not where the window
// was. Without an X server the events' own client points, taken against
// the place the window was put at, are all there is.
void note_window_pointer(const SdlWindow& window, int x, int y);
void note_window_left_button(bool held);
void note_pointer_changed();
// The X server answers for the pointer.
void use_server_pointer();
bool pointer_left_held();

// The live window with this SDL id, or the first live one for id 0 (events
// that name no window); nullptr when there is none.
SdlWindow* window_for_id(uint32_t window_id);
void for_each_window(void (*fn)(SdlWindow&));

}  // namespace plat::sdl
