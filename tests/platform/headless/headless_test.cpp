/*
 * Drives the headless backend through the plat calls a program would make and checks the clock,
 * the message queue, window creation and closing, injected faults, presented pixels, and the
 * pointer and buttons. A test queues input with hl::script(), then pulls it with peek_message; a
 * step takes effect as the queue is read, so state checked between two peeks belongs to the step
 * just run. The backend's state and g_seen outlive a test, so the fixture resets both before the
 * next one. g_seen holds what reached a window procedure, while drain() returns what was taken
 * from the queue.
 */
#include <gtest/gtest.h>

#include "plat/clock.h"
#include "plat/dib.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace {

namespace hl = plat::headless;

// Filled by record_proc in the order of calls. A test that counts entries clears it after creating
// its window, so that anything recorded during creation stays out of the count.
std::vector<plat::Message> g_seen;

// Records before handing on, so a message that the default handling sends in turn lands after the
// one that caused it: Close at index 0, Destroy at index 1.
intptr_t record_proc(plat::Window& window, const plat::Message& message) {
  g_seen.push_back(message);
  return plat::default_handle(window, message);
}

class Headless : public testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    g_seen.clear();
  }
  // Passes no place for a failure reason, so a failed creation shows only as a null pointer. The
  // small default client keeps clipping results easy to work out by hand.
  std::unique_ptr<plat::Window> make_window(int w = 8, int h = 6, uint32_t background = 0x123456) {
    plat::WindowDesc desc{"t", "c", w, h, background, 0, plat::kClassDblClks};
    return plat::create_window(desc, &record_proc, nullptr);
  }
  // Takes messages out without dispatching them, so record_proc sees none of these. It stops at
  // the first empty peek, which can also mean that the script is still waiting for the clock.
  std::vector<plat::Message> drain() {
    std::vector<plat::Message> out;
    plat::Message m;
    while (plat::peek_message(m)) out.push_back(m);
    return out;
  }
};

TEST_F(Headless, IdleWaitStopsAtTheNextScriptedStepOrTheDeadline) {
  hl::set_time(1000);
  hl::script().wait(50).mouse_move(1, 2);
  // The step falls due at 1000 + 50 = 1050, before the deadline, so the wait ends there and the
  // caller gets to read the input. With the script used up, the second wait runs to 1200.
  plat::idle_wait_until(1200);
  EXPECT_EQ(plat::time_ms(), 1050u);
  const auto messages = drain();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].msg, plat::Msg::MouseMove);
  plat::idle_wait_until(1200);
  EXPECT_EQ(plat::time_ms(), 1200u);
}

TEST_F(Headless, ClockWrapsAroundTwoToTheThirtyTwo) {
  hl::set_time(0xFFFFFFF0u);
  // The 32-bit sum wraps to 14, a smaller number than the current time, yet it must count as 30 ms
  // ahead. A plain less-than comparison would take it for the past and not wait.
  plat::idle_wait_until(0xFFFFFFF0u + 30);
  EXPECT_EQ(plat::time_ms(), 14u);
  plat::idle_wait_until(5);  // already past: no move back
  EXPECT_EQ(plat::time_ms(), 14u);
}

TEST_F(Headless, KeyScriptHoldsTheShiftStateWhileItsMessagesAreRead) {
  auto window = make_window();
  // One key step yields KeyDown, Char and KeyUp. The shift state is checked again only after a
  // further peek has found nothing, when the step is over.
  hl::script().key('A', plat::kShiftBit);
  plat::Message m;
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::KeyDown);
  EXPECT_EQ(plat::async_shift_state(), plat::kShiftBit);
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::Char);
  EXPECT_EQ(m.wparam, uintptr_t{'A'});
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::KeyUp);
  EXPECT_FALSE(plat::peek_message(m));
  EXPECT_EQ(plat::async_shift_state(), 0);
}

TEST_F(Headless, QuitComesAfterTheQueueDrains) {
  auto window = make_window();
  window->post(plat::Msg::Paint);
  // Posted between two paints but read last: both Paint messages come out first, and the exit code
  // travels in wparam.
  plat::post_quit(7);
  window->post(plat::Msg::Paint);
  const auto messages = drain();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].msg, plat::Msg::Quit);
  EXPECT_EQ(messages[2].wparam, 7u);
}

