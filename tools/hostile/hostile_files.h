#pragma once

// Files of a few hundred bytes that ask a reader for far more than they
// hold: pictures whose headers declare gigapixels, containers whose fields
// ask for huge sections, settings texts that nest without end. Each is the
// smallest honest form of a damaged or planted file; the readers must turn
// every one away (or read it) at the cost of a real file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<uint8_t>;

// A 16 x 16 picture encoded by the container writer's encoder, its frame
// header then made to declare width x height (1 to 65535). The scans still
// hold the small picture, so a decoder that believes the header decodes
// mostly missing data.
Bytes jpeg_declaring(int width, int height, bool progressive);

// A progressive JPEG declaring width x height whose scans (the encoder's
// ten) are repeated until the file holds `scans` of them.
Bytes jpeg_with_scans(int width, int height, int scans);

// A progressive JPEG of side x side pixels of noise, every scan full of
// data, whose scans are repeated until the file holds `scans` of them:
// within every size limit, yet each scan a real pass over the picture.
Bytes busy_jpeg_with_scans(int side, int scans);

// A container of one enciphered JPEG frame whose head says 8 x 8, whatever
// the JPEG declares.
Bytes container_with_jpeg(std::span<const uint8_t> jpeg);

// A container header asking for a shared section of width x height and
// holding no frame: 28 bytes.
Bytes container_with_section(int width, int height);

// `frames` JPEG frames of 8 x 8 pixels whose heads each say width x height.
Bytes container_with_frame_heads(int frames, int width, int height);

// Settings texts: "a = {" `count` times; a key of `dots` dots
// ("a.a.a...a=1"); a block named by `name_bytes` letters holding `keys`
// keys.
std::string nested_blocks(size_t count);
std::string many_dot_key(size_t dots);
std::string long_block_many_keys(size_t name_bytes, size_t keys);

}  // namespace hostile
