/*
 * Finds the checksum field of an executable image, computes the sum over the image and compares
 * the two. CheckImage drives the other functions: ChecksumOffset first checks that the headers are
 * long enough, so the later 32-bit read of the field stays within the image.
 */
#include "core/self_check.h"

#include <cstring>

namespace setup {

namespace {

uint32_t Read32(std::string_view s, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);  // images are little-endian, like every host we build on
  return v;
}

}  // namespace

std::optional<size_t> ChecksumOffset(std::string_view image) {
  if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') return std::nullopt;
  size_t pe = Read32(image, 0x3C);
  // Signature (4), file header (20), then the checksum at 64 in the optional header.
  if (pe > image.size() || image.size() - pe < 4 + 20 + 64 + 4) return std::nullopt;
  if (image.substr(pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  return pe + 4 + 20 + 64;
}

uint32_t ComputeImageChecksum(std::string_view image, size_t checksumOffset) {
  uint64_t sum = 0;
  for (size_t i = 0; i + 1 < image.size(); i += 2) {
    if (i == checksumOffset || i == checksumOffset + 2) continue;
    sum += static_cast<uint8_t>(image[i]) | (static_cast<uint8_t>(image[i + 1]) << 8);
    // The carry above 16 bits is added back at the low end: 0xFFFF + 2 = 0x10001 becomes 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  if (image.size() % 2) sum += static_cast<uint8_t>(image.back());
  sum = (sum & 0xFFFF) + (sum >> 16);
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

SelfCheck CheckImage(std::string_view image) {
  auto offset = ChecksumOffset(image);
  if (!offset) return SelfCheck::Changed;
  uint32_t stored = Read32(image, *offset);
  // A zero field counts as no checksum stored, which is told apart from a mismatch.
  if (stored == 0) return SelfCheck::NotStamped;
  return stored == ComputeImageChecksum(image, *offset) ? SelfCheck::Intact : SelfCheck::Changed;
}

}  // namespace setup
