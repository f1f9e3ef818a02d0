// The SDL backend on a real (virtual) display: runs under xvfb-run; without
// a display it skips, or fails where one is required (tests/support/display.h).

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plat/clock.h"
#include "plat/dib.h"
#include "plat/input.h"
#include "plat/window.h"
#include "platform/common/queue.h"
#include "platform/sdl/sdl_probe.h"
#include "tests/support/display.h"
#include "tests/support/x11_driver.h"

namespace {

using plat::Message;
using plat::Msg;
namespace probe = plat::sdl::probe;

std::vector<Message> g_sent;                       // every message the procedure got
std::function<void(plat::Window&, const Message&)> g_on_message;

intptr_t record_proc(plat::Window& window, const Message& message) {
  g_sent.push_back(message);
  if (g_on_message) g_on_message(window, message);
  return 0;
}

uint32_t pattern(int x, int image_y) {
  return ((static_cast<uint32_t>(x) * 7 & 0xFF) << 16) | ((static_cast<uint32_t>(image_y) * 3 & 0xFF) << 8) |
         (static_cast<uint32_t>(x + image_y) & 0xFF);
}

// Device row g, column x of the section as 0xRRGGBB.
uint32_t dib_pixel(const plat::DibMemory& dib, int x, int g) {
  const uint8_t* p = plat::device_row(dib, g) + 3 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

void put_dib_pixel(plat::DibMemory& dib, int x, int g, uint32_t rgb) {
  uint8_t* p = plat::device_row(dib, g) + 3 * x;
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
}

// Image row y is device row y + 1; the spare device row 0 gets its own colour.
std::unique_ptr<plat::DibMemory> make_pattern(int width, int height) {
  auto dib = plat::allocate_dib_24(width, height);
  for (int x = 0; x < width; ++x) put_dib_pixel(*dib, x, 0, 0x123456);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) put_dib_pixel(*dib, x, y + 1, pattern(x, y));
  }
  return dib;
}

std::vector<uint32_t> read_screen(const plat::Window& window, int width, int height) {
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(probe::read_presented(window, width, height, pixels)) << probe::last_error();
  return pixels;
}

std::vector<Message> drain_queue() {
  std::vector<Message> out;
  Message message;
  while (plat::peek_message(message)) out.push_back(message);
  return out;
}

class SdlSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sent.clear();
    g_on_message = nullptr;
    plat::WindowDesc desc;
    desc.title = "Vorlix";
    desc.class_name = "OMainWindow";
    desc.width = 800;
    desc.height = 600;
    desc.background_rgb = 0xCCCCFF;
    desc.style = 0x800B0000;
    desc.class_style = plat::kClassDblClks | plat::kClassNoClose;
    plat::CreateFailure failure = plat::CreateFailure::None;
    owner_ = plat::create_window(desc, record_proc, &failure);
    if (failure == plat::CreateFailure::NoDisplay) VORLIX_NO_DISPLAY(probe::last_error());
    ASSERT_NE(owner_, nullptr) << probe::last_error();
    window_ = owner_.get();
    plat::detail::clear_queue();
  }

  void TearDown() override {
    if (owner_) owner_->destroy();
    owner_.reset();
    drain_queue();
    plat::detail::clear_queue();
    g_on_message = nullptr;
  }

  // Waits for SDL and the X server to agree, then takes what came.
  std::vector<Message> settle() {
    std::vector<Message> out;
    for (int i = 0; i < 10; ++i) {
      probe::delay_ms(10);
      for (const Message& m : drain_queue()) out.push_back(m);
    }
    return out;
  }

  // The pointer is known from the events its moves make: they are taken
  // in until the window reads the pointer where it should be, for at most
  // five seconds.
  plat::Point cursor_after_events(plat::Point expected) {
    const uint32_t start = plat::time_ms();
    while (window_->cursor_client() != expected && plat::time_ms() - start < 5000) {
      probe::delay_ms(2);
      drain_queue();
    }
    return window_->cursor_client();
  }

  bool left_button_after_events(bool expected) {
    const uint32_t start = plat::time_ms();
    while (plat::async_left_button() != expected && plat::time_ms() - start < 5000) {
      probe::delay_ms(2);
      drain_queue();
    }
    return plat::async_left_button();
  }

  std::unique_ptr<plat::Window> owner_;
  plat::Window* window_ = nullptr;
};

