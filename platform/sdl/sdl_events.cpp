// SDL events into the thread's message queue, and the idle wait.

#include <SDL.h>

#include <vector>

#include "plat/clock.h"
#include "plat/input.h"
#include "platform/common/queue.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"

namespace plat::sdl {

namespace {

void enqueue_all(const std::vector<Message>& messages) {
  for (const Message& message : messages) detail::enqueue(message);
}

// The window manager's close button, a quit signal and the game's own
// Alt+F4 all end the same way.
void enqueue_close_key(SdlWindow* window) {
  RawKey key;
  key.vk = vk::F4;
  key.mods.alt = true;
  enqueue_all(translate_key(window, key));
}

void handle_key(const SDL_KeyboardEvent& event) {
  const int code = keysym_to_vk(event.keysym);
  if (code == 0) return;
  RawKey key;
  key.vk = code;
  key.pressed = event.type == SDL_KEYDOWN;
  key.mods = key_mods_from_sdl(event.keysym.mod);
  enqueue_all(translate_key(window_for_id(event.windowID), key));
}

void handle_button(const SDL_MouseButtonEvent& event) {
  MouseButton button;
  switch (event.button) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
    default: return;
  }
  SdlWindow* window = window_for_id(event.windowID);
  if (window == nullptr) return;
  note_window_pointer(*window, event.x, event.y);
  if (button == MouseButton::Left) {
    const bool pressed = event.state == SDL_PRESSED;
    note_window_left_button(pressed);
    // While the button is held the pointer's moves keep coming, outside the
    // window too: a drag follows them (SDL drops them otherwise).
    SDL_CaptureMouse(pressed ? SDL_TRUE : SDL_FALSE);
  }
  // Without the double-click class style every press is a plain press.
  const int clicks = window->double_clicks() ? event.clicks : 1;
  enqueue_all(translate_button(window, button, event.state == SDL_PRESSED, clicks, event.x, event.y));
}

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (SdlWindow* window = window_for_id(0)) enqueue_close_key(window);
      return;
    case SDL_WINDOWEVENT:
      if (SdlWindow* window = window_for_id(event.window.windowID)) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          enqueue_close_key(window);
        } else {
          window->handle_window_event(event.window);
        }
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (window_for_id(event.key.windowID) != nullptr) handle_key(event.key);
      return;
    case SDL_TEXTINPUT:
      if (SdlWindow* window = window_for_id(event.text.windowID)) {
        enqueue_all(translate_text(window, event.text.text, key_mods_from_sdl(SDL_GetModState())));
      }
      return;
    case SDL_MOUSEMOTION:
      if (SdlWindow* window = window_for_id(event.motion.windowID)) {
        note_window_pointer(*window, event.motion.x, event.motion.y);
        // Only the captured pointer moves outside the client area; the game
        // hears of moves over its window alone.
        if (window->in_client(event.motion.x, event.motion.y)) {
          detail::enqueue(translate_motion(window, event.motion.x, event.motion.y));
        }
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handle_button(event.button);
      return;
    default:
      if (event.type == wake_event_type()) wake_consumed();
      return;
  }
}

void flush_window(SdlWindow& window) {
  if (window.needs_flush()) window.flush();
}

}  // namespace

}  // namespace plat::sdl

namespace plat {

namespace sdl::entries {

void pump_events() {
  if (!sdl::video_up()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) sdl::handle_event(event);
  sdl::for_each_window([](sdl::SdlWindow& window) { window.end_batch(); });
  // What the messages dispatched since the last pump drew goes out once
  // they are all handled; a long stream of them is covered by present's
  // own frame-time flush.
  if (detail::queue_empty()) sdl::for_each_window(sdl::flush_window);
}

}  // namespace sdl::entries

void idle_wait_until(uint32_t deadline_ms) {
  if (!detail::queue_empty()) return;
  if (!sdl::video_up()) {
    const auto remaining = static_cast<int32_t>(deadline_ms - time_ms());
    if (remaining > 0) SDL_Delay(static_cast<uint32_t>(remaining));
    return;
  }
  sdl::for_each_window(sdl::flush_window);
  // Differences of the wrapping clock, read as signed: a deadline up to
  // 2^31 ms behind counts as passed.
  const auto remaining = static_cast<int32_t>(deadline_ms - time_ms());
  if (remaining <= 0) return;
  SDL_WaitEventTimeout(nullptr, remaining);
}

}  // namespace plat
