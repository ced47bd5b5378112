// Texts written as one record read back as the same fields (every text without a double quote).
#include "common/field_reader.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fields = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QChar(1));
    kelvara::RecordWriter writer;
    for (const QString &field : fields) writer.Text(field);
    writer.EndRecord();
    if (writer.HasUnreadableText()) return 0;
    kelvara::FieldReader reader(writer.Result());
    if (reader.Take(int(fields.size())) != fields) __builtin_trap();
    return 0;
}
