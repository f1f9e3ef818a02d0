#pragma once

// The sparkle sprite: thrown by explosions, by cubes fading in, by the edge
// buttons and by pressed texts. It flashes from a faint start to opaque,
// fades out and then ends its own life, so its screen deletes it.
//
// Users make it with the default constructor (no shared section), set the
// fade step and the random-frame flag, then copy the sparkle picture into it
// with OClip::CopyFrom. The copy leaves the clip's transparency at its
// default (-1), and that is what starts the flash on the first tick.

#include <atomic>
#include <cstdint>

#include "engine/clip/clip.h"

class AStar : public OClip {
 public:
  // Transparency of the first tick, before the fade step is applied.
  static constexpr int kFlashStart = 30;

  AStar() : OClip(nullptr) { ++s_Made; }
  ~AStar() override = default;

  void Tick(int elapsed) override;

  // Sparkles made so far, gone or not: one the screen does not take is
  // deleted as it is thrown, and only this count tells that it was.
  static int64_t MadeCount() { return s_Made.load(); }

  int m_FadeStep = 0;          // added to the transparency every tick
  uint8_t m_RandomFrame = 0;   // show a random frame of the animation every tick

 private:
  static std::atomic<int64_t> s_Made;
};
