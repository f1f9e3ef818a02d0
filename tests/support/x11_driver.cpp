/*
 * Finds other programs' windows on an X display, injects pointer, button and key input, and reads
 * window pixels back. Driver does the finding and the input; Recorder takes repeated pictures over
 * a connection of its own. Both hold their connection as a void pointer that open() fills and the
 * destructor closes, so open() must have succeeded before the other calls are used. Injected input
 * is followed by XSync, so the server has processed it before the test goes on. Both ways of
 * fetching pixels, by request or through shared memory, end in read_image, which turns an XImage
 * into 0xRRGGBB rows.
 */
#include "tests/support/x11_driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <string>

namespace x11_test {

namespace {

Display* as_display(void* display) { return static_cast<Display*>(display); }

// A window that goes while it is being read is no reason to end the test
// program, which is what Xlib's own handler does.
int ignore_error(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Scales one colour channel to 0..255: the shift brings the mask's lowest bit to bit 0, and top is
// then the channel's largest value. With a green mask of 0x07E0 the shift is 5 and top is 63, so
// 63 becomes 255 and 32 becomes 129.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

// The window's title: its _NET_WM_NAME in UTF-8 where it has one (SDL's
// message box gives WM_NAME in an encoding of its own), else its WM_NAME.
std::string title_of(Display* display, ::Window window) {
  std::string title;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // The length 1024 counts 32-bit units, so up to 4096 bytes of title are read. A window without
  // the property still yields Success, with no type set, hence the checks on type and format.
  if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &items, &after, &value) ==
          Success &&
      value != nullptr && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<const char*>(value), items);
  }
  // Freed outside the branch, because Xlib may hand back a buffer even when the type or format is
  // not the wanted one.
  if (value != nullptr) XFree(value);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

}  // namespace

// Clamps both corners separately and takes the difference as the size. In a picture 100 wide, x =
// -5 with w = 20 gives left 0 and width 15; x = 120 gives width 0 and no pixels.
Image Image::part(int x, int y, int w, int h) const {
  Image out;
  const int left = std::clamp(x, 0, width), top = std::clamp(y, 0, height);
  out.width = std::clamp(x + w, 0, width) - left;
  out.height = std::clamp(y + h, 0, height) - top;
  for (int row = 0; row < out.height; ++row) {
    for (int col = 0; col < out.width; ++col) out.rgb.push_back(at(left + col, top + row));
  }
  return out;
}

const char* motion_name(Motion motion) {
  switch (motion) {
    case Motion::AbsoluteMove: return "Absolute";
    case Motion::WarpMove: return "Warp";
    case Motion::RelativeMove: break;
  }
  return "Relative";
}

Driver::~Driver() {
  if (display_ != nullptr) XCloseDisplay(as_display(display_));
}

bool Driver::open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error_ = "cannot open the display";
    return false;
  }
  // Stored before the XTEST check, so that the destructor closes the connection even when open()
  // returns false.
  display_ = display;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    error_ = "the display has no XTEST";
    return false;
  }
  // A ratio of 1/1 leaves relative moves unscaled, which move_pointer counts on. The setting
  // belongs to the server, not to this connection.
  XChangePointerControl(display, True, True, 1, 1, 1);
  XSync(display, False);
  return true;
}

