// The real program, vorlix on SDL, as a player meets it on an X display
// (xvfb-run): started in a fresh folder on the data set, driven through
// XTEST with the pointer put on points (as remote desktops and test tools
// put it) and moved by distances (as a mouse moves it), and read back from
// the server. Without a display the window cases skip, or fail where one is
// required (tests/support/display.h).

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/clip/clip.h"
#include "tests/app/app_test_util.h"
#include "tests/support/display.h"
#include "tests/support/x11_driver.h"

namespace {

namespace fs = std::filesystem;
using x11_test::Box;
using x11_test::Image;
using x11_test::Motion;

using Clock = std::chrono::steady_clock;

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// True once `done` holds, asked every few milliseconds for at most `limit_ms`.
bool poll(const std::function<bool()>& done, int limit_ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= end) return false;
    pause_ms(5);
  }
}

// `holds` stays true for `ms`.
bool stays(const std::function<bool()>& holds, int ms) {
  return !poll([&holds] { return !holds(); }, ms);
}

struct Clip {
  int width = 0, height = 0;
};

Clip clip_size(const char* name) {
  OClip clip;
  EXPECT_TRUE(clip.Load(std::string(VORLIX_DATA_DIR) + "/clp/" + name)) << name;
  return Clip{clip.m_Width, clip.m_Height};
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// The program as a child, in `folder`, with the environment this test has
// but for the names in `unset` and with the values in `set`. Its output goes
// to `output` when given.
pid_t start_program(const std::string& folder, const std::vector<const char*>& unset, int output = -1,
                    const Environment& set = {}) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (::chdir(folder.c_str()) != 0) ::_exit(127);
  for (const char* name : unset) ::unsetenv(name);
  for (const auto& [name, value] : set) ::setenv(name.c_str(), value.c_str(), 1);
  if (output >= 0) {
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
  }
  ::execl(VORLIX_PROGRAM, VORLIX_PROGRAM, static_cast<char*>(nullptr));
  ::_exit(127);
}

