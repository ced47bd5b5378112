/*
 * Turns GML elevation files, plain or inside ZIP archives, into 50 m sheet files in the map
 * folder. A collector first reads all the input and gathers the tiles by sheet code, so that tiles
 * from several files can fill one sheet; writing starts after the last file has been read. A
 * cancel while reading therefore leaves the folder untouched. Problems with a single file, archive
 * member or sheet are put in the report and the rest goes on. The owned marks and the Japanese
 * summary are separate steps that work from the finished report.
 */
#include "dem/dem_import.h"

#include "common/text_file.h"
#include "common/message_language.h"

#include "dem/gml_dem.h"
#include "dem/mem_writer.h"
#include "dem/sheet_resample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <zip.h>

namespace kelvara {

namespace {

// The reasons libraries give are English, so a Japanese message leaves them out.
QString UnreadText(const QString &reason)
{
    return Say(QStringLiteral("ファイルを終わりまで読めません"), QStringLiteral("the file cannot be read to its end: %1").arg(reason));
}

QString UnzippedText(const QString &reason)
{
    return Say(QStringLiteral("ZIP から取り出せません"), QStringLiteral("it cannot be taken out of the ZIP: %1").arg(reason));
}

// One member of a zip archive, read as it is inflated.
class ZipMemberDevice final : public QIODevice {
public:
    // Takes over the opened member and closes it when destroyed, so the device has to go before
    // its archive does.
    explicit ZipMemberDevice(zip_file_t *file) : file_(file) {}
    ~ZipMemberDevice() override
    {
        if (file_ != nullptr) zip_fclose(file_);
    }
    // An inflated stream cannot seek, so progress is measured by the bytes counted in readData and
    // not by pos().
    bool isSequential() const override { return true; }
    QString failure() const { return failure_; }
    qint64 consumed() const { return consumed_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const zip_int64_t n = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
        if (n < 0) {
            // Kept because the reader of the device knows only that reading failed; ReadOne asks
            // for this text afterwards.
            failure_ = QString::fromLocal8Bit(zip_file_strerror(file_));
            return -1;
        }
        consumed_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *file_;
    QString failure_;
    qint64 consumed_ = 0;
};

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t *z) const { zip_discard(z); }
};

bool IsZip(const QString &path) { return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive); }

// State of one import run. fileShare and done describe the part of the progress bar that belongs
// to the input being read: its width and where it starts. The references mean that it must not
// outlive the options and the report.
struct Collector {
    const ImportOptions &options;
    ImportReport &report;
    std::map<QString, SheetAccumulator> sheets;
    double fileShare = 1.0;
    double done = 0.0;

    bool Progress(double within)
    {
        // Without a callback nothing can cancel. The sum is capped at 1.0 in case more bytes
        // arrive than the stated size.
        if (!options.progress) return true;
        return options.progress(std::min(1.0, done + fileShare * within));
    }

    // Reads one GML stream; false only on cancel.
    bool ReadOne(QIODevice &device, const QString &name, qint64 size, const std::function<qint64()> &position,
                 const std::function<QString()> &deviceFailure)
    {
        // An unknown size is passed as 0, and the bar then stays at the start of this input's
        // share; the callback is still asked, so cancelling works.
        const auto keepGoing = [&]() { return Progress(size > 0 ? double(position()) / double(size) : 0.0); };
        if (!keepGoing()) return false;
        const DemTileRead read = ReadDemGml(device, name, keepGoing);
        if (!read.ok()) {
            // A cancel comes back from the reader as an error with this text, so comparing the
            // text is what tells it from a broken file. Other errors return true and the import
            // goes on.
            if (read.error == DemCancelledText()) return false;
            // The device's own failure takes precedence: when the stream breaks off, the parser
            // only sees data that end too early.
            const QString failure = deviceFailure();
            report.failures.append({name, failure.isEmpty() ? read.error : failure});
            return true;
        }
        const QString code = read.tile.footprint.sheetCode;
        // Tiles with the same sheet code share one accumulator, whichever file or archive they
        // came from.
        auto it = sheets.find(code);
        if (it == sheets.end()) it = sheets.emplace(code, SheetAccumulator(code)).first;
        it->second.Add(read.tile);
        return true;
    }

