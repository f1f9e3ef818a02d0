/*
 * Owns a platform window, turns its messages into calls on handler methods and runs the loop that
 * alternates those messages with timed ticks. Create makes the window and ties it to this object
 * through the window's user data, where WindowProc looks the object up before passing a message to
 * HandleMessage. Run then dispatches messages and calls OnTick until a quit message arrives.
 * MoveTo, the size handler and LeaveFullScreen share the saved position and client size, so a
 * placement set by one is what the others restore. Present copies the bitmaps the screens draw
 * into the window.
 */
#include "engine/window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/image/bitmap.h"
#include "plat/clock.h"
#include "plat/system.h"

namespace {

constexpr size_t kMaxTitleLength = 1023;

// Unpacks a packed coordinate pair: 0x00140064 gives x = 100 from the low half and y = 20 from the
// high half.
int low_word(intptr_t value) { return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFF); }
int high_word(intptr_t value) { return static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF); }

}  // namespace

OWindow::OWindow() = default;

OWindow::~OWindow() {
  // The window owns its command items, so an item must not be deleted elsewhere while it is
  // listed.
  for (OCommandItem* item : m_CommandItems) delete item;
  m_CommandItems.clear();
  // Messages that still reach the window while it goes must not call into
  // this half-destroyed object.
  if (m_Window) m_Window->set_user_data(nullptr);
}

void OWindow::OnCloseRequest() {
  // Set before Close is called: Close looks at this flag, and with it clear would come straight
  // back here.
  m_CloseConfirmed = true;
  Close();
}

void OWindow::Restore(bool restore) {
  if (m_Window) m_Window->show_window(restore ? plat::kShowRestore : plat::kShowMinimize);
}

uint32_t OWindow::WindowStyle() const {
  uint32_t style = plat::kStylePopup | plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleThickFrame |
                   plat::kStyleMinimizeBox | plat::kStyleMaximizeBox;
  if (m_NoCaption) style &= ~(plat::kStyleCaption | plat::kStyleSysMenu);
  if (m_FixedSize) style &= ~plat::kStyleThickFrame;
  // The system menu bit is in every result, whatever the two flags took away.
  return style | plat::kStyleSysMenu;
}

// Returns false when the window cannot be made or OnCreate refuses; in the second case OnDestroy
// has already run.
bool OWindow::Create(const char* title, const char* class_name, int width, int height, int show_command) {
  // A size counts only when both parts are non-zero; otherwise the members keep their values until
  // the real client size is read below.
  if (width != 0 && height != 0) {
    m_ClientWidth = width;
    m_ClientHeight = height;
  }
  m_ShowCommand = show_command;

  plat::WindowDesc desc;
  desc.title = title ? title : "";
  if (desc.title.size() > kMaxTitleLength) desc.title.resize(kMaxTitleLength);
  desc.class_name = class_name ? class_name : "";
  // Either size 0 lets the system choose both.
  desc.width = (width != 0 && height != 0) ? width : 0;
  desc.height = (width != 0 && height != 0) ? height : 0;
  desc.background_rgb = m_BackgroundColour & 0xFFFFFF;
  desc.style = WindowStyle();
  desc.class_style = plat::kClassDblClks | plat::kClassNoClose;

  plat::CreateFailure failure = plat::CreateFailure::None;
  m_Window = plat::create_window(desc, &OWindow::WindowProc, &failure);
  if (!m_Window) {
    // Without a display the backend has already said why, and a box could
    // only repeat it less truly on standard error.
    if (failure == plat::CreateFailure::NoDisplay) return false;
    plat::message_box(failure == plat::CreateFailure::RegisterClass ? "Can't register window class"
                                                                     : "Can't create window",
                      "Error", plat::kMbOk);
    return false;
  }
  // From here WindowProc can find this object. A message that arrives while the pointer is null
  // gets the platform's default handling.
  m_Window->set_user_data(this);
  m_Title = desc.title;
  // The size actually obtained replaces the requested one, which also covers a size the system
  // chose. It is read before OnCreate so that OnCreate sees the final values.
  const plat::Size client = m_Window->client_size();
  m_ClientWidth = client.width;
  m_ClientHeight = client.height;

  if (!OnCreate()) {
    OnDestroy();
    return false;
  }
  return true;
}

void OWindow::Show() {
  if (m_Window) m_Window->show(m_ShowCommand);
}

