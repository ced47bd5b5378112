#include "common/program_folder.h"

#include "common/message_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelvara {

namespace {

const QString kCatalogue = QStringLiteral("Myzumei.csv");
const QString kSettings = QStringLiteral("kash.csv");

QString WithSeparator(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
}

bool HoldsProgramFiles(const QDir &dir)
{
    return dir.exists(kCatalogue) || dir.exists(kSettings);
}

// Copies what is missing of `from` into `to`, sub-folders included; an existing file is kept.
bool CopyMissing(const QDir &from, const QDir &to)
{
    if (!to.mkpath(QStringLiteral("."))) return false;
    for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!CopyMissing(QDir(entry.filePath()), QDir(target))) return false;
        } else if (!QFileInfo::exists(target)) {
            if (!QFile::copy(entry.filePath(), target)) return false;
            // Shipped files are read-only; the user's copies are theirs to change.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return true;
}

} // namespace

bool FolderAcceptsFiles(const QString &folder)
{
    // Windows' folder rights are not in the permission bits Qt reads, so the folder is asked by writing.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kelvara-probe-XXXXXX")));
    return probe.open();
}

ProgramFolder ResolveProgramFolder(const QString &programDir, const QString &userDataFolder, bool programDirWritable)
{
    const QDir program(programDir);
    QDir shipped(program.filePath(QStringLiteral("../share/kelvara")));
    if (HoldsProgramFiles(program)) {
        if (programDirWritable) return {WithSeparator(programDir), QString()};
        shipped = program;
    } else if (!HoldsProgramFiles(shipped)) {
        return {WithSeparator(programDir), QString()};
    }

    const QDir user(QDir(userDataFolder).filePath(QStringLiteral("kelvara")));
    if (userDataFolder.isEmpty() || !CopyMissing(shipped, user) || !user.mkpath(QStringLiteral("map")))
        return {WithSeparator(programDir),
                Say(QStringLiteral("利用者のデータフォルダー %1 を作れません。"),
                    QStringLiteral("The user's data folder %1 cannot be made."))
                    .arg(QDir::toNativeSeparators(user.path()))};
    return {WithSeparator(user.path()), QString()};
}

ProgramFolder ResolveProgramFolder()
{
    // The generic data location is ~/.local/share on Linux and %LOCALAPPDATA% on Windows.
    const QString programDir = QCoreApplication::applicationDirPath();
    return ResolveProgramFolder(programDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                FolderAcceptsFiles(programDir));
}

} // namespace kelvara
