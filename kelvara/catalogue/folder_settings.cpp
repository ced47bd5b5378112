/*
 * Loads and saves the folder settings and builds the path of a sheet's elevation file from them.
 * LoadSettings reads four fields in the order SaveSettings writes them, then fills in what is
 * derived: the base folder and, for the disc, the data folder. SheetFilePath works on the loaded
 * result. Failures come back as message text rather than exceptions.
 */
#include "catalogue/folder_settings.h"

#include "catalogue/sheet_catalog.h"
#include "common/field_reader.h"
#include "common/message_language.h"
#include "common/text_file.h"

#include <QDir>
#include <QFileInfo>

namespace kelvara {

namespace {

#ifdef _WIN32
constexpr QChar kSeparator = u'\\';
#else
constexpr QChar kSeparator = u'/';
#endif

std::optional<int32_t> IntegerField(const QString &field)
{
    bool ok = false;
    // Text such as "1.5", an empty field or a number too large for an int is refused rather than
    // read as 0.
    const int value = field.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

QString CdDataFolder(const QString &answer, const QString &folderName)
{
#ifdef _WIN32
    return answer + QStringLiteral(":\\") + folderName;
#else
    // Trailing slashes are dropped, but a lone "/" is kept because it names the root.
    QString mountPoint = answer;
    while (mountPoint.size() > 1 && mountPoint.endsWith(u'/')) mountPoint.chop(1);
    const QDir disc(mountPoint);
    // Sorting by name makes the choice repeatable when two folders differ only in letter case.
    const QStringList entries = disc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(folderName, Qt::CaseInsensitive) == 0) return disc.filePath(entry);
    }
    return disc.filePath(folderName);
#endif
}

SettingsLoad LoadSettings(const QString &path)
{
    const TextFileRead file = ReadSjisFile(path);
    // On failure the caller gets default settings together with the error, never partly filled
    // ones.
    if (!file.ok()) return {FolderSettings(), file.error};
    FieldReader reader(file.text);
    const QStringList fields = reader.Take(4);
    if (fields.size() < 4) return {FolderSettings(), FileErrorText(path, ShortFileText(4, static_cast<int>(fields.size())))};
    const std::optional<int32_t> fromCd = IntegerField(fields[2]);
    if (!fromCd) {
        return {FolderSettings(),
                FileErrorText(path, Say(QStringLiteral("3 番目の項目「%1」が整数ではありません。"),
            QStringLiteral("The third entry \"%1\" is not a whole number.")).arg(fields[2]))};
    }
    FolderSettings settings{fields[0], fields[1], *fromCd, fields[3], QFileInfo(path).absolutePath()};
    // Only the value 1 selects the disc. SaveSettings would store this derived folder, and the
    // next load derives it again while the flag is 1.
    if (settings.ReadFromCdRom == 1) settings.MapFolder = CdDataFolder(settings.CdDrive, QStringLiteral("Data"));
    return {settings, QString()};
}

QString SaveSettings(const FolderSettings &settings, const QString &path)
{
    RecordWriter writer;
    writer.Text(settings.ViewerPath).Text(settings.MapFolder).Number(settings.ReadFromCdRom).Text(settings.CdDrive).EndRecord();
    // Checked before writing, so refused text leaves the existing file untouched.
    if (writer.HasUnreadableText()) return FileErrorText(path, QuoteInFieldText());
    return WriteSjisFileAtomically(path, writer.Result());
}

QString SheetFilePath(const FolderSettings &settings, const QString &tag)
{
    QString name = tag;
    name.remove(u' ');
    QString folder = settings.MapFolder;
    // With BaseFolder "/opt/k" and MapFolder "maps", tag "5339 45" gives "/opt/k/maps/533945", or
    // "/opt/k/maps/5339/533945" when reading from the disc. An absolute folder is used as it is.
    if (!folder.isEmpty() && QDir::isRelativePath(folder) && !settings.BaseFolder.isEmpty())
        folder = QDir(settings.BaseFolder).filePath(folder);
    if (settings.ReadFromCdRom == 1) return folder + kSeparator + name.left(4) + kSeparator + name;
    return folder + kSeparator + name;
}

std::optional<QString> FolderOfPickedFile(const QString &pickedPath)
{
#ifdef _WIN32
    // The dialog may give either separator.
    const qsizetype cut = qMax(pickedPath.lastIndexOf(u'/'), pickedPath.lastIndexOf(u'\\'));
#else
    const qsizetype cut = pickedPath.lastIndexOf(u'/');
#endif
    // lastIndexOf gives -1 when there is no separator, as for a bare file name.
    if (cut < 0) return std::nullopt;
    // Cutting at 0 would leave an empty string, so "/x" gives "/".
    if (cut == 0) return pickedPath.left(1); // a file in the root folder
    return pickedPath.left(cut);
}

} // namespace kelvara