TEST_F(SdlSmoke, CreateSendsCreateAndMakesABorderlessWindowOfTheClientSize) {
  ASSERT_FALSE(g_sent.empty());
  EXPECT_EQ(g_sent.front().msg, Msg::Create);
  window_->show(plat::kShowNormal);
  EXPECT_EQ(window_->client_size(), (plat::Size{800, 600}));
  const probe::NativeWindow native = probe::native_window(*window_);
  EXPECT_EQ(native.width, 800);
  EXPECT_EQ(native.height, 600);
  EXPECT_TRUE(native.borderless);
  EXPECT_FALSE(native.resizable);
  EXPECT_TRUE(native.shown);
  EXPECT_EQ(native.title, "Vorlix");
  // The first show tells the procedure and paints synchronously.
  bool shown = false, painted = false;
  for (const Message& m : g_sent) {
    shown |= m.msg == Msg::ShowWindow;
    painted |= m.msg == Msg::Paint;
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(painted);
  // Nothing presented, by the paint either: black, never the class
  // background.
  const auto screen = read_screen(*window_, 800, 600);
  EXPECT_EQ(screen[0], 0u);
  EXPECT_EQ(screen[599 * 800 + 799], 0u);
}

TEST_F(SdlSmoke, PresentedFrameReachesTheScreenPixelForPixel) {
  window_->show(plat::kShowNormal);
  auto dib = make_pattern(800, 600);
  // Image row 0 is device row 1.
  window_->present(*dib, 0, 1, 800, 600, 0, 0);
  probe::flush(*window_);
  const auto screen = read_screen(*window_, 800, 600);
  int wrong = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) wrong += screen[static_cast<size_t>(y) * 800 + x] != pattern(x, y);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(screen[0], pattern(0, 0));
  EXPECT_EQ(screen[599 * 800 + 799], pattern(799, 599));
}

TEST_F(SdlSmoke, IdleWaitPutsPresentsOnTheScreen) {
  window_->show(plat::kShowNormal);
  probe::set_auto_flush(*window_, false);
  auto dib = make_pattern(100, 50);
  window_->present(*dib, 0, 1, 100, 50, 300, 200);
  EXPECT_TRUE(probe::needs_flush(*window_));
  plat::idle_wait_until(plat::time_ms() + 1);
  EXPECT_FALSE(probe::needs_flush(*window_));
  const auto screen = read_screen(*window_, 800, 600);
  EXPECT_EQ(screen[200 * 800 + 300], pattern(0, 0));
  EXPECT_EQ(screen[249 * 800 + 399], pattern(99, 49));
  EXPECT_EQ(screen[250 * 800 + 400], 0u);
}

// A handler that presents again and again without going back to the loop
// still shows a frame every so often: once the first present nobody has
// seen yet has waited a frame's time.
TEST_F(SdlSmoke, PresentFlushesByItselfOnceAFramesTimeHasPassed) {
  window_->show(plat::kShowNormal);
  auto dib = make_pattern(100, 50);
  probe::flush(*window_);
  window_->present(*dib, 0, 1, 100, 50, 0, 0);
  EXPECT_TRUE(probe::needs_flush(*window_));
  probe::delay_ms(20);
  window_->present(*dib, 0, 1, 100, 50, 200, 0);
  EXPECT_FALSE(probe::needs_flush(*window_));
  const auto screen = read_screen(*window_, 800, 600);
  EXPECT_EQ(screen[0], pattern(0, 0));
  EXPECT_EQ(screen[200], pattern(0, 0));
}

// A window put on the screen before its loop runs (the program places it,
// then goes on loading) appears with its first whole frame at once; the
// next presents wait for the loop again.
TEST_F(SdlSmoke, FirstFrameOfAWindowOnTheScreenGoesOutAtOnce) {
  window_->set_placement(20, 20, 0, 0);
  const uint64_t before = probe::flush_count(*window_);
  auto whole = make_pattern(800, 600);
  window_->present(*whole, 0, 1, 800, 600, 0, 0);
  EXPECT_EQ(probe::flush_count(*window_), before + 1);
  EXPECT_FALSE(probe::needs_flush(*window_));
  EXPECT_TRUE(probe::native_window(*window_).shown);
  auto dib = make_pattern(100, 50);
  window_->present(*dib, 0, 1, 100, 50, 200, 0);
  EXPECT_EQ(probe::flush_count(*window_), before + 1);
  EXPECT_TRUE(probe::needs_flush(*window_));
}

