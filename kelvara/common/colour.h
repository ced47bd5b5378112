#pragma once
// Colours are the program's 24-bit numbers: red + 256 * green + 65536 * blue.
// Stored pattern records and several comparisons rely on these exact numbers.

#include <cstdint>

namespace kelvara {

using Colour = int32_t;

// What a surface reports for a point outside its drawing area; differs from every colour.
inline constexpr Colour kOutside = -1;

constexpr Colour Rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);

} // namespace kelvara
