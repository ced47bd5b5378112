// Bitmap files for the page tests, written byte by byte so that the reader
// under test is checked against an independent writer.
#pragma once

#include <cstdint>
#include <string>

namespace setup::testing {

// A bottom-up w x h bitmap of one colour: 24-bit, or with that colour as
// palette entry 0 of a 2^bits table.
inline std::string BitmapFile(int w, int h, int bits = 24, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
  auto le32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
  };
  const int table = bits == 24 ? 0 : (1 << bits) * 4;
  const int stride = ((w * bits + 31) / 32) * 4;
  std::string f = "BM";
  le32(f, 54 + table + stride * h);
  le32(f, 0);
  le32(f, 54 + table);
  le32(f, 40);
  le32(f, w);
  le32(f, h);
  f += std::string("\x01\x00", 2) + char(bits) + '\0';
  for (int i = 0; i < 6; ++i) le32(f, 0);
  std::string pixels(stride * h, '\0');
  if (bits == 24) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        pixels[y * stride + x * 3] = char(b);
        pixels[y * stride + x * 3 + 1] = char(g);
        pixels[y * stride + x * 3 + 2] = char(r);
      }
  } else {
    std::string palette(table, '\0');
    palette[0] = char(b), palette[1] = char(g), palette[2] = char(r);
    f += palette;
  }
  return f + pixels;
}

}  // namespace setup::testing
