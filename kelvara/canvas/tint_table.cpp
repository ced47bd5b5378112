#include "canvas/tint_table.h"

#include <utility>

namespace kelvara {

int TintTable::find(Colour colour) const
{
    for (int k = 0; k <= count_; ++k)
        if (colour_[k] == colour) return k;
    return -1;
}

bool TintTable::add(Colour colour, int32_t level)
{
    if (count_ >= kCapacity) {
        overflowed_ = true;
        return false;
    }
    ++count_;
    colour_[count_] = colour;
    elevation_[count_] = level;
    return true;
}

void TintTable::sort()
{
    // The exchange order matters only for equal levels, which keep their relative order this way.
    for (int i = 1; i <= count_; ++i)
        for (int j = 1; j <= count_; ++j)
            if (elevation_[i] < elevation_[j]) {
                std::swap(elevation_[i], elevation_[j]);
                std::swap(colour_[i], colour_[j]);
            }
}

} // namespace kelvara