// The child's exit code once it ends within `limit_ms`; -1 when it was
// killed by a signal or had to be.
int wait_for_exit(pid_t child, int limit_ms) {
  int status = 0;
  pid_t done = 0;
  poll([&] { return (done = ::waitpid(child, &status, WNOHANG)) != 0; }, limit_ms);
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A sanitizer's options as the test has them, with `more` after them.
std::string sanitizer_options(const char* name, const std::string& more) {
  const char* now = std::getenv(name);
  return now != nullptr && *now != '\0' ? std::string(now) + ":" + more : more;
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid …": the name may hold blanks and brackets.
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + name_end + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent) {
      children.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return children;
}

// Run from a console with no display, the program says so in one line and
// ends as a failed window creation ends it, having written nothing and
// opened no sound device: SDL's disk driver would write what the device
// plays to a file. A runtime folder of its own, as a login session has,
// keeps the display libraries' complaint about a missing one out of the
// output.
TEST(SdlProgramNoDisplay, EndsWith255BeforeWritingAnyFile) {
  app_test::DataFolder folder;
  const std::vector<std::string> before = entries(folder.path());
  const fs::path session = fs::temp_directory_path() / ("vorlix-session-" + std::to_string(::getpid()));
  fs::create_directories(session);
  fs::permissions(session, fs::perms::owner_all, fs::perm_options::replace);
  const std::string sound_file = (session / "sound.raw").string();
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = start_program(folder.path(), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, pipe_ends[1],
                                    {{"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", sound_file},
                                     {"XDG_RUNTIME_DIR", session.string()},
                                     {"LSAN_OPTIONS", sanitizer_options("LSAN_OPTIONS", "print_suppressions=0")}});
  ::close(pipe_ends[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  ::close(pipe_ends[0]);
  EXPECT_EQ(wait_for_exit(child, 30'000), 255) << output;
  EXPECT_TRUE(output.starts_with("No display to show the window on (")) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line:\n" << output;
  EXPECT_FALSE(fs::exists(sound_file)) << "a sound device was opened:\n" << output;
  EXPECT_EQ(entries(folder.path()), before);
  fs::remove_all(session);
}

// A window that cannot be made (a library put before SDL refuses every
// one) leaves the program showing its error box, which SDL shows from a
// process of its own. A SIGTERM then ends the program, and the box's
// process with it: nothing of the program is left on the screen or in the
// process table.
TEST(SdlProgramWindowRefused, ASigtermEndsTheProgramAndItsErrorBox) {
  x11_test::Driver x;
  if (!x.open()) VORLIX_NO_DISPLAY(x.error());
  // A process the program leaves behind becomes this one's child, which
  // sees it end and takes its exit.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  app_test::DataFolder folder;
  const pid_t child = start_program(folder.path(), {}, -1,
                                    {{"LD_PRELOAD", VORLIX_WINDOW_REFUSAL_PROBE},
                                     // The probe comes before AddressSanitizer's runtime.
                                     {"ASAN_OPTIONS", sanitizer_options("ASAN_OPTIONS", "verify_asan_link_order=0")}});
  ASSERT_GT(child, 0);
  std::vector<pid_t> box;
  const bool box_up = poll([&] { return x.find_window("Error") != 0; }, 30'000);
  if (box_up) box = children_of(child);
  ::kill(child, SIGTERM);
  int status = 0;
  const bool ended = poll([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10'000);
  if (!ended) {
    for (pid_t p : box) ::kill(p, SIGKILL);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  std::vector<pid_t> left;
  for (pid_t p : box) {
    if (!poll([p] { return ::waitpid(p, nullptr, WNOHANG) == p; }, 10'000)) {
      left.push_back(p);
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
  }
  if (!box_up) {
    // SDL's box on X11 needs the server's core fonts (xfonts-base).
    VORLIX_NO_DISPLAY("the error box could not be shown; the program ended "
                      << (ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  }
  EXPECT_TRUE(ended) << "the program outlived the SIGTERM";
  EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the error box outlived the program";
  EXPECT_TRUE(poll([&] { return x.find_window("Error") == 0; }, 10'000)) << "the error box stays on the screen";
}

// Where the frame buttons and the help's scroll bar stand, from the data
// set's pictures: the buttons from the right edge (exit, window mode,
// minimise, help) at y 4; the help's text box at (8, 70) in the window.
struct Layout {
  Box help_button;
  int thumb_x = 0, thumb_top = 0, travel = 0;
  Clip thumb;
};

const Layout& layout() {
  static const Layout l = [] {
    Layout out;
    const Clip help = clip_size("but9.clp");
    const int help_x = 800 - clip_size("but7.clp").width - clip_size("but10.clp").width -
                       clip_size("but8.clp").width - help.width;
    out.help_button = Box{help_x, 4, help.width, help.height};
    const int box_x = 10 - 2, box_y = 70;
    const int box_width = clip_size("hlp5.clp").width + 20;
    const Clip up = clip_size("bt2.clp"), track = clip_size("bt5.clp");
    out.thumb = clip_size("bt4.clp");
    const int track_x = box_x + box_width - track.width - 1;
    out.thumb_x = track_x + (track.width - out.thumb.width) / 2;
    out.thumb_top = box_y + up.height;
    out.travel = track.height - out.thumb.height;
    return out;
  }();
  return l;
}

class SdlProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.open()) VORLIX_NO_DISPLAY(x_.error());
    // Off the window's way while it appears.
    x_.move_pointer(Motion::AbsoluteMove, 5, 5);
    folder_ = std::make_unique<app_test::DataFolder>();
    child_ = start_program(folder_->path(), {});
    ASSERT_GT(child_, 0);
    ASSERT_TRUE(poll([this] { return (window_ = x_.find_window("Vorlix")) != 0; }, 30'000)) << "no window";
    ASSERT_TRUE(poll([this] { return x_.geometry(window_, intro_box_) && intro_box_.width == 400; }, 30'000));
  }

  void TearDown() override {
    if (child_ > 0) {
      // Ended the way a session ends it; how it ends is no case of these.
      ::kill(child_, SIGTERM);
      wait_for_exit(child_, 20'000);
    }
  }

  // Any click ends the intro; the window then takes the main screen's size.
  void skip_intro() {
    to(Motion::AbsoluteMove, intro_box_.x + 200, intro_box_.y + 200);
    ASSERT_TRUE(poll([this] { return x_.capture(window_, intro_) && picture_settled(intro_); }, 30'000));
    x_.click(1);
    ASSERT_TRUE(poll([&] { return x_.geometry(window_, box_) && box_.width == 800 && box_.height == 600; }, 30'000));
    // The window takes its size and then its place: points are taken
    // against the place it settles in.
    ASSERT_TRUE(poll(
        [&] {
          const Box before = where();
          pause_ms(50);
          box_ = where();
          return box_ == before;
        },
        10'000));
  }

  // The intro's background is drawn and stands for a moment.
  bool picture_settled(const Image& now) {
    Image later;
    pause_ms(50);
    return x_.capture(window_, later) && later == now && now.width == 400;
  }

  // Client point (x, y) of the window as it stands.
  void to(Motion how, int x, int y) { x_.move_pointer(how, x, y); }
  void to_client(Motion how, int x, int y) { to(how, box_.x + x, box_.y + y); }

  Box where() {
    Box now;
    x_.geometry(window_, now);
    return now;
  }

  Image shot() {
    Image now;
    x_.capture(window_, now);
    return now;
  }

  x11_test::Driver x_;
  std::unique_ptr<app_test::DataFolder> folder_;
  pid_t child_ = -1;
  unsigned long window_ = 0;
  Box intro_box_, box_;
  Image intro_;
};

// What the window showed at one take, from the program's start.
struct Take {
  int ms = 0;
  Image image;
};

// How many pixels of two pictures of one size differ.
size_t differing(const Image& a, const Image& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i] ? 1 : 0;
  return n;
}

size_t count_colour(const Image& image, uint32_t rgb) {
  return static_cast<size_t>(std::count(image.rgb.begin(), image.rgb.end(), rgb));
}

// From its start to the main screen the window shows only frames that a
// screen drew: the intro's, then the main screen's, each whole and at its
// own size; never a fill that no screen drew (the window's pale class
// background, say), never the intro's picture at the corner of the grown
// window. The window is read several hundred times a second, from before it
// first appears until the main screen has stood for a while. Parameter:
// how long the main screen's first frame is held back while the loop runs
// on (the program's test hook), as on a machine too slow to draw it at once.
class SdlProgramStart : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGTERM);
      wait_for_exit(child_, 20'000);
    }
  }
  pid_t child_ = -1;
};

TEST_P(SdlProgramStart, TheWindowShowsOnlyWholeFramesOfTheIntroThenOfTheMainScreen) {
  constexpr int kSettledMs = 150;  // the intro stands this long before the click
  constexpr int kMainMs = 400;     // the main screen is recorded this long
  constexpr uint32_t kPale = 0xCCCCFF;
  const int hold_ms = GetParam();
  x11_test::Driver x;
  if (!x.open()) VORLIX_NO_DISPLAY(x.error());
  x11_test::Recorder recorder;
  ASSERT_TRUE(recorder.open()) << recorder.error();
  x.move_pointer(Motion::AbsoluteMove, 5, 5);
  app_test::DataFolder folder;
  const auto start = Clock::now();
  auto now_ms = [&start] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  };
  child_ = start_program(folder.path(), {}, -1, {{"VORLIX_TEST_HOLD_FIRST_MAIN_FRAME_MS", std::to_string(hold_ms)}});
  ASSERT_GT(child_, 0);
  unsigned long window = 0;
  while ((window = x.find_window("Vorlix", true)) == 0 && now_ms() < 30'000) pause_ms(1);
  ASSERT_NE(window, 0u) << "no window";

  // Every take is counted; a picture is kept when it differs from the one
  // before.
  std::vector<Take> kept;
  size_t takes = 0;
  Image intro;
  int clicked_at = -1, main_from = -1, same_since = -1;
  Image now;
  while (now_ms() < 60'000) {
    // A breath between takes, each of which holds the server: the program
    // must not wait on them.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (!recorder.take(window, now)) continue;
    ++takes;
    const int at = now_ms();
    if (kept.empty() || kept.back().image != now) {
      kept.push_back({at, now});
      same_since = at;
    }
    if (clicked_at < 0 && now.width == 400 && at - same_since >= kSettledMs) {
      intro = now;
      Box box;
      ASSERT_TRUE(x.geometry(window, box));
      x.move_pointer(Motion::AbsoluteMove, box.x + 200, box.y + 200);
      x.click(1);
      clicked_at = at;
    }
    if (clicked_at >= 0 && main_from < 0 && now.width == 800) main_from = at;
    if (main_from >= 0 && at - main_from >= kMainMs + hold_ms) break;
  }
  ASSERT_GE(clicked_at, 0) << "the intro never stood still";
  ASSERT_GE(main_from, 0) << "the main screen never came";
  // The main screen as it stands once started; its sparkles and letters
  // move a little from frame to frame.
  pause_ms(300);
  Image main_screen;
  ASSERT_TRUE(recorder.take(window, main_screen));
  ASSERT_EQ(main_screen.width, 800);
  ASSERT_EQ(main_screen.height, 600);
  const size_t pale_in_main = count_colour(main_screen, kPale);
  const Image intro_corner = intro.part(0, 0, 400, 400);

  size_t bad = 0, intro_frames = 0, main_frames = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    const Take& take = kept[i];
    const Image& image = take.image;
    std::string fault;
    auto note = [&fault](const std::string& what) { fault += (fault.empty() ? "" : ", ") + what; };
    const size_t pale = count_colour(image, kPale);
    if (image.width == 400 && image.height == 400) {
      ++intro_frames;
      if (pale > 0) note("a pale fill of " + std::to_string(pale) + " pixels");
      if (image != intro) note(std::to_string(differing(image, intro)) + " pixels unlike the intro");
    } else if (image.width == 800 && image.height == 600) {
      ++main_frames;
      if (pale > pale_in_main + 100) note("a pale fill of " + std::to_string(pale) + " pixels");
      if (image.part(0, 0, 400, 400) == intro_corner) note("the intro in the corner");
      const size_t unlike = differing(image, main_screen);
      if (unlike > image.rgb.size() / 50) note(std::to_string(unlike) + " pixels unlike the main screen");
    } else {
      note("a size of neither screen");
    }
    if (fault.empty()) continue;
    ++bad;
    const int until = i + 1 < kept.size() ? kept[i + 1].ms : take.ms;
    ADD_FAILURE() << "picture " << i << " of " << kept.size() << ", shown from " << take.ms << " to " << until
                  << " ms (" << image.width << " x " << image.height << "): " << fault;
  }
  std::cout << "hold " << hold_ms << " ms: " << takes << " takes, " << kept.size() << " pictures (" << intro_frames
            << " at the intro's size, " << main_frames << " at the main screen's), " << bad << " bad; clicked at "
            << clicked_at << " ms, the main screen from " << main_from << " ms\n";
  EXPECT_GT(intro_frames, 0u);
  EXPECT_GT(main_frames, 0u);
  EXPECT_EQ(bad, 0u);
}

INSTANTIATE_TEST_SUITE_P(FirstMainFrameHeld, SdlProgramStart, ::testing::Values(0, 400),
                         [](const auto& param_info) { return std::to_string(param_info.param) + "ms"; });

class SdlProgramPointer : public SdlProgram, public ::testing::WithParamInterface<Motion> {};

// The top strip drags the window by the pointer's offset, once; the release
// ends the drag. A press one row lower drags nothing.
TEST_P(SdlProgramPointer, TheTopStripDragsTheWindowByThePointersOffsetUntilTheRelease) {
  const Motion how = GetParam();
  skip_intro();
  const Box start = box_;
  to_client(how, 200, 5);
  x_.button(1, true);
  to_client(how, 260, 45);
  EXPECT_TRUE(stays([&] { return where() == start; }, 600)) << "a press at y 5 dragged the window";
  x_.button(1, false);

  to_client(how, 200, 2);
  x_.button(1, true);
  to_client(how, 230, 22);
  to_client(how, 260, 42);
  const Box moved{start.x + 60, start.y + 40, 800, 600};
  EXPECT_TRUE(poll([&] { return where() == moved; }, 10'000)) << "at " << where().x << ", " << where().y;
  EXPECT_TRUE(stays([&] { return where() == moved; }, 300)) << "the window chased its own move";
  x_.button(1, false);
  to(how, moved.x + 300, moved.y + 200);
  EXPECT_TRUE(stays([&] { return where() == moved; }, 300)) << "the window moved after the release";
}

// A frame button under the pointer drifts about its home while the pointer
// rests on it, and stands still once the pointer leaves.
TEST_P(SdlProgramPointer, AFrameButtonUnderThePointerHovers) {
  const Motion how = GetParam();
  skip_intro();
  const Box b = layout().help_button;
  auto button_part = [&] { return shot().part(b.x - 8, b.y, b.width + 16, b.height + 8); };
  to_client(how, 400, 560);
  Image rest;
  ASSERT_TRUE(poll(
      [&] {
        rest = button_part();
        pause_ms(100);
        return button_part() == rest;
      },
      10'000));
  to_client(how, b.x + b.width / 2, b.y + b.height / 2);
  std::vector<Image> seen;
  EXPECT_TRUE(poll(
      [&] {
        const Image now = button_part();
        if (now != rest && std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
        return seen.size() >= 3;
      },
      10'000))
      << "looks seen while hovered: " << seen.size();
  to_client(how, 400, 560);
  EXPECT_TRUE(poll(
      [&] {
        const Image now = button_part();
        return stays([&] { return button_part() == now; }, 300);
      },
      10'000));
}

// Where the help's thumb stands in the scroll bar's column: the row whose
// picture is nearest the thumb's picture at rest.
int thumb_row(const Image& window, const Image& thumb, int x, int first, int last) {
  int best_row = -1;
  int64_t best = INT64_MAX;
  for (int y = first; y <= last; ++y) {
    const Image here = window.part(x, y, thumb.width, thumb.height);
    if (here.width != thumb.width || here.height != thumb.height) continue;
    int64_t distance = 0;
    for (size_t i = 0; i < here.rgb.size(); ++i) {
      for (int shift = 0; shift < 24; shift += 8) {
        distance += std::abs(static_cast<int>((here.rgb[i] >> shift) & 0xFF) - static_cast<int>((thumb.rgb[i] >> shift) & 0xFF));
      }
    }
    if (distance < best) {
      best = distance;
      best_row = y;
    }
  }
  return best_row;
}

// The help, opened by its frame button: its scroll-bar thumb follows the
// pointer while it is dragged.
TEST_P(SdlProgramPointer, TheHelpsThumbFollowsADrag) {
  const Motion how = GetParam();
  skip_intro();
  const Layout& l = layout();
  ASSERT_GT(l.travel, 60);
  auto column = [&] { return shot().part(l.thumb_x, l.thumb_top, l.thumb.width, l.travel + l.thumb.height); };
  const Image main_column = column();
  to_client(how, l.help_button.x + l.help_button.width / 2, l.help_button.y + l.help_button.height / 2);
  x_.click(1);
  to_client(how, 400, 560);
  // Open once the column has changed and stands still.
  Image open;
  ASSERT_TRUE(poll(
      [&] {
        open = column();
        if (open == main_column) return false;
        return stays([&] { return column() == open; }, 400);
      },
      20'000));
  const Image thumb = open.part(0, 0, l.thumb.width, l.thumb.height);
  // The thumb's top follows the pointer: the drop keeps it inside its travel.
  const int drop = l.travel / 3;
  to_client(how, l.thumb_x + l.thumb.width / 2, l.thumb_top + l.thumb.height / 2);
  x_.button(1, true);
  for (int step = 1; step <= 4; ++step) {
    to_client(how, l.thumb_x + l.thumb.width / 2, l.thumb_top + l.thumb.height / 2 + drop * step / 4);
  }
  int row = -1;
  EXPECT_TRUE(poll(
      [&] {
        row = thumb_row(shot(), thumb, l.thumb_x, l.thumb_top, l.thumb_top + l.travel);
        return std::abs(row - (l.thumb_top + l.thumb.height / 2 + drop)) <= 2;
      },
      10'000))
      << "the thumb stands at row " << row << ", the pointer at " << l.thumb_top + l.thumb.height / 2 + drop;
  x_.button(1, false);
}

INSTANTIATE_TEST_SUITE_P(Moves, SdlProgramPointer,
                         ::testing::Values(Motion::AbsoluteMove, Motion::WarpMove, Motion::RelativeMove),
                         [](const auto& param_info) { return std::string(x11_test::motion_name(param_info.param)); });

}  // namespace
