#pragma once

// libjpeg's own decode of a JPEG file, with nothing of the program in the
// way: the yardstick that the program's JPEG loading is compared with.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

#include "tests/support/pixels.h"

namespace test_jpeg {

// Rows of 0xRRGGBB from the top, grey widened to three equal channels.
inline test_pixels::Image reference_decode(std::span<const uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  const size_t n = static_cast<size_t>(info.output_components);
  test_pixels::Image rows;
  std::vector<uint8_t> row(info.output_width * n);
  while (info.output_scanline < info.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&info, &r, 1);
    std::vector<uint32_t>& out = rows.emplace_back(info.output_width);
    for (size_t x = 0; x < out.size(); ++x) {
      const uint8_t* s = &row[x * n];
      out[x] = n == 1 ? s[0] * 0x010101u : uint32_t{s[0]} << 16 | uint32_t{s[1]} << 8 | s[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return rows;
}

}  // namespace test_jpeg
