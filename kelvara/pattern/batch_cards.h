#pragma once
// `kelvara cards`: the whole road from sheets to cards without a window: the mosaic, a range (the
// last sheet or a dropped frame), the fixed pattern, its files, every card and optionally a PDF of
// the cards. Every question is answered as a user making a pattern would.

#include <QStringList>
#include <QTextStream>

namespace kelvara {

// arguments: everything after "cards"; programFolder: the default folder whose map sub-folder
// receives the files. Returns the process exit code.
int RunBatchCards(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err);

// `kelvara stack`: the same road to the fixed pattern, then the cut pieces stacked and drawn into a
// PNG (no pattern files); arguments after "stack".
int RunBatchStack(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err);

} // namespace kelvara
