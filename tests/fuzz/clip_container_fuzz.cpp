// Any bytes as a sprite container, read from memory exactly as a mapped
// file is: the load succeeds or fails cleanly, never touching memory it
// should not or leaking what it made, within libFuzzer's memory and time
// limits; a clip that loaded holds only frames with pixels, every picture
// and the animation count within the program's limits, and no more pixel
// memory than its load limits allow. Whatever the outcome, the picture
// budget counts exactly what the clip holds, and has it all back once the
// clip is gone.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;

// The program's limit on one picture, so that a few header bytes asking
// for thousands of megapixels meet the check the program relies on, but a
// small allowance for the whole container: making and decoding pictures
// of megapixels that the program would take tests only the fuzzer's
// patience. The seeds are far below it.
constexpr clp::LoadLimits kLimits{.max_bytes = int64_t{1} << 18};

bool picture_within(int64_t width, int64_t height) {
  return picture_limits::within(width, height) && width * height <= kLimits.max_pixels;
}

void check_frames(const OClip& clip) {
  for (const OBitmap* frame : clip.m_Frames) {
    check(frame && frame->HasPixels() && frame->Width() >= 1 && frame->Height() >= 1);
    check(frame->Width() <= clip.m_Width && frame->Height() <= clip.m_Height);
    check(picture_within(frame->Width(), frame->Height()));
  }
  for (const OClip* animation : clip.m_Animations) {
    check(animation->m_Parent == &clip);
    check_frames(*animation);
  }
}

// The pixel memory a clip holds, each section and plane once however many
// frames share it.
struct Held {
  std::set<const DibSection*> sections;
  std::set<const OBitmapData*> planes;

  void collect(const OClip& clip) {
    if (clip.m_Section) sections.insert(clip.m_Section);
    for (const OBitmap* frame : clip.m_Frames) {
      if (!frame) continue;
      if (frame->m_Data->m_Section) sections.insert(frame->m_Data->m_Section);
      if (frame->AlphaPlane()) planes.insert(frame->m_Data);
    }
    for (const OClip* animation : clip.m_Animations) collect(*animation);
  }

  // As the reader counts it against its limits: 3 bytes a pixel of every
  // section, 1 of every plane.
  int64_t pixel_bytes() const {
    int64_t bytes = 0;
    for (const DibSection* section : sections) bytes += 3 * int64_t{section->m_Width} * section->m_Height;
    for (const OBitmapData* plane : planes) bytes += int64_t{plane->m_Width} * plane->m_Height;
    return bytes;
  }

  // What the budget holds for them. Everything made while the container
  // was read is counted.
  int64_t charged() const {
    int64_t bytes = 0;
    for (const DibSection* section : sections) {
      check(!section->m_Bits || section->m_Charged > 0);
      bytes += section->m_Charged;
    }
    for (const OBitmapData* plane : planes) {
      check(plane->m_PlaneCharged > 0);
      bytes += plane->m_PlaneCharged;
    }
    return bytes;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every input is a run of its own: the work of the inputs before it
  // would otherwise spend the run's allowance and refuse the rest unread.
  picture_budget::clear_run_work();
  const int64_t budget_before = picture_budget::in_use();
  {
    // As a caller reading several files holds one Reading over them all.
    const picture_budget::Reading reading;
    OClip clip;
    const bool loaded = clp::load_container(clip, std::span(data, size), kLimits);
    check(picture_budget::file_work() <= picture_limits::kMaxFileWork);
    Held held;
    held.collect(clip);
    if (loaded) {
      check(!(clip.HasFrames() && clip.HasAnimations()));
      check(clip.m_Animations.size() <= static_cast<size_t>(picture_limits::kMaxAnimations));
      check_frames(clip);
      for (const DibSection* section : held.sections) check(picture_within(section->m_Width, section->m_Height));
      check(held.pixel_bytes() <= kLimits.max_bytes);
    }
    // On failure too: what was read and not kept has been handed back.
    check(picture_budget::in_use() - budget_before == held.charged());
  }
  check(picture_budget::in_use() == budget_before);
  return 0;
}
