/*
 * Builds the text of an elevation file from a function of row and column, and writes bytes to
 * disk.
 */
#include "support/mesh_fixture.h"

#include <QFile>
#include <cstdio>

namespace kelvara::test {

std::string MeshText(const std::function<int(int row, int column)> &value, const std::string &recordHeader)
{
    std::string text = "533805 TEST HEADER\r\n";
    char field[16];
    for (int r = 1; r <= 200; ++r) {
        text += recordHeader;
        for (int c = 1; c <= 200; ++c) {
            // The width pads but does not cut: only values from -9999 to 99999 keep the field at
            // five characters.
            std::snprintf(field, sizeof field, "%5d", value(r, c));
            text += field;
        }
        text += "\r\n";
    }
    return text;
}

bool WriteFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write counts as failure too.
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace kelvara::test
