/*
 * Checks that a program image is recognised as unstamped, intact or changed, using a small image
 * built in memory whose checksum is computed and stored as a stamping step would do it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/self_check.h"

namespace setup::self_check_test {
namespace {

// The smallest image the check reads: MZ header, PE signature, headers.
std::string TinyImage() {
  // Offset 0x3C holds the position of the PE signature, here 0x80, which puts the checksum field
  // at 0x80 + 0x58 = 0xD8. The fill from 0x100 on leaves that field zero.
  std::string image(0x200, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  uint32_t pe = 0x80;
  std::memcpy(image.data() + 0x3C, &pe, 4);
  std::memcpy(image.data() + pe, "PE\0\0", 4);
  for (size_t i = 0x100; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
  return image;
}

void Stamp(std::string& image) {
  // The offset is dereferenced unchecked, so the image must have valid headers.
  size_t at = *ChecksumOffset(image);
  uint32_t sum = ComputeImageChecksum(image, at);
  std::memcpy(image.data() + at, &sum, 4);
}

TEST(SelfCheck, StampedImageIsIntactUntilOneByteChanges) {
  std::string image = TinyImage();
  EXPECT_EQ(CheckImage(image), SelfCheck::NotStamped);
  Stamp(image);
  EXPECT_EQ(CheckImage(image), SelfCheck::Intact);
  image[0x150] ^= 1;
  EXPECT_EQ(CheckImage(image), SelfCheck::Changed);
}

TEST(SelfCheck, TruncatedOrForeignFilesCountAsChanged) {
  std::string image = TinyImage();
  Stamp(image);
  // 0x90 bytes end before the checksum field at 0xD8.
  EXPECT_EQ(CheckImage(image.substr(0, 0x90)), SelfCheck::Changed);
  EXPECT_EQ(CheckImage(""), SelfCheck::Changed);
  image[0] = 'X';
  EXPECT_EQ(CheckImage(image), SelfCheck::Changed);
  std::string farPe = TinyImage();
  // Adding 0x58 to this in 32 bits would wrap round to 0x48, inside the image.
  uint32_t beyond = 0xFFFFFFF0;
  std::memcpy(farPe.data() + 0x3C, &beyond, 4);  // never trusted as an offset
  EXPECT_EQ(CheckImage(farPe), SelfCheck::Changed);
}

}  // namespace
}  // namespace setup::self_check_test