    bool ReadXmlFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // The failure is noted and true returned, because false would cancel the whole import.
            report.failures.append({path, OpenFailureReason(path, file.errorString())});
            return true;
        }
        return ReadOne(
            file, path, file.size(), [&file]() { return file.pos(); },
            [&file]() { return file.error() == QFileDevice::NoError ? QString() : UnreadText(file.errorString()); });
    }

    bool ReadZip(const QString &path)
    {
        int code = 0;
#ifdef _WIN32
        // libzip takes Windows file names as UTF-8.
        const QByteArray name = QDir::toNativeSeparators(path).toUtf8();
#else
        const QByteArray name = QFile::encodeName(path);
#endif
        std::unique_ptr<zip_t, ZipCloser> archive(zip_open(name.constData(), ZIP_RDONLY, &code));
        if (!archive) {
            // There is no archive object to ask for the error, so its text is built from the code
            // zip_open stored, and has to be released after use. When the path is not a file at
            // all, the system's reason is given instead.
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            report.failures.append({path, QFileInfo(path).isFile() ? Say(QStringLiteral("ZIP として読めません"),
                                                                         QStringLiteral("it cannot be read as ZIP: %1")
                                                                             .arg(QString::fromLocal8Bit(zip_error_strerror(&error))))
                                                                   : OpenFailureReason(path, QString())});
            zip_error_fini(&error);
            return true;
        }
        const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
        std::vector<zip_uint64_t> members;
        // The XML members are collected before any is read, since their number decides each one's
        // share of the progress. Entries without a readable name are passed over.
        for (zip_int64_t i = 0; i < entries; ++i) {
            const char *raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (raw == nullptr) continue;
            const QString member = QString::fromUtf8(raw);
            if (member.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) members.push_back(static_cast<zip_uint64_t>(i));
        }
        if (members.empty()) {
            report.failures.append({path, Say(QStringLiteral("ZIP の中に XML ファイルがありません"),
            QStringLiteral("the ZIP holds no XML file"))});
            return true;
        }
        // Splits the archive's share evenly among its members. With a share of 0.475 starting at
        // 0.475 and 5 members, each gets 0.095 and the third starts at 0.665.
        const double share = fileShare;
        const double start = done;
        fileShare = share / static_cast<double>(members.size());
        bool goOn = true;
        for (size_t k = 0; k < members.size() && goOn; ++k) {
            done = start + fileShare * static_cast<double>(k);
            const zip_uint64_t index = members[k];
            const QString name = path + QLatin1Char('/') + QString::fromUtf8(zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS));
            zip_stat_t stat;
            zip_stat_init(&stat);
            // The size counts only if libzip marks it as valid. It is the inflated size, the same
            // measure as consumed().
            const qint64 size = zip_stat_index(archive.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
                                    ? static_cast<qint64>(stat.size)
                                    : 0;
            zip_file_t *member = zip_fopen_index(archive.get(), index, 0);
            // A member that cannot be opened is reported, and the next one is tried.
            if (member == nullptr) {
                report.failures.append({name, UnzippedText(QString::fromLocal8Bit(zip_strerror(archive.get())))});
                continue;
            }
            ZipMemberDevice device(member);
            device.open(QIODevice::ReadOnly);
            goOn = ReadOne(
                device, name, size, [&device]() { return device.consumed(); },
                [&device]() { return device.failure().isEmpty() ? QString() : UnzippedText(device.failure()); });
        }
        // Puts back the archive's own share and start, which the loop had narrowed to single
        // members.
        fileShare = share;
        done = start;
        return goOn;
    }
};

QString SheetName(const QString &code, const SheetCatalog *catalog)
{
    if (catalog == nullptr) return code;
    const int row = catalog->FindCode(code);
    // The code stands in for the name when there is no catalogue, when the sheet is not listed, or
    // when its name is blank.
    return row >= 0 && !catalog->names[row].trimmed().isEmpty() ? catalog->names[row].trimmed() : code;
}

QString Comment(const SheetAccumulator &sheet)
{
    return QStringLiteral("GSI FG-GML %1 %2 MEAN PER 50M CELL").arg(sheet.Kinds().join(QLatin1Char('+')), sheet.LatestDate());
}

} // namespace

QString SheetFileName(const QString &code) { return code + QStringLiteral(".mem"); }

