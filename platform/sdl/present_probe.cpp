// A library for LD_PRELOAD that notes when an SDL program puts a frame on
// the screen, so that a script can time a program's start and count its
// presents without changing it: each present, window-surface update and
// rectangle update of a shown window appends one line to the file
// VORLIX_PROBE_LOG names,
//   <CLOCK_REALTIME in ns> present|surface|rects <pixels sent>
// (frames drawn into a window that is still hidden are nobody's first frame)
// and with VORLIX_PROBE_EXIT_AFTER_FIRST set the process ends right after
// its first frame. It looks SDL up instead of linking it, so the other
// processes of a script run unchanged.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int log_file() {
  static const int fd = [] {
    const char* path = std::getenv("VORLIX_PROBE_LOG");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

void note(const char* what, long long pixels) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char line[96];
  const int n =
      std::snprintf(line, sizeof line, "%lld %s %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec, what, pixels);
  if (log_file() >= 0 && n > 0) {
    [[maybe_unused]] const ssize_t written = write(log_file(), line, static_cast<size_t>(n));
  }
  if (std::getenv("VORLIX_PROBE_EXIT_AFTER_FIRST")) _exit(0);
}

template <class Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

bool shown(SDL_Window* window) {
  static const auto flags = next<Uint32 (*)(SDL_Window*)>("SDL_GetWindowFlags");
  return window != nullptr && (flags(window) & SDL_WINDOW_SHOWN) != 0;
}

long long window_pixels(SDL_Window* window) {
  static const auto size = next<void (*)(SDL_Window*, int*, int*)>("SDL_GetWindowSize");
  int w = 0, h = 0;
  size(window, &w, &h);
  return static_cast<long long>(w) * h;
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  static const auto size = next<int (*)(SDL_Renderer*, int*, int*)>("SDL_GetRendererOutputSize");
  static const auto window_of = next<SDL_Window* (*)(SDL_Renderer*)>("SDL_RenderGetWindow");
  real(renderer);
  if (!shown(window_of(renderer))) return;
  int w = 0, h = 0;
  size(renderer, &w, &h);
  note("present", static_cast<long long>(w) * h);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = real(window);
  if (shown(window)) note("surface", window_pixels(window));
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  if (!shown(window)) return result;
  long long pixels = 0;
  for (int i = 0; i < count; ++i) pixels += static_cast<long long>(rects[i].w) * rects[i].h;
  note("rects", pixels);
  return result;
}

}  // extern "C"
