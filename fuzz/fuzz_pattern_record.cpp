// A pattern record: read, and a record that reads is written and read back equal.
#include "pattern/pattern_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const kelvara::PatternRecordRead first =
        kelvara::ReadPatternRecord(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!first.ok()) return 0;
    const kelvara::PatternRecordRead again = kelvara::ReadPatternRecord(kelvara::PatternRecordText(first.record));
    if (!again.ok() || !(again.record == first.record)) __builtin_trap();
    return 0;
}
