/*
 * Turns a cell's tag into a program and argument list and passes them to the starter function
 * supplied by the caller.
 */
#include "catalogue/viewer_launch.h"

namespace kelvara {

ViewerCommand BuildViewerCommand(const FolderSettings &settings, const QString &tag)
{
    return {settings.ViewerPath, {SheetFilePath(settings, tag)}};
}

bool LaunchViewer(const FolderSettings &settings, const QString &tag, const StartProgramFunction &startProgram)
{
    const ViewerCommand command = BuildViewerCommand(settings, tag);
    // Calling an empty std::function would throw, so it is tested first.
    if (command.program.trimmed().isEmpty() || !startProgram) return false;
    return startProgram(command.program, command.arguments);
}

} // namespace kelvara
