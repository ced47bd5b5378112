// The number rules with any real, NaN and the infinities among them, and any text.
#include "common/numbers.h"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    kelvara::RoundHalfEven(value);
    kelvara::IntFloor(value);
    kelvara::RealText(value);
    kelvara::PrintNumber(value);
    kelvara::ReadoutNumber(kelvara::RoundHalfEven(value));
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    kelvara::RoundHalfEven(kelvara::LeadingNumber(text));
    kelvara::LeadingInteger(text);
    return 0;
}
