#pragma once
// The settings file "kash.csv": where the outside viewer is and where the elevation files lie,
// and the rule that turns a sheet's file name into the path of its elevation file.

#include <QString>
#include <cstdint>
#include <optional>

namespace kelvara {

inline const QString kSettingsFileName = QStringLiteral("kash.csv");

struct FolderSettings {
    QString ViewerPath;        // the viewer's program file
    QString MapFolder;         // folder of the elevation files, no trailing separator
    int32_t ReadFromCdRom = 0; // 1: the survey agency's disc, one sub-folder per first-level mesh
    QString CdDrive;           // as the user typed it: a drive letter, or on Linux the disc's mount point
    // The folder a relative MapFolder is taken from: the settings file's own, the program folder.
    // Not stored, so a program folder that is moved or copied keeps finding its sheets.
    QString BaseFolder;
};

struct SettingsLoad {
    FolderSettings settings;
    QString error; // path and reason; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads two text fields, an integer field and a text field, on one line or several. With
// ReadFromCdRom 1 the stored folder is replaced by the disc's data folder ("Data").
SettingsLoad LoadSettings(const QString &path);

// Replaces the file atomically with one line: "ViewerPath","MapFolder",ReadFromCdRom,"CdDrive" CR LF.
QString SaveSettings(const FolderSettings &settings, const QString &path);

// The data folder of the disc named by answer. On Windows exactly answer + ":\" + folderName.
// Elsewhere the answer is the disc's mount point, and the folder under it whose name equals
// folderName in any letter case is taken (mount point + "/" + folderName when there is none).
QString CdDataFolder(const QString &answer, const QString &folderName);

// Where the elevation file named by a cell's Tag lies (blanks removed from the Tag): the map
// folder and the name, with the first-level mesh folder between them when reading from the disc.
// A relative map folder lies in BaseFolder.
QString SheetFilePath(const FolderSettings &settings, const QString &tag);

// The folder of an elevation file picked in the file dialog, or nothing when the path has no folder part.
std::optional<QString> FolderOfPickedFile(const QString &pickedPath);

} // namespace kelvara
