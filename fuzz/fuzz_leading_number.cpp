/*
 * Runs both leading-number parsers on the same raw bytes.
 */
#include "common/numbers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Not NUL-terminated: size alone bounds the text.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)kelvara::LeadingNumber(text);
    (void)kelvara::LeadingInteger(text);
    return 0;
}