int OWindow::Run() {
  const unsigned period = plat::timer_min_period();
  // Remembered so that the period is ended only if it was really begun.
  const bool period_set = period != 0 && plat::timer_begin_period(period);

  m_LastTickTime = plat::time_ms();
  plat::Message message;
  for (;;) {
    // Waiting messages go first: a tick is considered only once the queue is empty.
    if (plat::peek_message(message)) {
      if (message.msg == plat::Msg::Quit) break;
      plat::dispatch(message);
      continue;
    }
    const uint32_t now = plat::time_ms();
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 gives 32.
    const uint32_t elapsed = now - m_LastTickTime;
    if (elapsed >= static_cast<uint32_t>(m_TickInterval)) {
      // Late ticks are not made up. With an interval of 20 and 65 ms gone, OnTick runs once with
      // 65 and the next interval counts from now.
      m_LastTickTime = now;
      OnTick(elapsed);
    } else {
      plat::idle_wait_until(m_LastTickTime + static_cast<uint32_t>(m_TickInterval));
    }
  }

  if (period_set) plat::timer_end_period(period);
  OnDestroy();
  // The loop ends only on the quit message, so this is the code given to post_quit, 0 when the
  // window was destroyed.
  return static_cast<int>(message.wparam);
}

intptr_t OWindow::WindowProc(plat::Window& window, const plat::Message& message) {
  auto* self = static_cast<OWindow*>(window.user_data());
  if (self == nullptr) return plat::default_handle(window, message);
  return self->HandleMessage(message);
}

intptr_t OWindow::HandleMessage(const plat::Message& message) {
  using plat::Msg;
  plat::Window& window = *message.target;
  // Unpacked for every message, but meaningful only in the key and mouse cases below.
  const int key = static_cast<int>(message.wparam);
  const int x = low_word(message.lparam);
  const int y = high_word(message.lparam);
  switch (message.msg) {
    case Msg::Create:
      return 0;
    case Msg::Destroy:
      plat::post_quit(0);
      return 0;
    case Msg::Size: {
      const plat::Size client = window.client_size();
      // The first non-empty size after an activation puts the window back at its saved position.
      // While the client area is empty the flag stays set, so the restore waits for a later size
      // message.
      if (m_ActivationPending && client.width > 0 && client.height > 0) {
        window.set_placement(m_SavedX, m_SavedY, m_ClientWidth, m_ClientHeight);
        m_ActivationPending = false;
      }
      OnSize();
      return 0;
    }
    case Msg::Activate:
      m_ActivationPending = true;
      OnActivate();
      return 0;
    case Msg::Paint:
      // Clear only while OnPaint runs for a paint message; the show message below paints with the
      // flag as it stands.
      m_OwnDC = false;
      OnPaint();
      m_OwnDC = true;
      return 0;
    case Msg::ShowWindow:
      OnPaint();
      return 0;
    case Msg::KeyDown:
      OnKeyDown(key, GetShiftState());
      return 0;
    case Msg::KeyUp:
      OnKeyUp(key, GetShiftState());
      return 0;
    case Msg::Char:
      // Only the low byte is used, and it is sign-extended: 65 arrives as 65, but 233 arrives as
      // -23. Handlers must expect negative codes for bytes above 127.
      OnChar(static_cast<signed char>(static_cast<uint8_t>(message.wparam)), GetShiftState());
      return 0;
    case Msg::SysKeyDown:
      if (key == plat::vk::F4) {
        if (m_CloseConfirmed) {
          Close();
        } else {
          OnCloseRequest();
        }
      } else if (key == plat::vk::Menu) {
        // Alt is the one system key passed on as an ordinary key press; its release is treated the
        // same way below.
        OnKeyDown(plat::vk::Menu, GetShiftState());
      }
      return plat::default_handle(window, message);
    case Msg::SysKeyUp:
      if (key == plat::vk::Menu) OnKeyUp(plat::vk::Menu, GetShiftState());
      return plat::default_handle(window, message);
    case Msg::Command:
      for (OCommandItem* item : m_CommandItems) {
        // Only the low 16 bits carry the id, and each item with that id is reported. OnCommand
        // must not add or remove items while this loop runs.
        if (item->m_Id == (message.wparam & 0xFFFF)) OnCommand(item);
      }
      return 0;
    case Msg::SysCommand:
      // The window cannot be moved, maximised or given a keyboard menu by
      // the system.
      if (message.wparam == plat::sc::Move || message.wparam == plat::sc::Maximize ||
          message.wparam == plat::sc::KeyMenu) {
        return 0;
      }
      return plat::default_handle(window, message);
    case Msg::MouseMove:
      OnMouseMove(x, y);
      return plat::default_handle(window, message);
    case Msg::LButtonDown:
      OnLButtonDown(x, y);
      return plat::default_handle(window, message);
    case Msg::LButtonUp:
      OnLButtonUp(x, y);
      return plat::default_handle(window, message);
    case Msg::LButtonDblClk:
      OnLButtonDblClk(x, y);
      return 0;
    case Msg::RButtonDown:
      OnRButtonDown(x, y);
      return 0;
    case Msg::RButtonUp:
      OnRButtonUp(x, y);
      return 0;
    default:
      return plat::default_handle(window, message);
  }
}

// Closing takes two steps: the first call goes to OnCloseRequest, which confirms and calls back
// here, and only then is the close message sent.
void OWindow::Close() {
  if (m_CloseConfirmed) {
    if (m_Window) m_Window->send(plat::Msg::Close);
  } else {
    OnCloseRequest();
  }
}

