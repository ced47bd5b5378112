#pragma once
// `kelvara view3d`: a saved pattern drawn as the pseudo-3D view, without a window, into a bitmap.

#include <QStringList>
#include <QTextStream>

namespace kelvara {

// arguments: everything after "view3d"; programFolder: the default folder whose map sub-folder holds
// the pattern records. Returns the process exit code.
int RunBatchView3d(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err);

} // namespace kelvara
