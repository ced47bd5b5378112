/*
 * Works out where a pattern's files lie, stages them for saving and reads them back. The chosen
 * file's base names the record and the card bitmaps, so the folder and the base together lead to
 * every piece. StagePatternFiles and StageCardBitmap can fill one StagedFiles, which their caller
 * then commits; SavePatternFiles does both steps for a picture and its record. Loading settles on
 * one folder first, stops at the first problem with a message, and touches temp.dat only at the
 * end.
 */
#include "pattern/pattern_files.h"

#include "common/message_language.h"

#include "common/text_file.h"
#include "pattern/sheets.h"
#include "ui/bitmap_file.h"

#include <QDir>
#include <QFileInfo>

namespace kelvara {

namespace {
// A record of 300 levels is a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestRecord = 1 << 20;

} // namespace

QString PatternExtension(PatternKind kind)
{
    return kind == PatternKind::Master ? QStringLiteral(".kpm") : QStringLiteral(".kpx");
}

QString PatternFilter(PatternKind kind)
{
    return kind == PatternKind::Master ? QStringLiteral("KPM File(*.kpm)") : QStringLiteral("KPX File(*.kpx)");
}

QString WithPatternExtension(const QString &path, PatternKind kind)
{
    // Case is ignored, so "fuji.KPM" stays as typed. Only the extension of this kind counts:
    // "fuji.kpx" saved as a master becomes "fuji.kpx.kpm".
    if (path.endsWith(PatternExtension(kind), Qt::CaseInsensitive)) return path;
    return path + PatternExtension(kind);
}

QString PatternBase(const QString &path, PatternKind kind)
{
    const QString name = QFileInfo(path).fileName();
    // Both extensions are four characters long, hence the 4. "fuji.KPM" gives "fuji", while a file
    // called just ".kpm" keeps its whole name, because cutting it would leave an empty base.
    if (name.size() > 4 && name.endsWith(PatternExtension(kind), Qt::CaseInsensitive)) return name.left(name.size() - 4);
    return name;
}

QString MapSubFolder(const QString &appFolder)
{
    // No separator is added, so appFolder must already end with one: "C:/k/" gives "C:/k/map".
    // TransferRecordPath relies on the same rule.
    return appFolder + QStringLiteral("map");
}

QString PatternRecordPathIn(const QString &folder, const QString &base, PatternKind kind)
{
    const QString extension = kind == PatternKind::Master ? QStringLiteral(".dat") : QStringLiteral(".cat");
    return folder + QStringLiteral("/") + base + extension;
}

QString CardBitmapPathIn(const QString &folder, const QString &base, int k)
{
    return folder + QStringLiteral("/") + base + QString::number(k) + QStringLiteral(".bmp");
}

QString PatternRecordPath(const QString &appFolder, const QString &base, PatternKind kind)
{
    return PatternRecordPathIn(MapSubFolder(appFolder), base, kind);
}

QString CardBitmapPath(const QString &appFolder, const QString &base, int k)
{
    return CardBitmapPathIn(MapSubFolder(appFolder), base, k);
}

QString PatternPiecesFolder(const QString &appFolder, const QString &path, PatternKind kind)
{
    const QString beside = QFileInfo(path).absolutePath();
    // The record alone decides the folder, and the cards are then read from that same folder. A
    // card missing beside the picture is therefore not looked for in the map sub-folder.
    if (QFileInfo(PatternRecordPathIn(beside, PatternBase(path, kind), kind)).isFile()) return beside;
    return MapSubFolder(appFolder);
}

QString TransferRecordPath(const QString &appFolder)
{
    return appFolder + QStringLiteral("temp.dat");
}

QString MapSubFolderProblem(const QString &appFolder)
{
    if (QFileInfo(MapSubFolder(appFolder)).isDir()) return QString();
    return MissingFileText(Say(QStringLiteral("型紙を入れる map フォルダー"), QStringLiteral("The map folder for patterns")),
                           MapSubFolder(appFolder));
}

QString StagePatternFiles(StagedFiles &files, const QString &appFolder, const QString &path, PatternKind kind,
                          const QImage &picture, const PatternRecord &record)
{
    // Both checks come before the first Write, so a missing folder or a refused name leaves the
    // caller's StagedFiles as it was.
    if (QString problem = MapSubFolderProblem(appFolder); !problem.isEmpty()) return problem;
    if (QString problem = PatternNameProblem(record.name); !problem.isEmpty()) return problem;
    if (QString error = files.Write(path, BitmapBytes(picture)); !error.isEmpty()) return error;
    // temp.dat is only the way the record takes into the map sub-folder: both get the same text.
    const QString text = PatternRecordText(record);
    if (QString error = files.WriteSjis(TransferRecordPath(appFolder), text); !error.isEmpty()) return error;
    // The record's file name comes from the chosen path, not from record.name, because loading
    // starts from the path and has to arrive at the same file.
    return files.WriteSjis(PatternRecordPath(appFolder, PatternBase(path, kind), kind), text);
}

QString SavePatternFiles(const QString &appFolder, const QString &path, PatternKind kind, const QImage &picture,
                         const PatternRecord &record)
{
    // A staging error returns before Commit is reached, and the local StagedFiles then goes out of
    // scope uncommitted.
    StagedFiles files;
    if (QString error = StagePatternFiles(files, appFolder, path, kind, picture, record); !error.isEmpty())
        return error;
    return files.Commit();
}

QString StageCardBitmap(StagedFiles &files, const QString &appFolder, const QString &base, int k, const QImage &card)
{
    return files.Write(CardBitmapPath(appFolder, base, k), BitmapBytes(card));
}

LoadedPattern LoadPatternFiles(const QString &appFolder, const QString &path, PatternKind kind)
{
    LoadedPattern loaded;
    const QString base = PatternBase(path, kind);
    const QString folder = PatternPiecesFolder(appFolder, path, kind);
    const QString recordPath = PatternRecordPathIn(folder, base, kind);
    const QFileInfo recordInfo(recordPath);
    if (!recordInfo.isFile()) {
        // Named where a user copying a pattern would put it: beside the bitmap.
        const QString beside = PatternRecordPathIn(QFileInfo(path).absolutePath(), base, kind);
        QString text = MissingFileText(Say(QStringLiteral("型紙の記録ファイル"), QStringLiteral("The pattern record")), beside);
        // The second place is named only when it differs. If the picture itself lies in the map
        // sub-folder, both paths are the same file and one mention is enough.
        if (QFileInfo(beside) != recordInfo)
            text += Say(QStringLiteral("\r\n（%1 にもありません）"), QStringLiteral("\r\n(nor is it at %1)")).arg(QDir::toNativeSeparators(recordPath));
        loaded.error = text;
        return loaded;
    }
    // The size is tested before the file is read, so a huge file is never taken into memory. The
    // limit is 1,048,576 bytes, and a file of exactly that size still passes.
    if (recordInfo.size() > kLargestRecord) {
        loaded.error = FileErrorText(recordPath, Say(QStringLiteral("型紙の記録ファイルではありません（大きすぎます）。"),
                                                           QStringLiteral("It is not a pattern record (it is too large).")));
        return loaded;
    }
    // The record is read from the user's pattern, so a damaged one is named as such; temp.dat
    // only receives a copy on its way, as every load leaves it.
    const TextFileRead text = ReadSjisFile(recordPath);
    if (!text.ok()) {
        loaded.error = text.error;
        return loaded;
    }
    PatternRecordRead read = ReadPatternRecord(text.text);
    if (!read.ok()) {
        loaded.error = FileErrorText(recordPath, read.error);
        return loaded;
    }
    // From here on an error return can carry a filled record, and later also the master and some
    // cards. Callers must test ok() before they use any field.
    loaded.record = std::move(read.record);

    BitmapRead master = ReadBitmap(path, Say(QStringLiteral("型紙の画像"), QStringLiteral("The pattern picture")));
    if (!master.ok()) {
        loaded.error = master.error;
        return loaded;
    }
    loaded.master = master.image;
    if (kind == PatternKind::Expanded) {
        // The cards carry the name of the file they were expanded with, as the record does.
        for (int k = 1; k <= CardCount(loaded.record); ++k) {
            // Cards are numbered from 1 but stored from index 0, so card 3 of "fuji" is read from
            // fuji3.bmp and ends up in cards[2].
            BitmapRead card = ReadBitmap(CardBitmapPathIn(folder, base, k), Say(QStringLiteral("%1枚目の型紙の画像"), QStringLiteral("The picture of card %1")).arg(k));
            if (!card.ok()) {
                loaded.error = card.error;
                return loaded;
            }
            loaded.cards.push_back(card.image);
        }
    }
    // This comes last so that a load failing on any earlier piece leaves temp.dat as it was. A
    // failure of the copy itself also fails the load, although all pieces have been read.
    if (QString error = CopyFileAtomically(recordPath, TransferRecordPath(appFolder)); !error.isEmpty()) {
        loaded.error = error;
        return loaded;
    }
    return loaded;
}

} // namespace kelvara