TEST_F(Headless, CloseDestroysAndLaterMessagesAreNotDelivered) {
  auto window = make_window();
  g_seen.clear();
  // The default handling of Close sends Destroy before send returns, so both are recorded by the
  // next line.
  window->send(plat::Msg::Close);
  EXPECT_TRUE(window->destroyed());
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[1].msg, plat::Msg::Destroy);
  // The unique_ptr still owns the object, so the pointer is valid although the window is
  // destroyed. Dispatch answers 0 and record_proc is not called, which leaves the count at 2.
  EXPECT_EQ(plat::dispatch(plat::Message{window.get(), plat::Msg::Paint, 0, 0}), 0);
  EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(Headless, DefaultAltF4ClosesUnlessTheClassHasNoClose) {
  for (const uint32_t class_style : {plat::kClassDblClks, plat::kClassDblClks | plat::kClassNoClose}) {
    // SetUp runs once for the whole test, not once per style, so the second pass needs its own
    // reset.
    hl::reset();
    plat::WindowDesc desc{"t", "c", 8, 6, 0, 0, class_style};
    auto window = plat::create_window(desc, &record_proc, nullptr);
    hl::script().alt_f4();
    plat::Message m;
    while (plat::peek_message(m)) plat::dispatch(m);
    EXPECT_EQ(window->destroyed(), !(class_style & plat::kClassNoClose)) << class_style;
  }
}

TEST_F(Headless, CreationFaultsNameTheFailedStep) {
  plat::CreateFailure failure = plat::CreateFailure::None;
  hl::faults().register_class_fails = true;
  EXPECT_EQ(make_window(), nullptr);
  EXPECT_EQ(plat::create_window({}, &record_proc, &failure), nullptr);
  EXPECT_EQ(failure, plat::CreateFailure::RegisterClass);
  // One fault is set at a time, so the reported step can't depend on which of the two is tried
  // first.
  hl::faults().register_class_fails = false;
  hl::faults().create_window_fails = true;
  EXPECT_EQ(plat::create_window({}, &record_proc, &failure), nullptr);
  EXPECT_EQ(failure, plat::CreateFailure::CreateWindow);
}

TEST_F(Headless, PresentClipsToTheSectionAndTheClientArea) {
  auto window = make_window(8, 6, 0x000000);
  auto dib = plat::allocate_dib_24(4, 3);
  ASSERT_TRUE(dib);
  // Device row g holds colour 0x0000gg + column.
  for (int g = 0; g < dib->rows; ++g) {
    // Writes only the first of a pixel's three bytes, the low byte of the colour. The loop is
    // bounded by dib->rows and not by the height asked for, as the checks below read device row 3.
    for (int c = 0; c < 4; ++c) plat::device_row(*dib, g)[3 * c] = static_cast<uint8_t>(0x10 * g + c);
  }
  window->present(*dib, -2, -5, 100, 100, 6, 4);
  // Clipping the source's negative corner moves the destination to (8, 9),
  // outside the 8 x 6 client: nothing is written.
  EXPECT_TRUE(hl::records().presents.empty());
  // Column -1 is cut off, which moves the left edge from 5 to 6; row 1 is inside, so the top stays
  // at 3. The 100 x 100 extent is then cut at the client's edges, 8 and 6.
  window->present(*dib, -1, 1, 100, 100, 5, 3);
  ASSERT_EQ(hl::records().presents.size(), 1u);
  EXPECT_EQ(hl::records().presents[0].dst, (plat::Rect{6, 3, 8, 6}));
  EXPECT_EQ(hl::front_pixel(6, 3), 0x10u);  // device row 1, column 0
  EXPECT_EQ(hl::front_pixel(7, 5), 0x31u);  // device row 3, column 1
  // Column -1 would have landed here, so the pixel keeps the background.
  EXPECT_EQ(hl::front_pixel(5, 3), 0u);
}

TEST_F(Headless, DibFaultFailsTheChosenCreation) {
  // Creations are counted from 1 and only the chosen one fails: the third succeeds again without
  // the fault being cleared.
  hl::faults().dib_fail_at = 2;
  EXPECT_NE(plat::create_dib_24(2, 2), nullptr);
  EXPECT_EQ(plat::create_dib_24(2, 2), nullptr);
  EXPECT_NE(plat::create_dib_24(2, 2), nullptr);
}

}  // namespace

