#pragma once

// Sprite containers and help texts that stay within each per-file limit
// but ask the program as a whole for far more than it needs: records that
// cost a kilobyte each for four bytes of file, one picture named a thousand
// times, a container that holds nothing at all. Made here, never stored as
// files in the tree.

#include <string>
#include <vector>

#include "tools/hostile/hostile_files.h"

namespace hostile {

// A container of `animations` animation records and no frame: four bytes a
// record, nothing else.
Bytes container_with_empty_animations(int animations);

// A font-like container: one small frame placed once in each of
// `animations` animations (32 bytes a record).
Bytes container_with_placed_animations(int animations);

// A container of `frames` progressive (or baseline) JPEG frames, each
// declaring width x height in a file of a few hundred bytes.
Bytes container_of_declared_jpegs(int frames, int width, int height, bool progressive = true);

// A valid container of two 1 x 1 frames, each placed once, and `unplaced`
// progressive JPEG frames declaring width x height that no placement uses:
// a few kilobytes.
Bytes container_with_unplaced_jpegs(int unplaced, int width, int height);

// A valid container of no frame and no animation: its 28-byte header.
Bytes frameless_container();

// Help mark-up that loads `file` under `count` names and shows each: with
// `clip` true through "<add_clip_", otherwise "<add_jpeg_".
std::string help_naming(const std::string& file, int count, bool clip);

// `count` spellings of one relative path, each naming the same file:
// "file", "./file", ".//file", "././file", ... (the first is the path).
std::vector<std::string> spellings_of(const std::string& file, int count);

// Help mark-up that loads one file under `count` names, each through
// another spelling of its path (as help_naming does with one spelling).
std::string help_naming_spellings(const std::string& file, int count, bool clip);

}  // namespace hostile
