#pragma once
// Where a pattern lives on disk: the bitmap the user names (*.kpm before expansion, *.kpx after), its
// record in the program's map sub-folder ({base}.dat or {base}.cat, copied through temp.dat in the
// program folder), and one bitmap per card ({base}{k}.bmp). Nothing here asks the user anything;
// every failure comes back as a message naming the file.

#include "pattern/pattern_record.h"

#include <QImage>
#include <QString>
#include <vector>

namespace kelvara {

enum class PatternKind { Master, Expanded };

// "<what>が見つかりません。" and the path: the message of every missing piece of a pattern.
QString MissingFileText(const QString &what, const QString &path);

QString PatternExtension(PatternKind kind); // ".kpm" / ".kpx"
// The save and open dialogs' filter.
QString PatternFilter(PatternKind kind);
// The path with the pattern extension added when the user typed none.
QString WithPatternExtension(const QString &path, PatternKind kind);
// The chosen file's name without folder and without its pattern extension; a name without that
// extension is taken whole.
QString PatternBase(const QString &path, PatternKind kind);

QString MapSubFolder(const QString &appFolder);
QString PatternRecordPath(const QString &appFolder, const QString &base, PatternKind kind);
QString CardBitmapPath(const QString &appFolder, const QString &base, int k);
QString TransferRecordPath(const QString &appFolder);

// The message for a missing map sub-folder, or empty text when it is there.
QString MapSubFolderProblem(const QString &appFolder);

// Saves the canvas picture to path, writes the record to temp.dat and copies it to map\{base}.dat
// (or .cat). The map sub-folder is checked first, so a failure there writes nothing.
QString SavePatternFiles(const QString &appFolder, const QString &path, PatternKind kind, const QImage &canvas,
                         const PatternRecord &record);

struct LoadedPattern {
    PatternRecord record;
    QImage master;
    std::vector<QImage> cards; // expanded patterns only, card 1 first
    QString error;             // empty when everything was found and read
    bool ok() const { return error.isEmpty(); }
};

// Copies the record of the chosen bitmap over temp.dat and reads it, loads the bitmap and, for an
// expanded pattern, every card bitmap under the pattern's name. Everything is read before anything
// is returned, so a caller can leave its windows alone when any piece is missing or damaged.
LoadedPattern LoadPatternFiles(const QString &appFolder, const QString &path, PatternKind kind);

} // namespace kelvara