// What one tick presents (a screen's dirty rectangles, a repaint of the
// whole window on top) reaches the screen in one flush once the loop comes
// back, and the display server ends up with every rectangle, the ones sent
// in earlier flushes included.
TEST_F(SdlSmoke, PresentsOfOneTickGoOutInOneFlush) {
  window_->show(plat::kShowNormal);
  settle();
  probe::flush(*window_);
  auto dib = make_pattern(800, 600);
  window_->present(*dib, 0, 1, 800, 600, 0, 0);
  plat::Message message;
  while (plat::peek_message(message)) {
  }
  const uint64_t before = probe::flush_count(*window_);
  // The loop waits for the next tick, longer than a frame's time.
  probe::delay_ms(40);
  auto small = make_pattern(40, 30);
  const struct { int x, y; } places[] = {{10, 10}, {30, 20}, {400, 300}, {760, 570}, {200, 500}};
  for (const auto& at : places) window_->present(*small, 0, 1, 40, 30, at.x, at.y);
  EXPECT_EQ(probe::flush_count(*window_), before);
  EXPECT_TRUE(probe::needs_flush(*window_));
  while (plat::peek_message(message)) {
  }
  EXPECT_EQ(probe::flush_count(*window_), before + 1);
  EXPECT_FALSE(probe::needs_flush(*window_));
  // A second tick with one rectangle of its own.
  window_->present(*small, 0, 1, 40, 30, 600, 100);
  plat::idle_wait_until(plat::time_ms());
  EXPECT_EQ(probe::flush_count(*window_), before + 2);

  probe::SurfacePixels server;
  ASSERT_TRUE(probe::read_server_pixels(*window_, server)) << probe::last_error();
  ASSERT_EQ(server.width, 800);
  ASSERT_EQ(server.height, 600);
  auto expected = [&](int x, int y) {
    uint32_t colour = pattern(x, y);
    for (const auto& at : places) {
      if (x >= at.x && x < at.x + 40 && y >= at.y && y < at.y + 30) colour = pattern(x - at.x, y - at.y);
    }
    if (x >= 600 && x < 640 && y >= 100 && y < 130) colour = pattern(x - 600, y - 100);
    return colour;
  };
  int wrong = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) wrong += server.at(x, y) != expected(x, y);
  }
  EXPECT_EQ(wrong, 0);
}

