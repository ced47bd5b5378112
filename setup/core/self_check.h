// The installer checks its own program file at start: the checksum field of
// the executable's header is filled at build time and compared with the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace setup {

// Offset of the checksum field, or nullopt when the bytes are not a PE image.
std::optional<size_t> ChecksumOffset(std::string_view image);

// The header checksum of the image as the system computes it (the field
// itself does not count).
uint32_t ComputeImageChecksum(std::string_view image, size_t checksumOffset);

enum class SelfCheck { Intact, Changed, NotStamped };
SelfCheck CheckImage(std::string_view image);

}  // namespace setup
