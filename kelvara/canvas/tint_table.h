#pragma once
// Every distinct colour on the canvas with the level it stands for; entry 0 is black and never written.

#include "common/colour.h"

#include <array>
#include <cstdint>

namespace kelvara {

class TintTable {
public:
    static constexpr int kCapacity = 300;

    int count() const { return count_; }
    Colour colour(int k) const { return colour_[k]; }
    int32_t elevation(int k) const { return elevation_[k]; }

    // Index 0..count of the colour, or -1. Black is entry 0.
    int find(Colour colour) const;

    // Enters a colour not yet in the table. A colour past the capacity is not entered; returns false then.
    bool add(Colour colour, int32_t level);

    // Ascending order of level, entries 1..count.
    void sort();

    void clear() { count_ = 0; }
    bool overflowed() const { return overflowed_; }
    void clearOverflow() { overflowed_ = false; }

private:
    std::array<Colour, kCapacity + 1> colour_{};
    std::array<int32_t, kCapacity + 1> elevation_{};
    int count_ = 0;
    bool overflowed_ = false;
};

} // namespace kelvara
