#pragma once
// Where a pattern lives on disk: the bitmap the user names (*.kpm before expansion, *.kpx after), its
// record in the program's map sub-folder ({base}.dat or {base}.cat, copied through temp.dat in the
// program folder), and one bitmap per card ({base}{k}.bmp). Nothing here asks the user anything;
// every failure comes back as a message naming the file.

#include "common/text_file.h"
#include "pattern/pattern_record.h"

#include <QImage>
#include <QString>
#include <vector>

namespace kelvara {

enum class PatternKind { Master, Expanded };

QString PatternExtension(PatternKind kind); // ".kpm" / ".kpx"
// The save and open dialogs' filter.
QString PatternFilter(PatternKind kind);
// The path with the pattern extension added when the user typed none.
QString WithPatternExtension(const QString &path, PatternKind kind);
// The chosen file's name without folder and without its pattern extension; a name without that
// extension is taken whole.
QString PatternBase(const QString &path, PatternKind kind);

QString MapSubFolder(const QString &appFolder);
// Where saving puts a pattern's pieces: the map sub-folder.
QString PatternRecordPath(const QString &appFolder, const QString &base, PatternKind kind);
QString CardBitmapPath(const QString &appFolder, const QString &base, int k);
// The same pieces in a given folder.
QString PatternRecordPathIn(const QString &folder, const QString &base, PatternKind kind);
QString CardBitmapPathIn(const QString &folder, const QString &base, int k);
// The folder the pieces of the pattern at path are read from: beside it when its record lies there
// (a pattern copied from a stick, a download or a friend keeps its pieces together), else the map
// sub-folder, where saving puts them.
QString PatternPiecesFolder(const QString &appFolder, const QString &path, PatternKind kind);
QString TransferRecordPath(const QString &appFolder);

// The message for a missing map sub-folder, or empty text when it is there.
QString MapSubFolderProblem(const QString &appFolder);

// Stages the picture at path, the record as temp.dat and its copy map\{base}.dat (or .cat) in
// files; nothing is in place before files.Commit(). The map sub-folder and the name are checked
// first, so a refusal writes nothing.
QString StagePatternFiles(StagedFiles &files, const QString &appFolder, const QString &path, PatternKind kind,
                          const QImage &picture, const PatternRecord &record);
// The same, committed at once: all the files, or none when any cannot be written.
QString SavePatternFiles(const QString &appFolder, const QString &path, PatternKind kind, const QImage &picture,
                         const PatternRecord &record);
// Stages map\{base}{k}.bmp.
QString StageCardBitmap(StagedFiles &files, const QString &appFolder, const QString &base, int k, const QImage &card);

struct LoadedPattern {
    PatternRecord record;
    QImage master;
    std::vector<QImage> cards; // expanded patterns only, card 1 first
    QString error;             // empty when everything was found and read
    bool ok() const { return error.isEmpty(); }
};

// Reads the record of the chosen bitmap (see PatternPiecesFolder), the bitmap and, for an expanded pattern, every card bitmap
// under the chosen file's base, then copies the record over temp.dat. Everything is read before
// anything is returned, so a caller can leave its windows alone when any piece is missing or damaged;
// each message names the file the user chose or the piece of it that is wrong.
LoadedPattern LoadPatternFiles(const QString &appFolder, const QString &path, PatternKind kind);

} // namespace kelvara
