// A whole elevation file: the reader never trusts its length or its lines.
#include "canvas/mesh_reader.h"
#include "fuzz_file_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> lines;
    kelvara::MeshGrid grid;
    if (kelvara::ReadMeshLines(fuzz::FileWith(data, size, "sheet.mem"), lines) == kelvara::MeshFileError::None)
        kelvara::ParseMeshRows(lines, grid);
    return 0;
}
