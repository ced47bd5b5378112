#pragma once
// `kelvara render`: draws sheets into mosaic cells without a window, writes the canvas as a bitmap and
// prints the tint table. The drawing is the window's own code.

#include <QStringList>
#include <QTextStream>

namespace kelvara {

// arguments: everything after "render". Returns the process exit code.
int RunBatchRender(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace kelvara
