/*
 * Asks the X server itself about a window through the connection and window id that SDL exposes,
 * and sets the background the server paints there. The functions that take a window get its handle
 * through x11_handle first and return false when it yields none. Channel masks are translated in
 * both directions on top of mask_shape: channel for pixels read, place_channel for pixels written.
 * x11_hold_top_level_windows stands apart: it works on a second connection of its own, kept in
 * g_holder between calls. Where SDL has no X11 support, stubs that return false take the place of
 * them all.
 */
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace plat::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Both members are borrowed from SDL: nothing here closes this display or destroys this window.
struct X11Handle {
  Display* display = nullptr;
  ::Window window = 0;
};

bool x11_handle(SDL_Window* window, X11Handle& out) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the structure, so it must be set before
  // the call.
  SDL_VERSION(&info.version);
  // info.info is a union, so its x11 member means something only once the subsystem is known to be
  // X11.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  return out.display != nullptr && out.window != 0;
}

// The lowest set bit's position and the width of a channel mask.
void mask_shape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (mask == 0) return;
  // Ends because the mask is not zero here. For 0xF800 this loop leaves shift at 11 and the next
  // one counts 5 bits.
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1) != 0) {
    mask >>= 1;
    ++bits;
  }
}

// Stretches a channel of any width to 0..255, rounding down: of 5 bits, 31 gives 255 and 16 gives
// 16 * 255 / 31 = 131. A channel the mask does not have reads as 0.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  int shift = 0, bits = 0;
  mask_shape(mask, shift, bits);
  if (bits == 0) return 0;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = (1ul << bits) - 1;
  return static_cast<uint32_t>(value * 255 / top);
}

}  // namespace

// The attributes give a position relative to the parent, which may be a window manager's frame, so
// the window's own corner (0, 0) is translated to the root instead. The right and bottom edges are
// exclusive: an 800 x 600 window at (100, 50) gives 100, 50, 900, 650.
bool x11_geometry(SDL_Window* window, Rect& out) {
  X11Handle handle;
  if (!x11_handle(window, handle)) return false;
  // Everything asked of the server so far is done before it answers.
  XSync(handle.display, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(handle.display, handle.window, &attributes) == 0) return false;
  int root_x = 0, root_y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(handle.display, handle.window, attributes.root, 0, 0, &root_x, &root_y, &child)) {
    return false;
  }
  out = Rect{root_x, root_y, root_x + attributes.width, root_y + attributes.height};
  return true;
}

bool x11_query_pointer(SDL_Window* window, Point& desktop, bool& left_held) {
  X11Handle handle;
  if (!x11_handle(window, handle)) return false;
  ::Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned mask = 0;
  // Fails too when the pointer is on another screen than the window; the caller's variables are
  // then left as they were.
  if (!XQueryPointer(handle.display, handle.window, &root, &child, &root_x, &root_y, &x, &y, &mask)) return false;
  desktop = Point{root_x, root_y};
  left_held = (mask & Button1Mask) != 0;
  return true;
}

bool x11_read_pixels(SDL_Window* window, int& width, int& height, std::vector<uint32_t>& rgb) {
  X11Handle handle;
  if (!x11_handle(window, handle)) return false;
  // Drawing already sent must be carried out before the pixels are fetched.
  XSync(handle.display, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(handle.display, handle.window, &attributes) == 0) return false;
  // The plane mask of all ones asks for every bit of each pixel, and the size is the server's, not
  // the one SDL believes in.
  XImage* image = XGetImage(handle.display, handle.window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), ~0ul, ZPixmap);
  if (image == nullptr) return false;
  // The outputs are written only from here on, so a failed call leaves them alone.
  width = attributes.width;
  height = attributes.height;
  rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
          channel(pixel, image->blue_mask);
    }
  }
  // Frees the pixel data together with the image.
  XDestroyImage(image);
  return true;
}

namespace {

// Not null exactly while the window manager's part is held; closing this connection is what gives
// the part back.
Display* g_holder = nullptr;
int g_holder_error = 0;

// Stands in for Xlib's default handler, which would end the program on the refusal that
// x11_hold_top_level_windows has to expect.
int note_error(Display* /*display*/, XErrorEvent* error) {
  g_holder_error = error->error_code;
  return 0;
}

}  // namespace

