/*
 * Feeds the same bytes to the Shift-JIS decoder and, separately, to the field reader.
 */
#include "common/field_reader.h"
#include "common/sjis_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const kelvara::SjisDecoded decoded = kelvara::DecodeSjis(bytes);
    // Latin-1 turns every byte into one character, so none is lost.
    kelvara::FieldReader reader(QString::fromLatin1(bytes));
    for (int i = 0; i < 20000 && reader.Next().has_value(); ++i) {
    }
    (void)decoded;
    return 0;
}