// A screen repaints rectangles that come out as they were (clips at rest):
// such presents mark nothing, and one pixel changed inside a repainted
// rectangle still reaches the display server.
TEST_F(SdlSmoke, PresentOfUnchangedPixelsMarksNothing) {
  window_->show(plat::kShowNormal);
  settle();
  probe::set_auto_flush(*window_, false);
  auto dib = make_pattern(800, 600);
  window_->present(*dib, 0, 1, 800, 600, 0, 0);
  probe::flush(*window_);
  window_->present(*dib, 0, 1, 800, 600, 0, 0);
  window_->present(*dib, 100, 51, 40, 30, 100, 50);
  EXPECT_FALSE(probe::needs_flush(*window_));

  put_dib_pixel(*dib, 120, 61, 0xABCDEF);  // image row 60
  put_dib_pixel(*dib, 139, 80, 0x010203);  // the rectangle's last pixel
  window_->present(*dib, 100, 51, 40, 30, 100, 50);
  EXPECT_TRUE(probe::needs_flush(*window_));
  probe::flush(*window_);
  probe::SurfacePixels server;
  ASSERT_TRUE(probe::read_server_pixels(*window_, server)) << probe::last_error();
  ASSERT_EQ(server.width, 800);
  int wrong = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      uint32_t expected = pattern(x, y);
      if (x == 120 && y == 60) expected = 0xABCDEF;
      if (x == 139 && y == 79) expected = 0x010203;
      wrong += server.at(x, y) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every rectangle, however far outside the section or the client area, ends
// up exactly as a per-pixel reading of the contract says, and reads nothing
// outside the section.
TEST_F(SdlSmoke, PresentClipsToTheSectionAndTheClientArea) {
  struct Case {
    int src_left, src_top, width, height, dst_x, dst_y;
  };
  const Case cases[] = {
      {0, 1, 64, 48, 0, 0},             // whole section
      {0, 0, 64, 49, 10, 10},           // the spare row included
      {-20, -5, 64, 48, 100, 100},      // starts before the section
      {30, 20, 500, 500, 5, 5},         // runs past the section
      {0, 1, 64, 48, -30, -40},         // lands above and left of the client area
      {0, 1, 64, 48, 780, 590},         // lands past its right and bottom
      {0, 1, 64, 48, 900, 700},         // entirely outside
      {64, 1, 10, 10, 0, 0},            // right of the section
      {0, 49, 10, 10, 0, 0},            // above the section's rows
      {0, 1, 0, 48, 0, 0},              // empty
      {0, 1, -64, 48, 0, 0},            // negative size
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX - 5, 1, INT_MAX, 48, INT_MIN, 0},
      {-1000000, -1000000, 2000000, 2000000, 50, 60},
  };
  probe::set_auto_flush(*window_, false);
  auto dib = make_pattern(64, 48);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.src_left << "," << c.src_top << " " << c.width << "x" << c.height
                                      << " -> " << c.dst_x << "," << c.dst_y);
    window_->create_flip_surfaces();  // a black front buffer
    window_->present(*dib, c.src_left, c.src_top, c.width, c.height, c.dst_x, c.dst_y);
    const auto& front = probe::front_buffer(*window_);
    const int64_t off_x = int64_t{c.dst_x} - c.src_left, off_y = int64_t{c.dst_y} - c.src_top;
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const int64_t sx = x - off_x, g = y - off_y;
        const bool inside = sx >= c.src_left && sx < int64_t{c.src_left} + c.width && sx >= 0 && sx < 64 &&
                            g >= c.src_top && g < int64_t{c.src_top} + c.height && g >= 0 && g < 49;
        const uint32_t expected = inside ? dib_pixel(*dib, static_cast<int>(sx), static_cast<int>(g)) : 0;
        wrong += front[static_cast<size_t>(y) * 800 + x] != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(SdlSmoke, PlacementSendsSizeOnlyWhenTheClientSizeChanges) {
  window_->show(plat::kShowNormal);
  // The game places its window again from its Size handler.
  int size_messages = 0;
  g_on_message = [&](plat::Window& w, const Message& m) {
    if (m.msg != Msg::Size) return;
    ++size_messages;
    w.set_placement(40, 30, static_cast<int>(m.lparam & 0xFFFF), static_cast<int>(m.lparam >> 16));
  };
  window_->set_placement(40, 30, 800, 600);
  EXPECT_EQ(size_messages, 0);
  window_->set_placement(40, 30, 400, 300);
  EXPECT_EQ(size_messages, 1);
  EXPECT_EQ(g_sent.back().msg, Msg::Size);
  EXPECT_EQ(g_sent.back().lparam, plat::make_point_lparam(400, 300));
  EXPECT_EQ(window_->client_size(), (plat::Size{400, 300}));
  EXPECT_EQ(window_->position(), (plat::Point{40, 30}));
  // The native window takes the size with its first whole frame.
  auto frame = make_pattern(400, 300);
  window_->present(*frame, 0, 1, 400, 300, 0, 0);
  const probe::NativeWindow native = probe::native_window(*window_);
  EXPECT_EQ(native.width, 400);
  EXPECT_EQ(native.height, 300);
  // The window system's own echo of that resize is no second Size.
  g_on_message = nullptr;
  for (const Message& m : settle()) {
    EXPECT_NE(m.msg, Msg::Size);
  }
}

// A new size reaches the screen only with a frame of that size drawn whole:
// until then the display server shows the window as it was, at its old
// size and place with its old picture, whatever the loop flushes; then the
// new frame at once, which the server itself paints as the window changes
// size, before the frame's own copy is flushed. The grown buffer keeps
// nothing of the old picture.
TEST_F(SdlSmoke, ANewSizeReachesTheScreenOnlyWithAWholeFrameOfIt) {
  window_->show(plat::kShowNormal);
  window_->set_placement(40, 30, 400, 300);
  auto old_frame = make_pattern(400, 300);
  window_->present(*old_frame, 0, 1, 400, 300, 0, 0);
  probe::flush(*window_);
  settle();
  probe::SurfacePixels before;
  ASSERT_TRUE(probe::read_server_pixels(*window_, before)) << probe::last_error();
  ASSERT_EQ(before.width, 400);

  window_->set_placement(60, 50, 500, 400);
  EXPECT_EQ(probe::front_buffer(*window_)[0], 0u);
  EXPECT_FALSE(probe::needs_flush(*window_));
  // Another pattern for the new size: the old one, shifted by one row.
  auto frame = plat::allocate_dib_24(500, 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 500; ++x) put_dib_pixel(*frame, x, y + 1, pattern(x, y + 1));
  }
  // The top half, then the loop comes round: nothing changes on the screen.
  window_->present(*frame, 0, 1, 500, 200, 0, 0);
  probe::delay_ms(20);
  window_->present(*frame, 0, 1, 10, 10, 0, 0);
  for (const Message& m : settle()) EXPECT_NE(m.msg, Msg::Size);
  plat::idle_wait_until(plat::time_ms());
  plat::Rect where;
  ASSERT_TRUE(probe::server_geometry(*window_, where));
  EXPECT_EQ(where.width(), 400);
  probe::SurfacePixels during;
  ASSERT_TRUE(probe::read_server_pixels(*window_, during));
  EXPECT_EQ(during.rgb, before.rgb);

  // The bottom half completes the frame: the window takes its size and
  // place and shows it, before any flush.
  probe::set_auto_flush(*window_, false);
  const uint64_t flushes = probe::flush_count(*window_);
  window_->present(*frame, 0, 201, 500, 200, 0, 200);
  ASSERT_TRUE(probe::server_geometry(*window_, where));
  EXPECT_EQ(where, (plat::Rect{60, 50, 560, 450}));
  probe::SurfacePixels after;
  ASSERT_TRUE(probe::read_server_pixels(*window_, after));
  ASSERT_EQ(after.width, 500);
  ASSERT_EQ(after.height, 400);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 500; ++x) wrong += after.at(x, y) != pattern(x, y + 1);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(probe::flush_count(*window_), flushes);
}

TEST_F(SdlSmoke, ClipboardTextComesInTheOemCodePageCutToLength) {
  ASSERT_TRUE(probe::set_clipboard("caf\xC3\xA9 \xE2\x82\xAC!")) << probe::last_error();  // "café €!"
  EXPECT_EQ(window_->clipboard_oem_text(100), std::optional<std::string>("caf\x82 ?!"));
  EXPECT_EQ(window_->clipboard_oem_text(4), std::optional<std::string>("caf\x82"));
  EXPECT_EQ(window_->clipboard_oem_text(0), std::nullopt);
  ASSERT_TRUE(probe::set_clipboard(""));
  EXPECT_EQ(window_->clipboard_oem_text(100), std::nullopt);
}

// The pointer as the server moves it, to a point (remote desktops, test
// tools) or by a distance (a mouse), is read where it is, against the place
// the window was put: a window moved under a still pointer reads it at once
// where it now is. The left button's release counts wherever it happens.
class SdlPointer : public SdlSmoke, public ::testing::WithParamInterface<x11_test::Motion> {};

TEST_P(SdlPointer, IsReadWhereItIsAndTheLeftButtonWhereverItIsReleased) {
  x11_test::Driver x;
  ASSERT_TRUE(x.open()) << x.error();
  const x11_test::Motion how = GetParam();
  window_->show(plat::kShowNormal);
  window_->set_placement(100, 50, 800, 600);
  settle();
  x.move_pointer(how, 500, 400);
  EXPECT_EQ(cursor_after_events({400, 350}), (plat::Point{400, 350}));
  x.move_pointer(how, 130, 60);
  EXPECT_EQ(cursor_after_events({30, 10}), (plat::Point{30, 10}));
  window_->set_placement(120, 40, 800, 600);
  EXPECT_EQ(window_->cursor_client(), (plat::Point{10, 20}));

  EXPECT_FALSE(plat::async_left_button());
  x.button(1, true);
  EXPECT_TRUE(left_button_after_events(true));
  x.move_pointer(how, 1200, 1000);
  EXPECT_EQ(cursor_after_events({1080, 960}), (plat::Point{1080, 960}));
  x.button(1, false);
  EXPECT_FALSE(left_button_after_events(false));
  drain_queue();
}

INSTANTIATE_TEST_SUITE_P(Moves, SdlPointer,
                         ::testing::Values(x11_test::Motion::AbsoluteMove, x11_test::Motion::WarpMove,
                                           x11_test::Motion::RelativeMove),
                         [](const auto& param_info) { return std::string(x11_test::motion_name(param_info.param)); });

// Both ways the window system asks a window to close come to the game as its
// own Alt+F4.
TEST_F(SdlSmoke, CloseRequestsArriveAsAltF4) {
  window_->show(plat::kShowNormal);
  const std::function<bool()> requests[] = {
      [] { return probe::push_quit(); },
      [this] { return probe::push_window_event(*window_, probe::WindowEvent::Close); },
  };
  for (const auto& request : requests) {
    settle();
    ASSERT_TRUE(request()) << probe::last_error();
    std::vector<Message> keys;
    for (const Message& m : drain_queue()) {
      if (m.msg == Msg::SysKeyDown || m.msg == Msg::KeyDown) keys.push_back(m);
    }
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].msg, Msg::SysKeyDown);
    EXPECT_EQ(keys[0].wparam, static_cast<uintptr_t>(plat::vk::F4));
    EXPECT_TRUE(keys[0].lparam & plat::kKeyAltDown);
    EXPECT_EQ(keys[0].target, window_);
  }
}

TEST_F(SdlSmoke, InputEventsBecomeWindowMessages) {
  window_->show(plat::kShowNormal);
  settle();
  // Each makes one native event for the window.
  using Event = std::function<bool()>;
  const plat::Window& w = *window_;
  auto key = [&w](bool pressed, const char* name, unsigned mods) -> Event {
    return [&w, pressed, name, mods] {
      return probe::push_key(w, {.pressed = pressed, .key = name, .scancode = name, .mods = mods});
    };
  };
  auto button = [&w](plat::MouseButton which, bool pressed, int clicks, int x, int y) -> Event {
    return [=, &w] { return probe::push_button(w, which, pressed, clicks, x, y); };
  };
  auto window_event = [&w](probe::WindowEvent which) -> Event {
    return [&w, which] { return probe::push_window_event(w, which); };
  };
  const Event text = [&w] { return probe::push_text(w, "\xC3\xA9"); };  // U+00E9
  const Event motion = [&w] { return probe::push_motion(w, 12, 34); };
  const Event expose = window_event(probe::WindowEvent::Exposed);
  const Event focus = window_event(probe::WindowEvent::FocusLost);
  const Event minimised = window_event(probe::WindowEvent::Minimized);

  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Message> expected;
  };
  const auto at = plat::make_point_lparam;
  const Case cases[] = {
      {"ctrl+a types ^A", {key(true, "A", probe::kModLCtrl)},
       {{window_, Msg::KeyDown, 'A', 1}, {window_, Msg::Char, 1, 1}}},
      {"release", {key(false, "Left", probe::kModNone)}, {{window_, Msg::KeyUp, plat::vk::Left, 1}}},
      {"keypad with NumLock off", {key(true, "Keypad 8", probe::kModNone)},
       {{window_, Msg::KeyDown, plat::vk::Up, 1}}},
      {"unmapped key", {key(true, "VolumeUp", probe::kModNone)}, {}},
      {"text in code page 1252", {text}, {{window_, Msg::Char, 0xE9, 1}}},
      {"motion", {motion}, {{window_, Msg::MouseMove, 0, at(12, 34)}}},
      {"double click", {button(plat::MouseButton::Left, true, 2, 5, 6)},
       {{window_, Msg::LButtonDblClk, 0, at(5, 6)}}},
      {"right button up", {button(plat::MouseButton::Right, false, 1, 7, 8)},
       {{window_, Msg::RButtonUp, 0, at(7, 8)}}},
      {"exposures in one batch paint once", {expose, expose, expose}, {{window_, Msg::Paint, 0, 0}}},
      {"focus lost", {focus}, {{window_, Msg::Activate, 0, 0}}},
      {"minimised", {minimised}, {{window_, Msg::Size, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Event& e : c.events) ASSERT_TRUE(e()) << probe::last_error();
    const auto got = drain_queue();
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].target, c.expected[i].target);
      EXPECT_EQ(got[i].msg, c.expected[i].msg);
      EXPECT_EQ(got[i].wparam, c.expected[i].wparam);
      EXPECT_EQ(got[i].lparam, c.expected[i].lparam);
    }
  }
}

TEST_F(SdlSmoke, WithoutTheDoubleClickStyleEveryPressIsPlain) {
  owner_->destroy();
  owner_.reset();
  plat::WindowDesc desc;
  desc.width = 200;
  desc.height = 100;
  owner_ = plat::create_window(desc, record_proc, nullptr);
  ASSERT_NE(owner_, nullptr);
  window_ = owner_.get();
  settle();
  ASSERT_TRUE(probe::push_button(*window_, plat::MouseButton::Left, true, 2, 0, 0)) << probe::last_error();
  const auto got = drain_queue();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, Msg::LButtonDown);
}

TEST_F(SdlSmoke, ZeroSizeTakesTheSystemsDefault) {
  owner_->destroy();
  owner_.reset();
  plat::WindowDesc desc;
  desc.width = 0;
  desc.height = 300;
  owner_ = plat::create_window(desc, record_proc, nullptr);
  ASSERT_NE(owner_, nullptr);
  EXPECT_EQ(owner_->client_size(), (plat::Size{640, 480}));
}

// Under a bare X server nobody acts on full-screen requests: what counts is
// what the server shows, not what SDL believes.
TEST_F(SdlSmoke, FullScreenWithoutTheModeLetterboxesTheFrameAndReleaseRestores) {
  window_->show(plat::kShowNormal);
  window_->set_placement(100, 80, 800, 600);
  settle();
  const plat::Size desktop = plat::desktop_size();
  ASSERT_EQ(desktop, (plat::Size{1280, 1024})) << "the test display is 1280x1024";

  ASSERT_TRUE(window_->acquire_exclusive());
  ASSERT_TRUE(window_->set_display_mode(800, 600, 32));
  ASSERT_TRUE(window_->create_flip_surfaces());
  settle();
  EXPECT_TRUE(probe::full_screen(*window_));
  EXPECT_EQ(window_->client_size(), (plat::Size{800, 600}));
  const probe::NativeWindow full = probe::native_window(*window_);
  EXPECT_EQ(full.width, desktop.width);
  EXPECT_EQ(full.height, desktop.height);
  plat::Rect on_server;
  ASSERT_TRUE(probe::server_geometry(*window_, on_server));
  EXPECT_EQ(on_server, (plat::Rect{0, 0, 1280, 1024}));

  auto dib = make_pattern(800, 600);
  window_->present(*dib, 0, 1, 800, 600, 0, 0);
  probe::flush(*window_);
  // 800x600 scaled by 1.6 to 1280x960, bars of 32 rows above and below.
  probe::SurfacePixels out;
  ASSERT_TRUE(probe::read_server_pixels(*window_, out)) << probe::last_error();
  ASSERT_EQ(out.width, 1280);
  ASSERT_EQ(out.height, 1024);
  auto out_pixel = [&out](int x, int y) { return out.at(x, y); };
  EXPECT_EQ(out_pixel(0, 0), 0u);
  EXPECT_EQ(out_pixel(640, 31), 0u);
  EXPECT_EQ(out_pixel(1279, 1023), 0u);
  EXPECT_EQ(out_pixel(640, 992), 0u);
  EXPECT_EQ(out_pixel(0, 32), pattern(0, 0));
  EXPECT_EQ(out_pixel(1279, 991), pattern(799, 599));
  EXPECT_EQ(out_pixel(16 * 100 / 10, 32 + 16 * 50 / 10), pattern(100, 50));
  // The cursor is read in the frame's coordinates.
  probe::warp_mouse_global(16 * 200 / 10, 32 + 16 * 100 / 10);
  EXPECT_EQ(cursor_after_events({200, 100}), (plat::Point{200, 100}));

  window_->release_exclusive();
  settle();
  EXPECT_FALSE(probe::full_screen(*window_));
  const probe::NativeWindow restored = probe::native_window(*window_);
  EXPECT_FALSE(restored.fullscreen);
  EXPECT_EQ(restored.width, 800);
  EXPECT_EQ(restored.height, 600);
  EXPECT_EQ(window_->client_size(), (plat::Size{800, 600}));
  EXPECT_EQ(window_->position(), (plat::Point{100, 80}));
  ASSERT_TRUE(probe::server_geometry(*window_, on_server));
  EXPECT_EQ(on_server, (plat::Rect{100, 80, 900, 680}));
  probe::flush(*window_);
  const auto screen = read_screen(*window_, 800, 600);
  EXPECT_EQ(screen[0], pattern(0, 0));
  EXPECT_EQ(screen[599 * 800 + 799], pattern(799, 599));
}

// Where the window's size cannot change, full screen is refused and the
// window stays as it was.
TEST_F(SdlSmoke, FullScreenIsRefusedWhereTheWindowsSizeCannotChange) {
  window_->show(plat::kShowNormal);
  window_->set_placement(100, 80, 800, 600);
  settle();
  ASSERT_TRUE(probe::hold_window_geometry(true)) << probe::last_error();
  ASSERT_TRUE(window_->acquire_exclusive());
  const bool entered = window_->set_display_mode(800, 600, 32);
  settle();
  plat::Rect on_server;
  const bool read = probe::server_geometry(*window_, on_server);
  probe::hold_window_geometry(false);
  EXPECT_FALSE(entered);
  EXPECT_FALSE(probe::full_screen(*window_));
  EXPECT_EQ(window_->client_size(), (plat::Size{800, 600}));
  ASSERT_TRUE(read);
  EXPECT_EQ(on_server, (plat::Rect{100, 80, 900, 680}));
  window_->release_exclusive();

  // Once sizes can change again, the same request succeeds.
  settle();
  EXPECT_TRUE(window_->set_display_mode(800, 600, 32));
  window_->release_exclusive();
}

// Without a window manager no one hands the focus round: the window takes
// it when it first appears, or the game would think itself in the
// background for good.
TEST_F(SdlSmoke, TheWindowHasTheKeyboardOnceShown) {
  EXPECT_FALSE(window_->is_foreground());
  // The server's focus follows the pointer until someone sets it: keep the
  // pointer off the window.
  probe::warp_mouse_global(1270, 1010);
  window_->set_placement(100, 80, 800, 600);
  auto frame = make_pattern(800, 600);
  window_->present(*frame, 0, 1, 800, 600, 0, 0);
  settle();
  EXPECT_TRUE(window_->is_foreground());
  EXPECT_FALSE(plat::async_left_button());
}

// A click made while the program is busy, before it has taken in that its
// window has the keyboard, still reaches the window, as on the game's
// system: a click on the intro while the program is still loading ends the
// intro.
TEST_F(SdlSmoke, AClickThatWaitsBehindTheFocusChangeStillArrives) {
  x11_test::Driver x;
  ASSERT_TRUE(x.open()) << x.error();
  x.move_pointer(x11_test::Motion::AbsoluteMove, 1270, 1010);
  settle();
  window_->set_placement(100, 80, 800, 600);
  auto frame = make_pattern(800, 600);
  window_->present(*frame, 0, 1, 800, 600, 0, 0);
  // Busy: nothing is taken from the queue until the click has been made.
  x.move_pointer(x11_test::Motion::AbsoluteMove, 500, 400);
  x.click(1);
  probe::delay_ms(50);
  bool down = false, up = false;
  for (const Message& m : settle()) {
    down |= m.msg == Msg::LButtonDown && m.lparam == plat::make_point_lparam(400, 320);
    up |= m.msg == Msg::LButtonUp;
  }
  EXPECT_TRUE(window_->is_foreground());
  EXPECT_TRUE(down);
  EXPECT_TRUE(up);
}

// A message posted from another thread ends the wait at once.
TEST_F(SdlSmoke, PostFromAnotherThreadWakesTheIdleWait) {
  window_->show(plat::kShowNormal);
  settle();
  const uint32_t start = plat::time_ms();
  std::thread poster([this] {
    probe::delay_ms(50);
    window_->post(Msg::MixerControlChange, 7, 0);
  });
  // Other events may end a wait early too; only a missed wake makes one
  // run to its deadline.
  while (plat::detail::queue_empty() && plat::time_ms() - start < 10000) plat::idle_wait_until(start + 20000);
  poster.join();
  EXPECT_LT(plat::time_ms() - start, 10000u);
  bool got = false;
  for (const Message& m : drain_queue()) got |= m.msg == Msg::MixerControlChange && m.wparam == 7;
  EXPECT_TRUE(got);
}

TEST_F(SdlSmoke, IdleWaitReturnsAtOnceWhenTheDeadlineHasPassed) {
  const uint32_t now = plat::time_ms();
  // Deadlines behind the clock, some of them numerically ahead of it
  // because the subtraction wrapped.
  for (uint32_t deadline : {now, now - 1, now - 1000, now - 0x40000000u, now - 0x7FF00000u}) {
    plat::idle_wait_until(deadline);
  }
  EXPECT_LT(plat::time_ms() - now, 10000u);
}

}  // namespace
