#pragma once
// An elevation field as bytes, for keeping beside a pattern: "KVELV 1\n", width and height (int32),
// the six numbers of the field-to-card map (float64), then the samples row by row (float32), all
// little-endian. Reading trusts nothing: a wrong header, an impossible size, a map that is not
// finite or a length that does not match gives nothing.

#include "kit/elevation_field.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvara::kit {

// Larger than any range the program's canvas can give.
inline constexpr int kLargestFieldSide = 4096;

std::string ElevationFieldBytes(const ElevationField &field);
std::optional<ElevationField> ReadElevationField(std::string_view bytes);

} // namespace kelvara::kit
