/*
 * Gives Windows and other systems one set of functions for reading the command line, reaching a
 * console and naming the Qt platform for running without windows.
 */
#include "shell/console.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#endif

namespace kelvara {

#ifdef _WIN32

// Ignores argv, whose narrow strings can lose characters outside the code page, and splits the
// wide command line instead. The list is empty if that fails.
QStringList CommandWords(int, char **)
{
    QStringList words;
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return words;
    for (int i = 0; i < count; ++i) words << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return words;
}

namespace {

bool Usable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void UseParentConsole()
{
    const bool out = Usable(STD_OUTPUT_HANDLE);
    const bool err = Usable(STD_ERROR_HANDLE);
    // Streams already redirected to a file or pipe are kept; only an unusable one is reopened on
    // the parent's console.
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

const char *HeadlessPlatform()
{
    return "windows";
}

#else

QStringList CommandWords(int argc, char **argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i) words << QFile::decodeName(argv[i]);
    return words;
}

void UseParentConsole() {}

const char *HeadlessPlatform()
{
    return "offscreen";
}

#endif

} // namespace kelvara
