#pragma once

#include <QString>

namespace kelvara {

// Where the catalogue, the settings, the map folder and the single-instance lock live.
struct ProgramFolder {
    QString folder;  // native separators, ending in a separator; empty when it could not be made
    QString problem; // why the user's folder could not be made (the program folder is used then)
};

// Beside the program when it runs from a writable folder of its own (the catalogue or the settings lie
// there), or when nothing was installed. An installed program keeps its shipped files read-only and
// works in userDataFolder/kelvara, made from the shipped files at first start: installed on Linux
// they lie in ../share/kelvara, on Windows beside the program in a folder the user cannot write
// (Program Files). Files already in the user's folder are the user's and are never overwritten.
ProgramFolder ResolveProgramFolder(const QString &programDir, const QString &userDataFolder, bool programDirWritable);

// Whether this user can make files in folder.
bool FolderAcceptsFiles(const QString &folder);

// The same for this process: the executable's folder and the user's data folder.
ProgramFolder ResolveProgramFolder();

} // namespace kelvara
