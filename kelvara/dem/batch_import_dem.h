#pragma once
// "kelvara import-dem": the GML import without a window.

#include <QStringList>
#include <QTextStream>

namespace kelvara {

// Returns the exit code: 0 all read and written, 1 something could not be read or written, 2 usage.
int RunBatchImportDem(const QStringList &arguments, const QString &appFolder, QTextStream &out, QTextStream &err);

} // namespace kelvara
