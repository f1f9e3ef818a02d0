/*
 * Assembles containers and help texts whose cost lies in how many records, frames or names they
 * hold. Containers come either from a bare header patched by offset or from ContainerWriter, where
 * frames are added before the placements that refer to them by index. The help texts first load
 * every name and then show each one, so the numbers in both passes must agree.
 */
#include "tools/hostile/hostile_pictures.h"

#include "engine/clip/clp_format.h"
#include "plat/le_bytes.h"
#include "tools/clp/clp_writer.h"

namespace hostile {

Bytes container_with_empty_animations(int animations) {
  Bytes bytes = container_with_section(0, 0);
  // The count sits at offset 16 of the header, and the zeroed bytes added below must match it: 3
  // animations give 28 + 12 = 40 bytes.
  le_bytes::store32(&bytes[16], static_cast<uint32_t>(animations));
  bytes.resize(bytes.size() + 4 * static_cast<size_t>(animations), 0);
  return bytes;
}

Bytes container_with_placed_animations(int animations) {
  clp::ContainerWriter writer;
  clp::Picture dot{1, 1, {0x10, 0x20, 0x30}};
  writer.add_raw(dot);
  // The index add_animation returns goes straight to place, so each animation gets exactly one
  // placement.
  for (int a = 0; a < animations; ++a) writer.place(writer.add_animation(), clp::Placement{});
  return writer.bytes();
}

Bytes container_of_declared_jpegs(int frames, int width, int height, bool progressive) {
  clp::ContainerWriter writer;
  // Encoded once and added again for each frame, so the frames all start from identical JPEG
  // bytes.
  const Bytes jpeg = jpeg_declaring(width, height, progressive);
  for (int i = 0; i < frames; ++i) writer.add_jpeg_file(jpeg);
  return writer.bytes();
}

Bytes container_with_unplaced_jpegs(int unplaced, int width, int height) {
  clp::ContainerWriter writer;
  const clp::Picture dot{1, 1, {0x10, 0x20, 0x30}};
  // The dots go in before the JPEG frames, so they are frames 0 and 1, the two that the placements
  // below name.
  writer.add_raw(dot);
  writer.add_raw(dot);
  const Bytes jpeg = jpeg_declaring(width, height, true);
  for (int i = 0; i < unplaced; ++i) writer.add_jpeg_file(jpeg);
  const int animation = writer.add_animation();
  writer.place(animation, clp::Placement{.frame = 0});
  writer.place(animation, clp::Placement{.frame = 1});
  return writer.bytes();
}

Bytes frameless_container() { return container_with_section(0, 0); }

std::string help_naming(const std::string& file, int count, bool clip) {
  std::string text;
  const std::string tag = clip ? "<add_clip_p" : "<add_jpeg_p";
  for (int i = 0; i < count; ++i) text += tag + std::to_string(i) + "_" + file + ">";
  text += "\n";
  for (int i = 0; i < count; ++i) text += "<pic_up_p" + std::to_string(i) + "> ";
  text += "\n";
  return text;
}

// Spelling i > 0 is "./" followed by one token for each bit of i after its
// leading one ("./" for 0, "/" for 1): no two are the same text.
std::vector<std::string> spellings_of(const std::string& file, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string prefix;
    if (i > 0) {
      prefix = "./";
      // Finds the highest power of two not above i; the bits below it pick the tokens. For i = 5
      // (binary 101) top is 4, bit 2 is clear and adds "./", bit 1 is set and adds "/", so the
      // prefix is "././/".
      int top = 1;
      while (top * 2 <= i) top *= 2;
      for (int bit = top / 2; bit > 0; bit /= 2) prefix += (i & bit) ? "/" : "./";
    }
    out.push_back(prefix + file);
  }
  return out;
}

std::string help_naming_spellings(const std::string& file, int count, bool clip) {
  std::string text;
  const std::string tag = clip ? "<add_clip_p" : "<add_jpeg_p";
  // Only the path differs between the names; the p numbers still pair each load with its picture
  // below.
  const std::vector<std::string> names = spellings_of(file, count);
  for (int i = 0; i < count; ++i) text += tag + std::to_string(i) + "_" + names[static_cast<size_t>(i)] + ">";
  text += "\n";
  for (int i = 0; i < count; ++i) text += "<pic_up_p" + std::to_string(i) + "> ";
  text += "\n";
  return text;
}

}  // namespace hostile
