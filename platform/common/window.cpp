/*
 * Keeps one mutex-guarded queue of window messages and carries them to window procedures. Posted
 * messages wait until peek_message, which first lets the backend add its own, takes the oldest;
 * dispatch then passes it to its target through send, which calls the procedure directly. Quitting
 * is a flag beside the queue, reported once the messages before it are gone.
 */
#include <deque>
#include <mutex>

#include "plat/window.h"
#include "platform/common/backend.h"
#include "platform/common/queue.h"

namespace plat {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<Message> messages;
  // A flag rather than a message, so repeated post_quit calls merge into one quit with the latest
  // code.
  bool quit_posted = false;
  int quit_code = 0;
};

// Never destroyed: windows and mixer notices may still touch it from static
// destructors.
Queue& queue() {
  static Queue* const q = new Queue;
  return *q;
}

// A backend may leave wake unset when nothing needs waking.
void wake_backend() {
  if (detail::backend().wake) detail::backend().wake();
}

}  // namespace

namespace detail {

void enqueue(const Message& message) {
  std::lock_guard lock(queue().mutex);
  queue().messages.push_back(message);
}

bool queue_empty() {
  std::lock_guard lock(queue().mutex);
  // A pending quit counts as content, so an idle wait does not sleep through it.
  return queue().messages.empty() && !queue().quit_posted;
}

void clear_queue() {
  std::lock_guard lock(queue().mutex);
  queue().messages.clear();
  queue().quit_posted = false;
  queue().quit_code = 0;
}

}  // namespace detail

Window::Window(const WindowDesc& desc, WindowProc proc) : desc_(desc), proc_(proc) {}

Window::~Window() {
  // Messages still queued for this window would reach freed memory.
  std::lock_guard lock(queue().mutex);
  std::erase_if(queue().messages, [this](const Message& m) { return m.target == this; });
}

intptr_t Window::send(Msg msg, uintptr_t wparam, intptr_t lparam) {
  if (destroyed_) return 0;
  return proc_(*this, Message{this, msg, wparam, lparam});
}

void Window::post(Msg msg, uintptr_t wparam, intptr_t lparam) {
  detail::enqueue(Message{this, msg, wparam, lparam});
  wake_backend();
}

void Window::destroy() {
  if (destroyed_) return;
  // The flag is set after the procedure returns, so messages it sends to the window while handling
  // Destroy still arrive.
  proc_(*this, Message{this, Msg::Destroy, 0, 0});
  destroyed_ = true;
  on_destroyed();
}

bool peek_message(Message& out) {
  // Must come before the lock: pumping calls enqueue, which takes the same non-recursive mutex.
  detail::backend().pump_events();
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  if (!q.messages.empty()) {
    out = q.messages.front();
    q.messages.pop_front();
    return true;
  }
  if (q.quit_posted) {
    q.quit_posted = false;
    out = Message{nullptr, Msg::Quit, static_cast<uintptr_t>(q.quit_code), 0};
    return true;
  }
  return false;
}

intptr_t dispatch(const Message& message) {
  // Quit has no target, and a post may outlive destroy(), so both end here.
  if (message.target == nullptr || message.target->destroyed()) return 0;
  return message.target->send(message.msg, message.wparam, message.lparam);
}

intptr_t default_handle(Window& window, const Message& message) {
  switch (message.msg) {
    case Msg::Close:
      window.destroy();
      return 0;
    case Msg::SysKeyDown:
      // The close key only works for classes that keep their Close command.
      if (message.wparam == static_cast<uintptr_t>(vk::F4) && (message.lparam & kKeyAltDown) &&
          !(window.desc().class_style & kClassNoClose)) {
        // Posted, not sent, so the close runs as a later message of its own: SysCommand, then
        // Close, then destroy().
        window.post(Msg::SysCommand, sc::Close, 0);
      }
      return 0;
    case Msg::SysCommand:
      // The low four bits are dropped before comparing, as Windows keeps them for its own use in
      // this command.
      switch (message.wparam & 0xFFF0) {
        case sc::Close:
          window.send(Msg::Close);
          break;
        case sc::Minimize:
          window.show_window(kShowMinimize);
          break;
        case sc::Restore:
          window.show_window(kShowRestore);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

void post_quit(int exit_code) {
  // The lock is still held when the backend is woken, so its wake function must not touch the
  // queue.
  std::lock_guard lock(queue().mutex);
  queue().quit_posted = true;
  queue().quit_code = exit_code;
  wake_backend();
}

}  // namespace plat
