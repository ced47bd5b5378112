// The elevation file kept beside a pattern: read, and what is read written back the same.
#include "kit/elevation_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<kelvara::kit::ElevationField> field = kelvara::kit::ReadElevationField(bytes);
    if (!field) return 0;
    const std::optional<kelvara::kit::ElevationField> again = kelvara::kit::ReadElevationField(kelvara::kit::ElevationFieldBytes(*field));
    if (!again || again->width != field->width || again->values.size() != field->values.size()) std::abort();
    return 0;
}
