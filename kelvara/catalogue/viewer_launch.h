#pragma once
// Handing one sheet to the outside 3D viewer: the viewer's program file is started with the
// sheet's elevation file as its only argument, never through a shell, so blanks or shell
// characters in either path cannot split it or run anything else.

#include "catalogue/folder_settings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvara {

inline const QString kViewerFolderMessage = QStringLiteral("カシミールのフォルダー設定を確認されたし。");

struct ViewerCommand {
    QString program;
    QStringList arguments;
};

// Starts a program detached and returns whether it started.
using StartProgramFunction = std::function<bool(const QString &program, const QStringList &arguments)>;

ViewerCommand BuildViewerCommand(const FolderSettings &settings, const QString &tag);

// False when no viewer is set or it cannot be started; the caller then shows kViewerFolderMessage.
// Whether the sheet's file exists is the viewer's affair.
bool LaunchViewer(const FolderSettings &settings, const QString &tag, const StartProgramFunction &startProgram);

} // namespace kelvara
