#pragma once

// A test's hands on an X display: finds a program's window, moves the
// pointer the ways it is moved in the field (to a point through XTEST, as
// remote desktops and test tools do; to a point by a warp, which sends no
// device event at all, as some remote desktops and accessibility tools do;
// and by a distance, as a mouse does), presses buttons and
// keys through the XTEST extension, and reads a window's pixels back.
// Free of X11's headers, whose macros clash with ordinary names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace x11_test {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;  // on the desktop
  bool operator==(const Box&) const = default;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, rows from the top
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  // The part of the picture at (x, y), w x h; cut to the picture.
  Image part(int x, int y, int w, int h) const;
  bool operator==(const Image&) const = default;
};

enum class Motion { AbsoluteMove, WarpMove, RelativeMove };
const char* motion_name(Motion motion);

class Driver {
 public:
  Driver() = default;
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Opens the display $DISPLAY names; false (with error()) when there is
  // none or it has no XTEST. Pointer acceleration is switched off, so a
  // move by a distance goes exactly that far.
  bool open();
  const std::string& error() const { return error_; }

  // A viewable top-level window with this title; 0 when there is none.
  // With `mapped_or_not`, a top-level window of that title that is not on
  // the screen (yet) counts as well.
  unsigned long find_window(std::string_view title, bool mapped_or_not = false);
  bool geometry(unsigned long window, Box& out);
  bool capture(unsigned long window, Image& out);

  // Puts the pointer on desktop point (x, y), in one motion event.
  void move_pointer(Motion how, int x, int y);
  void pointer(int& x, int& y);
  void button(int number, bool pressed);
  void click(int number) {
    button(number, true);
    button(number, false);
  }
  // A key by its X keysym name ("Escape", "Next").
  void key(std::string_view keysym_name, bool pressed);

 private:
  void* display_ = nullptr;
  std::string error_;
};

// Records what a window shows, as fast as the server answers: each take
// reads the window's state, size and pixels under one grab of the server,
// so that a picture never mixes two sizes or two moments. Shared memory
// (MIT-SHM) keeps a take of 800 x 600 within a few milliseconds; without
// it, pixels come the slow way.
class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Its own connection to $DISPLAY, for windows up to the screen's size.
  bool open();
  const std::string& error() const { return error_; }
  // False when the window is not on the screen (not mapped yet) or gone.
  bool take(unsigned long window, Image& out);

 private:
  void* display_ = nullptr;
  void* shm_ = nullptr;  // the segment's XShmSegmentInfo
  std::string error_;
};

}  // namespace x11_test
