// Any bytes as a sprite container, read from memory exactly as a mapped
// file is: the load succeeds or fails cleanly, never touching memory it
// should not or leaking what it made, within libFuzzer's memory and time
// limits; a clip that loaded holds only frames with pixels.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;

// The program's limit on one picture, so that a few header bytes asking
// for thousands of megapixels meet the check the program relies on, but a
// small allowance for the whole container: making and decoding pictures
// of megapixels that the program would take tests only the fuzzer's
// patience. The seeds are far below it.
constexpr clp::LoadLimits kLimits{.max_bytes = int64_t{1} << 18};

void check_frames(const OClip& clip) {
  for (const OBitmap* frame : clip.m_Frames) {
    check(frame && frame->HasPixels() && frame->Width() >= 1 && frame->Height() >= 1);
    check(frame->Width() <= clip.m_Width && frame->Height() <= clip.m_Height);
  }
  for (const OClip* animation : clip.m_Animations) {
    check(animation->m_Parent == &clip);
    check_frames(*animation);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OClip clip;
  if (clp::load_container(clip, std::span(data, size), kLimits)) {
    check(!(clip.HasFrames() && clip.HasAnimations()));
    check_frames(clip);
  }
  return 0;
}