ImportReport ImportDemFiles(const QStringList &files, const ImportOptions &options)
{
    ImportReport report;
    Collector collector{options, report, {}, 1.0, 0.0};
    // Reading gets 95% of the progress bar and writing the rest. With two files each has 0.475,
    // and the second starts there.
    const double writeShare = 0.05;
    for (qsizetype k = 0; k < files.size(); ++k) {
        collector.fileShare = (1.0 - writeShare) / static_cast<double>(files.size());
        collector.done = collector.fileShare * static_cast<double>(k);
        const QString &path = files[k];
        const bool goOn = IsZip(path) ? collector.ReadZip(path) : collector.ReadXmlFile(path);
        if (!goOn) {
            report.cancelled = true;
            return report;
        }
    }
    // The last point at which the run can be cancelled; from here on sheets are written.
    if (options.progress && !options.progress(1.0 - writeShare)) {
        report.cancelled = true;
        return report;
    }
    const QDir folder(options.mapFolder);
    bool replace = options.replaceExisting;
    // One question covers all sheets that would be replaced, and the answer holds for each of
    // them. Sheets without data are left out, since they will not be written. The question is
    // skipped when replacing was already chosen or nothing is in the way.
    if (!replace && options.confirmReplace) {
        QStringList present;
        for (const auto &[code, sheet] : collector.sheets) {
            if (sheet.CellsWithData() > 0 && QFileInfo::exists(folder.filePath(SheetFileName(code)))) present << code;
        }
        replace = !present.isEmpty() && options.confirmReplace(present);
    }
    // The map is ordered by sheet code, so sheets are written and reported in that order whatever
    // the order of the input files.
    for (const auto &[code, sheet] : collector.sheets) {
        if (sheet.CellsWithData() == 0) {
            report.failures.append({code, Say(QStringLiteral("標高のある点がひとつもないので書き出しません"),
            QStringLiteral("not written: no point has an elevation"))});
            continue;
        }
        const QString path = folder.filePath(SheetFileName(code));
        // Noted before writing, because it also becomes the sheet's replaced flag; afterwards the
        // file would exist in either case.
        const bool exists = QFileInfo::exists(path);
        if (exists && !replace) {
            report.existing << code;
            continue;
        }
        MemSheet mem;
        mem.code = code;
        mem.name = SheetName(code, options.catalog);
        // A date starting with "2016" gives 2016; one whose first four characters are not a
        // number, or an empty one, gives 0.
        mem.year = sheet.LatestDate().left(4).toInt();
        mem.comment = Comment(sheet);
        mem.tenths = sheet.Tenths();
        QString error;
        const QByteArray bytes = MemSheetBytes(mem, error);
        // Bytes are written only if they could be made. Either failure ends up in error, and the
        // loop goes on to the next sheet.
        if (error.isEmpty()) error = ReplaceFileWithBytes(path, bytes);
        if (!error.isEmpty()) {
            report.failures.append({code, error});
            continue;
        }
        report.sheets.append({code, path, sheet.CellsWithData(), sheet.Points(), static_cast<int>(sheet.Sources().size()), exists});
    }
    // The answer is ignored, as the files are already in place and there is nothing left to
    // cancel.
    if (options.progress) options.progress(1.0);
    return report;
}

QStringList MarkSheetsOwned(SheetCatalog &catalog, const QList<ImportedSheet> &sheets)
{
    // Changes the catalogue in memory only; saving it is up to the caller. Codes it does not list
    // are returned in the order of the sheets.
    QStringList missing;
    for (const ImportedSheet &sheet : sheets) {
        const int row = catalog.FindCode(sheet.code);
        if (row >= 0) catalog.owned[row] = kOwnedFlag;
        else missing << sheet.code;
    }
    return missing;
}

QString ImportReportText(const ImportReport &report)
{
    QStringList lines;
    // A cancelled import ends before the first sheet is written, so this one line is the whole
    // report, even if failures were collected on the way.
    if (report.cancelled) return QStringLiteral("取り込みを取り消しました。何も書き出していません。");
    if (!report.sheets.isEmpty()) {
        lines << QStringLiteral("書き出した図葉:");
        for (const ImportedSheet &s : report.sheets) {
            lines << QStringLiteral("  %1  標高のあるセル %2 / 40000（元の点 %3、ファイル %4）%5")
                         .arg(s.code)
                         .arg(s.cellsWithData)
                         .arg(s.points)
                         .arg(s.files)
                         .arg(s.replaced ? QStringLiteral("  置き換え") : QString());
        }
    } else {
        lines << QStringLiteral("書き出した図葉はありません。");
    }
    if (!report.existing.isEmpty()) {
        lines << QStringLiteral("既にあるので書き出さなかった図葉: %1").arg(report.existing.join(QStringLiteral(", ")));
    }
    if (!report.failures.isEmpty()) {
        lines << QStringLiteral("読めなかったもの:");
        // Name and reason go in with a single arg call, so a percent sign in a file name is not
        // read as a placeholder.
        for (const ImportFailure &f : report.failures) lines << QStringLiteral("  %1\n    %2").arg(f.name, f.reason);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelvara
