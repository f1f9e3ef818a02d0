#pragma once

// The glue between libjpeg's decompressor and OBitmap: a data source that
// reads a stdio file or a memory block through one 4096-byte buffer, and an
// error exit that jumps back to the loader instead of ending the program.
// The loaders themselves are OBitmap::LoadJpegFile and LoadJpegMemory.

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

// The source record handed to the decompressor. It and its buffer come from
// the decompressor's permanent pool, so they live exactly as long as it does
// and a jump out of the library leaks nothing.
struct JpegSource {
  jpeg_source_mgr m_Public;  // first: the library sees only this part
  FILE* m_File;              // none for a memory block
  JOCTET* m_Buffer;
  boolean m_StartOfFile;     // no byte delivered yet: nothing at all is "empty input"
  size_t m_BlockSize;
  const JOCTET* m_Block;     // none for a file
  size_t m_Position;         // within the block
};

// The error manager of one load and the point its error exit returns to.
struct JpegErrorRecord {
  jpeg_error_mgr m_Manager;  // first: the library's err pointer points here
  std::jmp_buf m_Jump;
};

constexpr size_t kJpegSourceBufferBytes = 4096;

void JpegFileSource(j_decompress_ptr info, FILE* file);
void JpegMemorySource(j_decompress_ptr info, const void* block, size_t size);

// The library's error_exit replacement: reports the message, then jumps to
// the JpegErrorRecord the decompressor's err belongs to.
[[noreturn]] void JpegErrorExit(j_common_ptr info);

void JpegSourceInit(j_decompress_ptr info);
boolean JpegSourceFill(j_decompress_ptr info);
void JpegSourceSkip(j_decompress_ptr info, long count);
void JpegSourceTerm(j_decompress_ptr info);
