#pragma once
// A hostile file read once, the way the program reads a container or a
// JPEG, into an object that goes with the call.

#include "engine/clip/clip.h"
#include "engine/clip/clp_reader.h"
#include "engine/image/bitmap.h"
#include "tools/hostile/hostile_pictures.h"

namespace hostile_loads {

inline bool load_container(const hostile::Bytes& bytes) {
  OClip clip;
  return clp::load_container(clip, bytes);
}

inline bool load_jpeg(const hostile::Bytes& jpeg) {
  OBitmap bitmap;
  return bitmap.LoadJpegMemory(jpeg.data(), jpeg.size());
}

}  // namespace hostile_loads