// Refused in full screen. Otherwise the position is saved even without a window, and a zero width
// or height keeps the current client size.
bool OWindow::MoveTo(int x, int y, int width, int height) {
  if (m_FullScreen) return false;
  m_SavedX = x;
  m_SavedY = y;
  if (width != 0 && height != 0) {
    m_ClientWidth = width;
    m_ClientHeight = height;
  }
  if (m_Window) m_Window->set_placement(x, y, m_ClientWidth, m_ClientHeight);
  return true;
}

void OWindow::GetMousePosition(int& x, int& y) const {
  // Without a window x and y are left untouched, so callers should set them beforehand.
  if (!m_Window) return;
  const plat::Point p = m_Window->cursor_client();
  x = p.x;
  y = p.y;
}

void OWindow::GetScreenSize(int& width, int& height) const {
  const plat::Size size = plat::desktop_size();
  width = size.width;
  height = size.height;
}

int OWindow::GetShiftState() { return plat::async_shift_state(); }

bool OWindow::IsLeftButtonDown() { return plat::async_left_button(); }

bool OWindow::IsForeground() const { return m_Window && m_Window->is_foreground(); }

void OWindow::Present(const OBitmap* bitmap, int x, int y, const plat::Rect* rect) {
  if (bitmap == nullptr || !m_Window) return;
  const OBitmapData* data = bitmap->m_Data;
  if (data == nullptr || data->m_Section == nullptr || !data->m_Section->m_Dib) return;
  const plat::DibMemory& memory = *data->m_Section->m_Dib;

  int left = 0, top = 0, width = data->m_Width, height = data->m_Height;
  if (rect != nullptr) {
    left = rect->left;
    top = rect->top;
    width = std::abs(rect->right - rect->left);
    height = std::abs(rect->bottom - rect->top);
  }
  // Rectangles of sprites that left the screen reach past the bitmap: copy
  // only the part inside it.
  const int right = std::min(left + width, data->m_Width);
  const int bottom = std::min(top + height, data->m_Height);
  // Clamped only after right and bottom were worked out from the unclamped corner: a left of -10
  // with width 50 ends at 40, so 40 columns are copied. Clamping first would copy 50.
  left = std::max(left, 0);
  top = std::max(top, 0);
  if (right <= left || bottom <= top) return;

  // Image row r of a bitmap placed at the bottom of its section is top-down
  // device row (section height - bitmap height) + 1 + r; for a bitmap as tall
  // as its section that is r + 1, below the spare row.
  const int device_top = top + (memory.height - data->m_Height) + 1;
  // The source column adds the bitmap's place within its section, while the destination uses the
  // clamped corner alone. For a section 100 high, a bitmap 60 high starts at device row 41.
  m_Window->present(memory, left + data->m_PlaceX, device_top, right - left, bottom - top, x + left, y + top);
}

// The buffer needs room for count + 1 characters, since the terminator follows up to count
// characters of text. If no text is available the buffer is not changed.
void OWindow::GetClipboardText(char* buffer, int count) {
  if (!m_Window || buffer == nullptr || count < 0) return;
  const std::optional<std::string> text = m_Window->clipboard_oem_text(static_cast<size_t>(count));
  if (!text) return;
  const size_t n = std::min(text->size(), static_cast<size_t>(count));
  std::memcpy(buffer, text->data(), n);
  buffer[n] = '\0';
}

bool OWindow::EnterFullScreen() {
  if (m_ExclusiveHeld) return true;
  const plat::OsVersion version = plat::os_version();
  if (version.major <= 4 && version.minor <= 9) return false;
  if (!m_Window) return false;

  m_FullScreen = false;
  m_Window->set_region(plat::Rect{0, 0, m_ClientWidth, m_ClientHeight});
  if (!m_Window->acquire_exclusive()) return false;
  // Recorded at once, so that LeaveFullScreen releases the exclusive hold if a later step fails.
  m_ExclusiveHeld = true;

  bool mode_set = false;
  // Tries the deepest colour first and keeps the first mode accepted.
  for (const int bits : {32, 24, 16}) {
    if (m_Window->set_display_mode(800, 600, bits)) {
      mode_set = true;
      break;
    }
  }
  if (!mode_set || !m_Window->create_flip_surfaces()) {
    LeaveFullScreen();
    return false;
  }
  // Set only when every step has succeeded; from then on MoveTo refuses to move the window.
  m_FullScreen = true;
  return true;
}

// Also the cleanup for a failed EnterFullScreen, so it copes with a partly finished switch: the
// hold is released only if it was taken, and the saved placement is applied either way.
bool OWindow::LeaveFullScreen() {
  m_FullScreen = false;
  if (m_ExclusiveHeld && m_Window) {
    m_Window->release_exclusive();
  }
  m_ExclusiveHeld = false;
  if (m_Window) m_Window->set_placement(m_SavedX, m_SavedY, m_ClientWidth, m_ClientHeight);
  return true;
}
