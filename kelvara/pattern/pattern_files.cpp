#include "pattern/pattern_files.h"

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

QString MissingFileText(const QString &what, const QString &path)
{
    return QStringLiteral("%1が見つかりません。\r\n%2").arg(what, QDir::toNativeSeparators(path));
}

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
    if (path.endsWith(PatternExtension(kind), Qt::CaseInsensitive)) return path;
    return path + PatternExtension(kind);
}

QString PatternBase(const QString &path, PatternKind kind)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() > 4 && name.endsWith(PatternExtension(kind), Qt::CaseInsensitive)) return name.left(name.size() - 4);
    return name;
}

QString MapSubFolder(const QString &appFolder)
{
    return appFolder + QStringLiteral("map");
}

QString PatternRecordPath(const QString &appFolder, const QString &base, PatternKind kind)
{
    const QString extension = kind == PatternKind::Master ? QStringLiteral(".dat") : QStringLiteral(".cat");
    return MapSubFolder(appFolder) + QStringLiteral("/") + base + extension;
}

QString CardBitmapPath(const QString &appFolder, const QString &base, int k)
{
    return MapSubFolder(appFolder) + QStringLiteral("/") + base + QString::number(k) + QStringLiteral(".bmp");
}

QString TransferRecordPath(const QString &appFolder)
{
    return appFolder + QStringLiteral("temp.dat");
}

QString MapSubFolderProblem(const QString &appFolder)
{
    if (QFileInfo(MapSubFolder(appFolder)).isDir()) return QString();
    return MissingFileText(QStringLiteral("型紙を入れる map フォルダー"), MapSubFolder(appFolder));
}

QString SavePatternFiles(const QString &appFolder, const QString &path, PatternKind kind, const QImage &canvas,
                         const PatternRecord &record)
{
    if (QString problem = MapSubFolderProblem(appFolder); !problem.isEmpty()) return problem;
    if (!SaveBitmap(canvas, path))
        return FileErrorText(path, QStringLiteral("画像を書き込めませんでした。"));
    const QString transfer = TransferRecordPath(appFolder);
    if (QString error = WriteSjisFileAtomically(transfer, PatternRecordText(record)); !error.isEmpty()) return error;
    return CopyFileAtomically(transfer, PatternRecordPath(appFolder, PatternBase(path, kind), kind));
}

LoadedPattern LoadPatternFiles(const QString &appFolder, const QString &path, PatternKind kind)
{
    LoadedPattern loaded;
    const QString recordPath = PatternRecordPath(appFolder, PatternBase(path, kind), kind);
    const QFileInfo recordInfo(recordPath);
    if (!recordInfo.isFile()) {
        loaded.error = MissingFileText(QStringLiteral("型紙の記録ファイル"), recordPath);
        return loaded;
    }
    if (recordInfo.size() > kLargestRecord) {
        loaded.error = FileErrorText(recordPath, QStringLiteral("型紙の記録ファイルではありません（大きすぎます）。"));
        return loaded;
    }
    const QString transfer = TransferRecordPath(appFolder);
    if (QString error = CopyFileAtomically(recordPath, transfer); !error.isEmpty()) {
        loaded.error = error;
        return loaded;
    }
    const TextFileRead text = ReadSjisFile(transfer);
    if (!text.ok()) {
        loaded.error = text.error;
        return loaded;
    }
    PatternRecordRead read = ReadPatternRecord(text.text);
    if (!read.ok()) {
        loaded.error = FileErrorText(recordPath, read.error);
        return loaded;
    }
    loaded.record = std::move(read.record);

    std::optional<QImage> master = LoadBitmap(path);
    if (!master || master->isNull()) {
        loaded.error = MissingFileText(QStringLiteral("型紙の画像"), path);
        return loaded;
    }
    loaded.master = *master;
    if (kind == PatternKind::Expanded) {
        for (int k = 1; k <= CardCount(loaded.record); ++k) {
            const QString cardPath = CardBitmapPath(appFolder, loaded.record.name, k);
            std::optional<QImage> card = LoadBitmap(cardPath);
            if (!card) {
                loaded.error = MissingFileText(QStringLiteral("%1枚目の型紙の画像").arg(k), cardPath);
                return loaded;
            }
            loaded.cards.push_back(*card);
        }
    }
    return loaded;
}

} // namespace kelvara
