/*
 * Keeps colours and levels in two parallel vectors, with a hash map from colour to position for
 * quick look-up. Callers try find first and call add only on -1, then sort once the colours are
 * in. Sorting moves entries, so an index obtained earlier is no longer valid afterwards.
 */
#include "canvas/tint_table.h"

#include <utility>

namespace kelvara {

TintTable::TintTable() : colour_(1, kBlack), elevation_(1, 0)
{
    index_[kBlack] = 0;
}

void TintTable::clear()
{
    count_ = 0;
    colour_.resize(1);
    elevation_.resize(1);
    // Emptying the map also drops black, so it is entered again to match the kept entry 0. The
    // overflow flag survives until clearOverflow.
    index_.clear();
    index_[kBlack] = 0;
}

int TintTable::find(Colour colour) const
{
    const auto it = index_.find(colour);
    return it == index_.end() ? -1 : it->second;
}

bool TintTable::add(Colour colour, int32_t level)
{
    if (count_ >= kCapacity) {
        overflowed_ = true;
        return false;
    }
    ++count_;
    colour_.push_back(colour);
    elevation_.push_back(level);
    // emplace leaves an existing key alone, so a colour added twice would still lead to its first
    // entry until the next sort.
    index_.emplace(colour, count_);
    return true;
}

void TintTable::sort()
{
    // The exchange order matters only for equal levels, which keep their relative order this way.
    for (int i = 1; i <= count_; ++i)
        for (int j = 1; j <= count_; ++j)
            if (elevation_[i] < elevation_[j]) {
                // Level and colour move together, or a colour would end up naming another level.
                // Levels 30, 10, 20 become 10, 30, 20 at i = 2 and 10, 20, 30 at i = 3.
                std::swap(elevation_[i], elevation_[j]);
                std::swap(colour_[i], colour_[j]);
            }
    // The swaps left the map pointing at old positions.
    for (int k = 1; k <= count_; ++k) index_[colour_[k]] = k;
}

} // namespace kelvara
