// The smallest SDL2 program that does what the game's window does, as the
// yardstick of the program's benchmarks: an 800 x 600 window that puts a
// whole frame on the screen every 30 ms through a streaming texture, with
// the backend's own choices (the software renderer, drawing straight into
// the window's surface), until it is asked to quit.

#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  constexpr int kWidth = 800, kHeight = 600, kTickMs = 30;
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : nullptr;
  if (texture == nullptr) return 1;
  std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xCCCCFF);
  uint32_t last = SDL_GetTicks() - kTickMs;
  for (uint32_t n = 0;; ++n) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
    }
    const uint32_t now = SDL_GetTicks();
    if (now - last < kTickMs) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(kTickMs - (now - last)));
      continue;
    }
    last = now;
    frame[n % frame.size()] ^= 0xFFFFFF;
    SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * static_cast<int>(sizeof(uint32_t)));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
}
