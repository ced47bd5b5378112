/*
 * Parses the input as one mesh row into a fresh grid.
 */
#include "canvas/mesh_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kelvara::MeshGrid grid;
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    // The size picks 1 to 200: 400 bytes give 1.
    kelvara::ParseMeshRow(line, grid, 1 + static_cast<int>(size % 200));
    return 0;
}