namespace {

// Unpacks x from the low and y from the high 16 bits without sign extension, so it suits only
// points that are not negative: -1 would read as 65535.
plat::Point message_point(const plat::Message& m) {
  const auto v = static_cast<uint32_t>(m.lparam);
  return {static_cast<int>(v & 0xFFFF), static_cast<int>(v >> 16)};
}

// A window dragged by its top strip moves under a pointer that stands
// still: the pointer is a desktop point, and script points name client
// points only when their step runs.
TEST_F(Headless, ThePointerKeepsItsDesktopPointWhileTheWindowMoves) {
  auto window = make_window(800, 600);
  window->set_placement(100, 50, 800, 600);
  hl::script().mouse_down(300, 2);
  // Reading the queue runs the step, which fixes the pointer at desktop (100 + 300, 50 + 2) =
  // (400, 52). After the move to (150, 88) that is client (250, -36).
  drain();
  EXPECT_EQ(window->cursor_client(), (plat::Point{300, 2}));
  window->set_placement(150, 88, 800, 600);
  EXPECT_EQ(window->cursor_client(), (plat::Point{250, -36}));

  // Resolved against the placement at the time it runs: (150 + 350, 88 + 40) = (500, 128) on the
  // desktop, hence (400, 78) once the window is back at (100, 50).
  hl::script().mouse_move(350, 40);
  const auto messages = drain();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(message_point(messages[0]), (plat::Point{350, 40}));
  EXPECT_EQ(window->cursor_client(), (plat::Point{350, 40}));
  window->set_placement(100, 50, 800, 600);
  EXPECT_EQ(window->cursor_client(), (plat::Point{400, 78}));

  hl::set_cursor(5, 6);
  EXPECT_EQ(window->cursor_client(), (plat::Point{5, 6}));
}

// In full screen the window covers the display from its corner.
TEST_F(Headless, InFullScreenClientPointsAreDesktopPoints) {
  auto window = make_window(800, 600);
  window->set_placement(240, 212, 800, 600);
  // Takes a client point, so the pointer stands at desktop (240 + 10, 212 + 20) = (250, 232), the
  // value read once the client origin is the display's corner.
  hl::set_cursor(10, 20);
  ASSERT_TRUE(window->set_display_mode(800, 600, 32));
  EXPECT_EQ(window->cursor_client(), (plat::Point{250, 232}));
  hl::set_cursor(10, 20);
  EXPECT_EQ(window->cursor_client(), (plat::Point{10, 20}));
  // Leaving full screen brings back the placement at (240, 212), so desktop (10, 20) becomes
  // client (-230, -192).
  window->release_exclusive();
  EXPECT_EQ(window->cursor_client(), (plat::Point{-230, -192}));
}

TEST_F(Headless, TheLeftButtonStateFollowsPressesAndSilentReleases) {
  auto window = make_window(800, 600);
  EXPECT_FALSE(plat::async_left_button());
  hl::script().mouse_down(10, 10).release().wait(10).mouse_down(20, 20).mouse_up(20, 20);
  plat::Message m;
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::LButtonDown);
  EXPECT_TRUE(plat::async_left_button());
  // The peek still runs the release step, then meets the 10 ms wait and returns false. The second
  // press can't be read until the clock has moved.
  EXPECT_FALSE(plat::peek_message(m));  // the release sends nothing
  EXPECT_FALSE(plat::async_left_button());
  plat::idle_wait_until(10);
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::LButtonDown);
  EXPECT_TRUE(plat::async_left_button());
  ASSERT_TRUE(plat::peek_message(m));
  EXPECT_EQ(m.msg, plat::Msg::LButtonUp);
  EXPECT_FALSE(plat::async_left_button());

  hl::script().mouse_down(5, 5, plat::MouseButton::Right);
  drain();
  EXPECT_FALSE(plat::async_left_button());
}

TEST_F(Headless, ListenersHearBoxesAndLinksWhenTheyHappen) {
  std::vector<std::string> heard;
  hl::on_message_box([&](const hl::MessageBoxRecord& r) { heard.push_back("box " + r.caption + "|" + r.text); });
  hl::on_opened_url([&](const std::string& url) { heard.push_back("url " + url); });
  plat::message_box("text", "caption", plat::kMbOk);
  plat::shell_open("https://example.org/");
  EXPECT_EQ(heard, (std::vector<std::string>{"box caption|text", "url https://example.org/"}));
  EXPECT_EQ(hl::records().message_boxes.size(), 1u);
  // The reset also drops the listeners, which hold a reference to the local vector and must not be
  // called after this test. The next box therefore leaves the count at 2.
  hl::reset();
  plat::message_box("again", "", plat::kMbOk);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
