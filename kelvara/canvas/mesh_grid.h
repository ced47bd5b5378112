#pragma once
// The 200 x 200 grids of one sheet, rows and columns numbered from 1; row 1 is the file's first data line.

#include <array>
#include <cstdint>

namespace kelvara {

inline constexpr int kMeshSize = 200;

class MeshGrid {
public:
    int32_t &at(int row, int column) { return cells_[(row - 1) * kMeshSize + (column - 1)]; }
    int32_t at(int row, int column) const { return cells_[(row - 1) * kMeshSize + (column - 1)]; }
    void fill(int32_t value) { cells_.fill(value); }
    bool operator==(const MeshGrid &) const = default;

private:
    std::array<int32_t, kMeshSize * kMeshSize> cells_{};
};

} // namespace kelvara
