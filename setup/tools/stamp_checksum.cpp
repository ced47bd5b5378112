// Build step: writes the header checksum into a Windows program file, so the
// program can tell at start whether its file was changed.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/self_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM.exe\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string image = buffer.str();
  auto offset = setup::ChecksumOffset(image);
  if (!in || !offset) {
    std::fprintf(stderr, "%s: not a Windows program file\n", argv[1]);
    return 1;
  }
  uint32_t sum = setup::ComputeImageChecksum(image, *offset);
  std::memcpy(image.data() + *offset, &sum, 4);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << image;
  return out ? 0 : 1;
}