// Looks at the root's direct children only, from the bottom of the stacking order upwards, so of
// several matches the lowest one wins. A failed query also gives 0.
unsigned long Driver::find_window(std::string_view title, bool mapped_or_not) {
  Display* display = as_display(display_);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    // A child can be destroyed between the tree query and this call; it is then passed over.
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (!mapped_or_not && attributes.map_state != IsViewable) continue;
    if (title_of(display, children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool Driver::geometry(unsigned long window, Box& out) {
  Display* display = as_display(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent, so the window's own (0, 0) is
  // translated to the root to get desktop coordinates.
  if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child)) return false;
  out = Box{x, y, attributes.width, attributes.height};
  return true;
}

namespace {

// An image's pixels as 0xRRGGBB: straight from memory for the usual 32-bit
// layout, pixel by pixel otherwise.
void read_image(XImage* image, Image& out) {
  out.width = image->width;
  out.height = image->height;
  out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // The direct copy reads each pixel as one uint32_t, so size, masks and byte order must all
  // match; other layouts go through XGetPixel and channel().
  const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                     image->blue_mask == 0xFF && image->byte_order == LSBFirst;
  for (int y = 0; y < out.height; ++y) {
    uint32_t* row = out.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    if (plain) {
      const auto* in =
          reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
      // The top byte carries no colour and may hold anything; cleared, it cannot make equal
      // pictures compare as different.
      for (int x = 0; x < out.width; ++x) row[x] = in[x] & 0xFFFFFF;
      continue;
    }
    for (int x = 0; x < out.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      row[x] = (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
               channel(pixel, image->blue_mask);
    }
  }
}

// The window's pixels through an image the server makes for the request.
bool get_image(Display* display, unsigned long window, const XWindowAttributes& attributes, Image& out) {
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  read_image(image, out);
  XDestroyImage(image);
  return true;
}

}  // namespace

// Size and pixels come from two separate requests with no server grab around them, where
// Recorder::take holds one over both.
bool Driver::capture(unsigned long window, Image& out) {
  Display* display = as_display(display_);
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && get_image(display, window, attributes, out);
}

void Driver::pointer(int& x, int& y) {
  Display* display = as_display(display_);
  ::Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  x = y = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
}

void Driver::move_pointer(Motion how, int x, int y) {
  Display* display = as_display(display_);
  if (how == Motion::AbsoluteMove) {
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    return;
  }
  if (how == Motion::WarpMove) {
    // With None as the source window the warp happens wherever the pointer is, and x and y count
    // from the root's corner.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    return;
  }
  // The server may still scale a move by a distance; a few more moves by
  // what is left put the pointer on the point all the same.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int now_x = 0, now_y = 0;
    pointer(now_x, now_y);
    if (now_x == x && now_y == y) return;
    // Asks for the remaining distance only. From (100, 100) to (160, 130) it asks for (60, 30); if
    // the server moves by half of that, the next round asks for (30, 15).
    XTestFakeRelativeMotionEvent(display, x - now_x, y - now_y, CurrentTime);
    XSync(display, False);
  }
}

void Driver::button(int number, bool pressed) {
  Display* display = as_display(display_);
  XTestFakeButtonEvent(display, static_cast<unsigned>(number), pressed ? True : False, CurrentTime);
  XSync(display, False);
}

void Driver::key(std::string_view keysym_name, bool pressed) {
  Display* display = as_display(display_);
  const KeySym keysym = XStringToKeysym(std::string(keysym_name).c_str());
  const KeyCode code = XKeysymToKeycode(display, keysym);
  // An unknown key name, or a key missing from the keyboard map, gives code 0 and sends nothing.
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, pressed ? True : False, CurrentTime);
  XSync(display, False);
}

Recorder::~Recorder() {
  Display* display = as_display(display_);
  auto* shm = static_cast<XShmSegmentInfo*>(shm_);
  // shm_ is set only once the server has attached the segment. The server is told to detach while
  // the connection and the segment's description still exist, so both go last.
  if (shm != nullptr) {
    if (display != nullptr) XShmDetach(display, shm);
    shmdt(shm->shmaddr);
    delete shm;
  }
  if (display != nullptr) XCloseDisplay(display);
}

bool Recorder::open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error_ = "cannot open the display";
    return false;
  }
  display_ = display;
  // The handler holds for the whole process, so it covers a Driver's connection as well.
  XSetErrorHandler(ignore_error);
  // Shared memory is optional: from here on a failing step releases what it took and still returns
  // true. shm_ then stays null and take() uses get_image.
  if (!XShmQueryExtension(display)) return true;
  const Screen* screen = DefaultScreenOfDisplay(display);
  // Four bytes per pixel of the whole screen, so that one segment serves windows of different
  // sizes without being made anew.
  const size_t bytes = static_cast<size_t>(screen->width) * static_cast<size_t>(screen->height) * 4;
  auto* shm = new XShmSegmentInfo{};
  shm->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm->shmid < 0) {
    delete shm;
    return true;
  }
  shm->shmaddr = static_cast<char*>(shmat(shm->shmid, nullptr, 0));
  // Gone once both sides have let go of it, whatever ends this process.
  shmctl(shm->shmid, IPC_RMID, nullptr);
  if (shm->shmaddr == reinterpret_cast<char*>(-1)) {
    delete shm;
    return true;
  }
  // The server writes the pixels into the segment, so it needs write access.
  shm->readOnly = False;
  // The segment is already marked for removal; Linux still lets the server attach it while this
  // process has it mapped.
  if (!XShmAttach(display, shm)) {
    shmdt(shm->shmaddr);
    delete shm;
    return true;
  }
  XSync(display, False);
  shm_ = shm;
  return true;
}

bool Recorder::take(unsigned long window, Image& out) {
  Display* display = as_display(display_);
  // The grab keeps other clients from resizing or redrawing the window between the attributes and
  // the pixels. Every path below must reach the ungrab, so nothing returns early.
  XGrabServer(display);
  XWindowAttributes attributes;
  bool taken = false;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    auto* shm = static_cast<XShmSegmentInfo*>(shm_);
    if (shm != nullptr) {
      // Only the image's description is made for each take, as the window's size may have changed;
      // the pixels land in the shared segment.
      XImage* image =
          XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr, shm,
                          static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
      if (image != nullptr) {
        image->data = shm->shmaddr;
        if (XShmGetImage(display, window, image, 0, 0, AllPlanes)) {
          read_image(image, out);
          taken = true;
        }
        // The segment belongs to the Recorder and serves the next take, so the image lets go of it
        // before being destroyed.
        image->data = nullptr;
        XDestroyImage(image);
      }
    } else {
      taken = get_image(display, window, attributes, out);
    }
  }
  XUngrabServer(display);
  // Without the flush the ungrab could wait in Xlib's buffer while the other clients stay blocked.
  XFlush(display);
  return taken;
}

}  // namespace x11_test
