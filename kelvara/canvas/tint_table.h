#pragma once
// Every distinct colour on the canvas with the level it stands for; entry 0 is black and never written.
// It holds every colour a mosaic can show, so the read-outs never name a stale level; a pattern,
// which keeps at most 300 levels, checks its own limit.

#include "common/colour.h"

#include <unordered_map>
#include <vector>
#include <cstdint>

namespace kelvara {

class TintTable {
public:
    // More than the levels from the sea to 4000 m at a 1 m interval.
    static constexpr int kCapacity = 8192;

    TintTable();

    int count() const { return count_; }
    Colour colour(int k) const { return colour_[k]; }
    int32_t elevation(int k) const { return elevation_[k]; }

    // Index 0..count of the colour, or -1. Black is entry 0.
    int find(Colour colour) const;

    // Enters a colour not yet in the table. A colour past the capacity is not entered; returns false then.
    bool add(Colour colour, int32_t level);

    // Ascending order of level, entries 1..count.
    void sort();

    void clear();
    bool overflowed() const { return overflowed_; }
    void clearOverflow() { overflowed_ = false; }

private:
    std::vector<Colour> colour_;
    std::vector<int32_t> elevation_;
    std::unordered_map<Colour, int> index_; // colour to entry, for the painter's look-up of every pixel
    int count_ = 0;
    bool overflowed_ = false;
};

} // namespace kelvara
