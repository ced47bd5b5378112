// A GML elevation file as downloaded: never trusted for its grid size, its start point or its tuples.
#include "dem/gml_dem.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    kelvara::ReadDemGml(buffer, QStringLiteral("fuzz.xml"));
    return 0;
}