namespace {

// A channel's 0..255 value as the bits of a pixel of the visual.
unsigned long place_channel(uint32_t value, unsigned long mask) {
  int shift = 0, bits = 0;
  mask_shape(mask, shift, bits);
  if (bits == 0) return 0;
  // The reverse of channel, also rounding down: with mask 0xF800, 255 becomes 31 << 11 = 0xF800
  // and 128 becomes 15 << 11.
  return ((static_cast<unsigned long>(value) * ((1ul << bits) - 1) / 255) << shift) & mask;
}

// With the masks 0xF800, 0x07E0 and 0x001F, 0xFF8000 becomes 0xF800 | 0x03E0 | 0 = 0xFBE0.
unsigned long visual_pixel(const Visual& visual, uint32_t rgb) {
  return place_channel((rgb >> 16) & 0xFF, visual.red_mask) | place_channel((rgb >> 8) & 0xFF, visual.green_mask) |
         place_channel(rgb & 0xFF, visual.blue_mask);
}

// The window's handle and visual, for what is made in the visual's pixels.
bool x11_visual(SDL_Window* window, X11Handle& handle, XWindowAttributes& attributes) {
  // The order matters: the attributes can be asked for only with the handle that the first call
  // fills in.
  return x11_handle(window, handle) && XGetWindowAttributes(handle.display, handle.window, &attributes) != 0 &&
         attributes.visual != nullptr;
}

// `which` names the background member the caller has filled in. The bit gravity goes along with
// it, because without ForgetGravity the server could keep old contents on a resize instead of
// painting the background.
void set_background(const X11Handle& handle, XSetWindowAttributes& wanted, unsigned long which) {
  wanted.bit_gravity = ForgetGravity;
  XChangeWindowAttributes(handle.display, handle.window, which | CWBitGravity, &wanted);
}

}  // namespace

// The frame travels from a client-side image to a pixmap on the server, which then becomes the
// window's background. Setting it repaints nothing by itself; it shows the next time the server
// paints the background.
bool x11_background_frame(SDL_Window* window, const uint32_t* rgb, int width, int height) {
  X11Handle handle;
  XWindowAttributes attributes;
  if (rgb == nullptr || width <= 0 || height <= 0 || !x11_visual(window, handle, attributes)) return false;
  const Visual& visual = *attributes.visual;
  // Created without data, because the row length that the buffer needs is worked out by this call.
  XImage* image = XCreateImage(handle.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return false;
  // Must come from malloc: XDestroyImage releases it with free.
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return false;
  }
  // The usual visual takes the rows as they are; any other, pixel by pixel.
  const bool same_layout = image->bits_per_pixel == 32 && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
                           visual.blue_mask == 0xFF &&
                           image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = rgb + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (same_layout) {
      // The image's rows are bytes_per_line apart, while the source rows follow each other without
      // a gap.
      std::memcpy(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line, row,
                  static_cast<size_t>(width) * sizeof(uint32_t));
      continue;
    }
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, visual_pixel(visual, row[x]));
  }
  // The depth must be the window's own, or the server rejects the pixmap as its background.
  const Pixmap pixmap = XCreatePixmap(handle.display, handle.window, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), static_cast<unsigned>(attributes.depth));
  GC gc = XCreateGC(handle.display, pixmap, 0, nullptr);
  XPutImage(handle.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(handle.display, gc);
  // XPutImage has already copied the pixels into the request, so the image may go before the
  // server has drawn it.
  XDestroyImage(image);
  XSetWindowAttributes wanted{};
  wanted.background_pixmap = pixmap;
  set_background(handle, wanted, CWBackPixmap);
  // The window holds on to it as long as it needs it.
  XFreePixmap(handle.display, pixmap);
  // Requests wait in Xlib's buffer; this sends them now without waiting for an answer.
  XFlush(handle.display);
  return true;
}

bool x11_background_black(SDL_Window* window) {
  X11Handle handle;
  XWindowAttributes attributes;
  if (!x11_visual(window, handle, attributes)) return false;
  XSetWindowAttributes wanted{};
  wanted.background_pixel = visual_pixel(*attributes.visual, 0);
  // A background pixel also replaces a pixmap set earlier by x11_background_frame.
  set_background(handle, wanted, CWBackPixel);
  XFlush(handle.display);
  return true;
}

// Repeated calls are harmless: on while held changes nothing, and off while not held still returns
// true.
bool x11_hold_top_level_windows(bool on) {
  if (!on) {
    if (g_holder != nullptr) XCloseDisplay(g_holder);
    g_holder = nullptr;
    return true;
  }
  if (g_holder != nullptr) return true;
  // A connection of its own is needed because the redirection applies only to requests of other
  // clients, and SDL's windows belong to SDL's connection.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // Only one client may redirect the root's children: with a window manager
  // running the server refuses.
  g_holder_error = 0;
  const XErrorHandler previous = XSetErrorHandler(note_error);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  // Errors arrive asynchronously. Without this round trip the refusal could come after the
  // previous handler is back, and g_holder_error would still read 0.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (g_holder_error != 0) {
    XCloseDisplay(display);
    return false;
  }
  // No events are read from this connection, so the redirected requests stay unanswered.
  g_holder = display;
  return true;
}

#else

// The stubs leave their output parameters untouched.
bool x11_background_frame(SDL_Window* /*window*/, const uint32_t* /*rgb*/, int /*width*/, int /*height*/) {
  return false;
}

bool x11_background_black(SDL_Window* /*window*/) { return false; }

bool x11_hold_top_level_windows(bool /*on*/) { return false; }

bool x11_geometry(SDL_Window* /*window*/, Rect& /*out*/) { return false; }

bool x11_query_pointer(SDL_Window* /*window*/, Point& /*desktop*/, bool& /*left_held*/) { return false; }

bool x11_read_pixels(SDL_Window* /*window*/, int& /*width*/, int& /*height*/, std::vector<uint32_t>& /*rgb*/) {
  return false;
}

#endif

}  // namespace plat::sdl
