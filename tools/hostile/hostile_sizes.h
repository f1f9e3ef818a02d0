#pragma once

// Containers and sound files whose one length field claims nearly all of a
// file that is otherwise a hole: the file's real size is what the field
// says, yet it takes a few kilobytes of disk. A reader that trusts the file's
// size as far as the field reaches reads, deciphers or copies all of it.

#include <cstdint>
#include <span>
#include <string>

#include "tools/hostile/hostile_files.h"

namespace hostile {

// The first bytes of a container of one JPEG frame (8 x 8 by its head)
// whose stored length, and plain length, is `stored_length`: the header,
// the frame's head and its two lengths, 48 bytes. The stored bytes are
// what follows in the file.
Bytes container_head_with_stored_length(uint32_t stored_length);

// The canonical 44-byte head of a WAV file (16-bit mono PCM at 22050 Hz,
// the data set's format) whose data chunk says `data_length` bytes.
Bytes wav_head_with_data_length(uint32_t data_length);

// A file of `size` bytes at path starting with `head`, the rest a hole.
// False when it cannot be made.
bool write_sparse(const std::string& path, std::span<const uint8_t> head, uint64_t size);

}  // namespace hostile
