/*
 * Drives OWindow through its whole life on the headless backend, with a simulated clock instead of
 * real time. A recording subclass logs the handler calls, while the backend records what the
 * window asked of the platform, and the tests compare both with what is expected. Input is queued
 * with hl::script() before Run(), which plays it while it delivers ticks, so a script has to end
 * in a close or the loop runs to the time limit. Faults are switched on after a reset and before
 * the call they are meant to break. The last tests paint bitmaps and read back the pixels that
 * Present() put on the screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/image/dib_section.h"
#include "engine/window/window.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

namespace {

namespace hl = plat::headless;

// Records every handler call as text, in order.
class RecordingWindow : public OWindow {
 public:
  std::vector<std::string> log;
  std::vector<uint32_t> ticks;
  // Returned by OnCreate; false makes Create() fail.
  bool create_result = true;
  // How many close requests are swallowed before one is let through. Refused requests are logged
  // as well.
  int close_requests_to_refuse = 0;
  // Runs after the tick is stored, so ticks.size() seen from inside it already counts the current
  // tick.
  std::function<void(uint32_t)> on_tick;

  bool OnCreate() override {
    log.push_back("create");
    return create_result;
  }
  void OnDestroy() override { log.push_back("destroy"); }
  void OnCloseRequest() override {
    log.push_back("close_request");
    if (close_requests_to_refuse > 0) {
      --close_requests_to_refuse;
      return;
    }
    // The base handler is what closes the window, so returning before this call is how a window
    // refuses to close.
    OWindow::OnCloseRequest();
  }
  void OnActivate() override { log.push_back("activate"); }
  void OnTick(uint32_t elapsed) override {
    ticks.push_back(elapsed);
    log.push_back("tick");
    if (on_tick) on_tick(elapsed);
  }
  void OnPaint() override { log.push_back("paint"); }
  void OnMouseMove(int x, int y) override { add("move", x, y); }
  void OnLButtonDown(int x, int y) override { add("ldown", x, y); }
  void OnLButtonUp(int x, int y) override { add("lup", x, y); }
  void OnLButtonDblClk(int x, int y) override { add("ldbl", x, y); }
  void OnRButtonDown(int x, int y) override { add("rdown", x, y); }
  void OnRButtonUp(int x, int y) override { add("rup", x, y); }
  void OnKeyDown(int key, int shift) override { add("keydown", key, shift); }
  void OnKeyUp(int key, int shift) override { add("keyup", key, shift); }
  void OnChar(int ch, int shift) override { add("char", ch, shift); }
  void OnSize() override { log.push_back("size"); }

  // Entries of one kind only.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : log) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }

 private:
  // Gives entries such as "move 10 20", the form the expected lists are written in.
  void add(const char* what, int a, int b) { log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b)); }
};

class WindowTest : public testing::Test {
 protected:
  // Tests that loop over cases also call this by hand, so that each case starts with fresh records
  // and the same clock.
  void SetUp() override {
    hl::reset();
    // The clock starts away from zero, so a first tick wrongly measured from zero would report
    // about 5000 ms instead of 30.
    hl::set_time(5000);
    hl::set_time_limit(60'000);  // no test may loop for ever
  }

  // The game's own set-up: no caption, fixed size, 30 ms ticks.
  void create(int width = 800, int height = 600) {
    // The style and background are handed over when the window is made, so these setters come
    // before Create().
    window.SetBackgroundColour(0xCCCCFF);
    window.SetNoCaption(true);
    window.SetFixedSize(true);
    window.SetTickInterval(30);
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", width, height, plat::kShowNormal));
    // Drops the entries made during creation, so a test's log starts with its own events.
    window.log.clear();
  }

  RecordingWindow window;
};

TEST_F(WindowTest, StyleWithoutCaptionAndSizingFrame) {
  struct Case {
    bool no_caption, fixed;
    uint32_t style;
  };
  // Leaving out the caption clears 0x00C00000 and fixing the size clears 0x00040000. With both,
  // the CF in 0x80CF0000 becomes 0B.
  for (const Case c : {Case{false, false, 0x80CF0000}, Case{true, false, 0x800F0000}, Case{false, true, 0x80CB0000},
                       Case{true, true, 0x800B0000}}) {
    OWindow w;
    w.SetNoCaption(c.no_caption);
    w.SetFixedSize(c.fixed);
    EXPECT_EQ(w.WindowStyle(), c.style) << c.no_caption << c.fixed;
  }
  create();
  EXPECT_EQ(window.NativeWindow()->desc().style, 0x800B0000u);
  EXPECT_EQ(window.NativeWindow()->desc().class_style, plat::kClassDblClks | plat::kClassNoClose);
  EXPECT_EQ(window.NativeWindow()->desc().background_rgb, 0xCCCCFFu);
}

TEST_F(WindowTest, CreateTakesTheRealClientSizeAndAZeroSizeLetsTheSystemChoose) {
  // One zero is enough to drop both measures: the 600 is not passed on either. The client size is
  // then read back from the window the backend made, here 640 by 480.
  ASSERT_TRUE(window.Create("t", "c", 0, 600, plat::kShowNormal));
  EXPECT_EQ(window.NativeWindow()->desc().width, 0);
  EXPECT_EQ(window.NativeWindow()->desc().height, 0);
  EXPECT_EQ(window.ClientWidth(), 640);
  EXPECT_EQ(window.ClientHeight(), 480);
}

TEST_F(WindowTest, OnCreateFailingRunsOnDestroy) {
  // OnDestroy runs even though OnCreate refused, so a handler must cope with a window whose set-up
  // stopped part way.
  window.create_result = false;
  EXPECT_FALSE(window.Create("t", "c", 100, 100, plat::kShowNormal));
  EXPECT_EQ(window.log, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(WindowTest, PlatformFailuresAreReportedInAMessageBox) {
  struct Case {
    bool register_fails;
    const char* text;
  };
  for (const Case c : {Case{true, "Can't register window class"}, Case{false, "Can't create window"}}) {
    hl::reset();
    // Exactly one of the two steps fails in each case, so the text of the box tells which one was
    // reached.
    hl::faults().register_class_fails = c.register_fails;
    hl::faults().create_window_fails = !c.register_fails;
    RecordingWindow w;
    EXPECT_FALSE(w.Create("t", "c", 100, 100, plat::kShowNormal));
    // Neither OnCreate nor OnDestroy runs when there is no native window.
    EXPECT_TRUE(w.log.empty());
    ASSERT_EQ(hl::records().message_boxes.size(), 1u);
    EXPECT_EQ(hl::records().message_boxes[0].text, c.text);
    EXPECT_EQ(hl::records().message_boxes[0].caption, "Error");
    EXPECT_EQ(hl::records().message_boxes[0].flags, plat::kMbOk);
  }
}

// The backend that finds no display says so itself: no box repeats it.
TEST_F(WindowTest, NoDisplayFailsTheCreationWithoutABox) {
  // Create() still returns false here, but unlike the failures above it shows nothing.
  hl::faults().no_display = true;
  RecordingWindow w;
  EXPECT_FALSE(w.Create("t", "c", 100, 100, plat::kShowNormal));
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(hl::records().message_boxes.empty());
}

TEST_F(WindowTest, LongTitlesAreCutTo1023Characters) {
  const std::string title(5000, 'x');
  ASSERT_TRUE(window.Create(title.c_str(), "c", 10, 10, plat::kShowNormal));
  EXPECT_EQ(window.Title().size(), 1023u);
}

TEST_F(WindowTest, ShowPaintsOnce) {
  create();
  window.Show();
  window.Show();
  EXPECT_EQ(window.log, (std::vector<std::string>{"paint", "paint"}));  // ShowWindow, then the first update
  EXPECT_TRUE(hl::window_state().visible);
}

TEST_F(WindowTest, TicksComeAtTheIntervalWithTheElapsedTime) {
  create();
  window.on_tick = [&](uint32_t) {
    // The third tick starts at 90 ms and the clock then jumps to 340, so the fourth reports 250.
    // The interval is measured from the start of a tick, not its end, and the time lost is not
    // made up with extra ticks.
    if (window.ticks.size() == 3) hl::advance(250);  // a slow tick: the stall is one tick
    if (window.ticks.size() == 6) window.Close();
  };
  EXPECT_EQ(window.Run(), 0);
  EXPECT_EQ(window.ticks, (std::vector<uint32_t>{30, 30, 30, 250, 30, 30}));
}

TEST_F(WindowTest, NoTickWithoutTheFullInterval) {
  create();
  window.SetTickInterval(100);
  // Nothing may have ticked after 99 ms; the next millisecond completes the interval. The close 10
  // ms later comes well before a second tick is due at 200.
  hl::script().wait(99).call([&] { EXPECT_TRUE(window.ticks.empty()); }).wait(1).call([] {}).wait(10).alt_f4();
  window.Run();
  EXPECT_EQ(window.ticks, (std::vector<uint32_t>{100}));
}

TEST_F(WindowTest, AltF4EndsTheLoopWithoutAnotherTickAndOnDestroyRunsLast) {
  for (const bool by_window_manager : {false, true}) {
    // Both ways of closing start from the same clock and empty records, so they must give the same
    // log.
    SetUp();
    RecordingWindow w;
    w.SetTickInterval(30);
    ASSERT_TRUE(w.Create("t", "c", 100, 100, plat::kShowNormal));
    if (by_window_manager) {
      hl::script().wait(95).close_request();
    } else {
      hl::script().wait(95).alt_f4();
    }
    EXPECT_EQ(w.Run(), 0);
    ASSERT_GE(w.log.size(), 2u);
    EXPECT_EQ(w.log.back(), "destroy");
    // The request comes directly before the destruction: a tick between the two would take this
    // place in the log.
    EXPECT_EQ(w.log[w.log.size() - 2], "close_request");
    EXPECT_EQ(w.ticks.size(), 3u);  // at 30, 60 and 90 ms
    EXPECT_TRUE(w.NativeWindow()->destroyed());
  }
}

TEST_F(WindowTest, ACloseRequestTheWindowRefusesKeepsItOpen) {
  create();
  window.close_requests_to_refuse = 1;
  // The first Alt+F4 uses up the one refusal, the window is checked 100 ms later, and the second
  // closes it. Without the second the loop would not end.
  hl::script().alt_f4().wait(100).call([&] { EXPECT_FALSE(window.NativeWindow()->destroyed()); }).alt_f4();
  EXPECT_EQ(window.Run(), 0);
  EXPECT_EQ(window.only("close_request").size(), 2u);
}

// With the flag set nothing asks: Alt+F4 and the close button end the loop.
TEST_F(WindowTest, ACloseConfirmedWindowClosesWithoutAsking) {
  for (const bool by_window_manager : {false, true}) {
    SetUp();
    RecordingWindow w;
    w.SetTickInterval(30);
    ASSERT_TRUE(w.Create("t", "c", 100, 100, plat::kShowNormal));
    // The flag bypasses OnCloseRequest altogether, so a subclass that would refuse gets no say.
    w.SetCloseConfirmed(true);
    if (by_window_manager) {
      hl::script().wait(45).close_request();
    } else {
      hl::script().wait(45).alt_f4();
    }
    EXPECT_EQ(w.Run(), 0);
    EXPECT_TRUE(w.only("close_request").empty());
    EXPECT_EQ(w.log.back(), "destroy");
    EXPECT_TRUE(w.NativeWindow()->destroyed());
  }
}

TEST_F(WindowTest, SavedPlaceForegroundAndLeftButtonAreThePlatformsAnswers) {
  create(400, 400);
  ASSERT_TRUE(window.MoveTo(440, 312, 400, 400));
  int x = 0, y = 0;
  window.GetSavedPosition(x, y);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{440, 312}));
  EXPECT_TRUE(window.IsForeground());
  hl::set_foreground(false);
  EXPECT_FALSE(window.IsForeground());
  // Asked of the class and not of a window, as the button's state belongs to no window in
  // particular.
  EXPECT_FALSE(OWindow::IsLeftButtonDown());
  hl::set_left_button(true);
  EXPECT_TRUE(OWindow::IsLeftButtonDown());
  // Full screen keeps the place to come back to.
  ASSERT_TRUE(window.EnterFullScreen());
  // Moves are refused in full screen; otherwise this one would overwrite the saved position
  // checked next.
  EXPECT_FALSE(window.MoveTo(0, 0, 400, 400));
  window.GetSavedPosition(x, y);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{440, 312}));
}

TEST_F(WindowTest, TimerPeriodIsRaisedForTheLoopOnly) {
  create();
  hl::script().alt_f4();
  window.Run();
  // Each period begun must be ended with the same value, and the two lists show one matching pair
  // for the run.
  EXPECT_EQ(hl::records().periods_begun, (std::vector<unsigned>{1}));
  EXPECT_EQ(hl::records().periods_ended, (std::vector<unsigned>{1}));

  // Clears the pair recorded above, so the empty lists below speak for the second window alone.
  // When the timer's limits cannot be read, the loop runs without raising or ending a period.
  hl::reset();
  hl::faults().timer_caps_fail = true;
  RecordingWindow w;
  ASSERT_TRUE(w.Create("t", "c", 10, 10, plat::kShowNormal));
  hl::script().alt_f4();
  w.Run();
  EXPECT_TRUE(hl::records().periods_begun.empty());
  EXPECT_TRUE(hl::records().periods_ended.empty());
}

TEST_F(WindowTest, InputReachesTheHandlersAsTheOriginalDelivered) {
  create();
  // The second press of a double click arrives as ldbl in place of ldown. Coordinates are taken as
  // unsigned 16-bit values, so -1 becomes 65535. Alt itself reaches the key handlers, but X
  // pressed with Alt and F10 do not.
  hl::script()
      .click(10, 20)
      .dblclick(30, 40)
      .rclick(5, 6)
      .mouse_move(-1, 700)
      .key('A', plat::kShiftBit)
      .key(plat::vk::Back)
      .type("\xC3\xA9")  // é arrives negative
      .key_down(plat::vk::Menu, {false, false, true, false})
      .key_down('X', {false, false, true, false})
      .key_up('X', {false, false, true, false})
      .key_up(plat::vk::Menu)
      .key_down(plat::vk::F10)
      .key_up(plat::vk::F10)
      .key(plat::vk::Pause)
      .alt_f4();
  window.Run();
  std::vector<std::string> input;
  for (const auto& e : window.log) {
    // Only these three kinds are left out, so an unexpected paint or size entry would still break
    // the comparison.
    if (e != "tick" && e != "destroy" && e != "close_request") input.push_back(e);
  }
  EXPECT_EQ(input, (std::vector<std::string>{
                       "move 10 20",     "ldown 10 20", "lup 10 20",      "move 30 40",    "ldown 30 40",
                       "lup 30 40",      "ldbl 30 40",  "lup 30 40",      "move 5 6",      "rdown 5 6",
                       "rup 5 6",        "move 65535 700", "keydown 65 1", "char 65 1",     "keyup 65 1",
                       "keydown 8 0",    "char 8 0",    "keyup 8 0",      "char -23 0",    "keydown 18 0",
                       "keyup 18 0",     "keydown 19 0", "keyup 19 0",    "keydown 18 4"}));
}

TEST_F(WindowTest, SystemMoveMaximiseAndKeyMenuAreSwallowed) {
  create();
  window.MoveTo(100, 50, 800, 600);
  // Counted after MoveTo, which records placements of its own; the swallowed commands must add
  // none.
  const auto placements = hl::records().placements.size();
  for (const uintptr_t cmd : {plat::sc::Move, plat::sc::Maximize, plat::sc::KeyMenu}) {
    EXPECT_EQ(window.NativeWindow()->send(plat::Msg::SysCommand, cmd), 0);
  }
  EXPECT_EQ(hl::records().placements.size(), placements);
  EXPECT_FALSE(window.NativeWindow()->destroyed());
}

TEST_F(WindowTest, RestoringAfterMinimiseReturnsToTheSavedPlace) {
  create(400, 400);
  ASSERT_TRUE(window.MoveTo(100, 50, 800, 600));
  window.Restore(false);
  EXPECT_TRUE(hl::window_state().minimised);
  // Without this the last placement could be the one from MoveTo, which has the same numbers, and
  // the check would pass even if Restore did nothing.
  hl::records().placements.clear();
  window.Restore(true);
  ASSERT_FALSE(hl::records().placements.empty());
  const auto& p = hl::records().placements.back();
  EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), (std::vector<int>{100, 50, 800, 600}));
  EXPECT_EQ(hl::window_state().client, (plat::Size{800, 600}));
}

TEST_F(WindowTest, FullScreenTriesTheColourDepthsInOrder) {
  struct Case {
    std::set<int> available;
    bool entered;
    std::vector<int> tried;
  };
  // Depths are tried from 32 down to 16 and the search stops at the first one available. With only
  // 16 on offer all three are tried and the last succeeds; with none, all three are tried and the
  // switch fails.
  for (const Case& c : {Case{{32, 24, 16}, true, {32}}, Case{{16}, true, {32, 24, 16}}, Case{{}, false, {32, 24, 16}}}) {
    SetUp();
    RecordingWindow w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, plat::kShowNormal));
    w.MoveTo(7, 8, 800, 600);
    // The fault holds the depths the display offers, while the record of the same name lists those
    // the window asked for.
    hl::faults().display_modes = c.available;
    EXPECT_EQ(w.EnterFullScreen(), c.entered);
    EXPECT_EQ(w.IsFullScreen(), c.entered);
    EXPECT_EQ(hl::records().display_modes, c.tried);
    EXPECT_EQ(hl::records().regions, (std::vector<plat::Rect>{{0, 0, 800, 600}}));
    if (!c.entered) {
      // A failed switch leaves the window where it was.
      EXPECT_FALSE(hl::window_state().exclusive);
      EXPECT_EQ(hl::records().placements.back().x, 7);
    }
  }
}

TEST_F(WindowTest, FullScreenIsHeldOnceAndRefusedOnOldSystems) {
  create();
  EXPECT_TRUE(window.EnterFullScreen());
  // Entering again while already in full screen succeeds without a second mode change, hence the
  // single entry below.
  EXPECT_TRUE(window.EnterFullScreen());
  EXPECT_EQ(hl::records().display_modes.size(), 1u);
  EXPECT_FALSE(window.MoveTo(1, 2, 3, 4));
  EXPECT_TRUE(window.LeaveFullScreen());
  EXPECT_FALSE(hl::window_state().exclusive);
  EXPECT_TRUE(window.MoveTo(1, 2, 800, 600));

  struct Case {
    plat::OsVersion version;
    bool proceeds;
  };
  // Major and minor count together: 4.10 is accepted and 4.0 is not, yet 5.0 passes although its
  // minor number is lower than 10.
  for (const Case c : {Case{{4, 0}, false}, Case{{4, 10}, true}, Case{{3, 1}, false}, Case{{5, 0}, true}}) {
    SetUp();
    RecordingWindow w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, plat::kShowNormal));
    hl::faults().os = c.version;
    EXPECT_EQ(w.EnterFullScreen(), c.proceeds) << c.version.major << "." << c.version.minor;
    // A refused system is turned away before the window's region is touched.
    EXPECT_EQ(hl::records().regions.empty(), !c.proceeds);
  }
}

TEST_F(WindowTest, FullScreenFailuresAfterAcquiringLeaveItAgain) {
  create();
  hl::faults().flip_surfaces_fail = true;
  EXPECT_FALSE(window.EnterFullScreen());
  EXPECT_FALSE(hl::window_state().exclusive);
  hl::faults().flip_surfaces_fail = false;
  EXPECT_TRUE(window.EnterFullScreen());  // nothing is held after the failure
  // One mode change for each attempt: the failing surfaces come after the mode is set, so the
  // first attempt left an entry too.
  EXPECT_EQ(hl::records().display_modes.size(), 2u);

  SetUp();
  RecordingWindow w;
  ASSERT_TRUE(w.Create("t", "c", 800, 600, plat::kShowNormal));
  hl::faults().acquire_exclusive_fails = true;
  EXPECT_FALSE(w.EnterFullScreen());
  // Exclusive access is acquired before any depth is tried, so a failure there leaves no mode
  // change behind.
  EXPECT_TRUE(hl::records().display_modes.empty());
}

TEST_F(WindowTest, ClipboardTextIsOemAndBounded) {
  create();
  struct Case {
    std::optional<std::string> clipboard;
    int count;
    const char* expected;
  };
  // The two bytes of é become the single OEM byte 0x82, and the euro sign, which has no OEM form,
  // becomes a question mark. The count leaves out the closing zero: with 3, "abc" is followed by a
  // zero in the fourth byte, so a buffer needs count + 1 bytes. An empty or missing text writes
  // nothing.
  for (const Case& c : {Case{"abc", 10, "abc"}, Case{"\xC3\xA9", 10, "\x82"}, Case{"\xE2\x82\xAC", 10, "?"},
                        Case{"abcdef", 3, "abc"}, Case{std::nullopt, 10, "untouched"}, Case{"", 10, "untouched"}}) {
    hl::set_clipboard(c.clipboard);
    char buffer[16];
    // The old contents show whether the call wrote at all, and whether it closed the text it
    // wrote.
    std::strcpy(buffer, "untouched");
    window.GetClipboardText(buffer, c.count);
    EXPECT_STREQ(buffer, c.expected);
  }
  // There is text to fetch, so only the failed opening can explain an unchanged buffer.
  hl::set_clipboard("abc");
  hl::faults().clipboard_open_fails = true;
  char buffer[16] = "untouched";
  window.GetClipboardText(buffer, 10);
  EXPECT_STREQ(buffer, "untouched");
}

// --- presenting ------------------------------------------------------------

uint32_t pattern(int x, int y) { return static_cast<uint32_t>((x * 7 + y * 131) & 0xFFFFFF); }

// Gives every pixel of the small bitmaps used here a colour of its own, so a copy shifted by one
// row or column shows. Pixel (2, 3), for example, gets 14 + 393 = 407.
void paint_pattern(OBitmap& b) {
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) test_pixels::put(b, x, y, pattern(x, y));
  }
}

TEST_F(WindowTest, PresentPutsImagePixelsWhereTheyBelong) {
  create(64, 48);
  // A bitmap with a section of its own, and one placed beside another in a
  // shared section that is taller than it.
  OBitmap own(20, 10);
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(30, 16));
  // The first bitmap takes columns 0 to 8, so the second starts at column 9. It is 10 rows tall in
  // a section of 16, which would expose a row offset worked out from the wrong height.
  OBitmap first(9, 16, section);
  OBitmap second(12, 10, section);
  ASSERT_FALSE(own.m_Failed);
  ASSERT_FALSE(second.m_Failed);
  ASSERT_EQ(second.m_Data->m_PlaceX, 9);
  // A plain colour that the pattern does not reach at these sizes, so pixels taken from the
  // neighbour would be noticed.
  first.m_FillColour = 0x00FF00;
  first.Fill();
  for (OBitmap* b : {&own, &second}) {
    paint_pattern(*b);
    window.Present(b, 3, 4);
    for (int y = 0; y < b->Height(); ++y) {
      for (int x = 0; x < b->Width(); ++x) {
        ASSERT_EQ(hl::front_pixel(3 + x, 4 + y), pattern(x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(hl::records().presents.back().dst, (plat::Rect{3, 4, 3 + b->Width(), 4 + b->Height()}));
  }
}

TEST_F(WindowTest, PresentOfARectangleCopiesOnlyThatPart) {
  create(64, 48);
  OBitmap b(20, 10);
  paint_pattern(b);
  // The rectangle is in bitmap coordinates and is shifted by the target point: 2 + 10 and 3 + 20
  // give (12, 23). Right and bottom are exclusive, so the last pixel copied is (5, 7), which lands
  // on (15, 27).
  const plat::Rect r{2, 3, 6, 8};
  window.Present(&b, 10, 20, &r);
  EXPECT_EQ(hl::records().presents.back().dst, (plat::Rect{12, 23, 16, 28}));
  EXPECT_EQ(hl::front_pixel(12, 23), pattern(2, 3));
  EXPECT_EQ(hl::front_pixel(15, 27), pattern(5, 7));
  // The column just left of the copied part still shows the window's background.
  EXPECT_EQ(hl::front_pixel(11, 23), 0xCCCCFFu);
}

TEST_F(WindowTest, PresentOfRectanglesOutsideTheBitmapIsClipped) {
  create(64, 48);
  OBitmap b(20, 10);
  paint_pattern(b);
  // The first two overlap the 20 by 10 bitmap and are cut to (0, 0, 5, 4) and (15, 6, 20, 10). The
  // other two miss it entirely and lead to no present at all, so four calls leave two records.
  const plat::Rect outside[] = {{-30, -40, 5, 4}, {15, 6, 900, 700}, {-1000, -1000, -990, -990}, {25, 0, 40, 10}};
  for (const plat::Rect& r : outside) window.Present(&b, 0, 0, &r);
  ASSERT_EQ(hl::records().presents.size(), 2u);
  EXPECT_EQ(hl::records().presents[0].dst, (plat::Rect{0, 0, 5, 4}));
  EXPECT_EQ(hl::records().presents[1].dst, (plat::Rect{15, 6, 20, 10}));
  EXPECT_EQ(hl::front_pixel(19, 9), pattern(19, 9));
  EXPECT_EQ(hl::front_pixel(20, 9), 0xCCCCFFu);
}

TEST_F(WindowTest, PresentWithoutPixelsDoesNothing) {
  create(64, 48);
  // A bitmap made without a size has no pixels and is passed over just as a null pointer is.
  OBitmap empty;
  window.Present(&empty, 0, 0);
  window.Present(nullptr, 0, 0);
  EXPECT_TRUE(hl::records().presents.empty());
}

}  // namespace
