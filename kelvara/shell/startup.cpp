/*
 * Brings the program up in a fixed order: dialog texts, program folder, instance check, then map
 * state, handover listener and windows, and last the event loop. The check uses the resolved
 * folder, so copies in different folders do not block each other. The objects live on this
 * function's stack and last until the loop ends.
 */
#include "shell/startup.h"

#include "common/program_folder.h"
#include "shell/frm_rinsetu.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/open_file_commands.h"
#include "ui/dialogs.h"
#include "ui/file_handover.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace kelvara {

int RunMapProgram(QApplication &app, const QString &fileToOpen)
{
    // File and printer dialogs speak Japanese as the rest of the program does. The Windows program
    // carries Qt's texts in itself (":/translations").
    QTranslator qtTexts;
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")}) {
        if (qtTexts.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            app.installTranslator(&qtTexts);
            break;
        }
    }
    QtPlatform platform;
    QtDialogs dialogs;
    const ProgramFolder folder = ResolveProgramFolder();
    const QString appFolder = folder.folder;
    if (platform.AnotherInstanceRunning(appFolder)) {
        // A file that is taken ends this start silently; otherwise the message below is shown.
        if (!fileToOpen.isEmpty() && HandFileToRunningCopy(appFolder, fileToOpen)) return 0;
        // The cast reaches the default arguments, which only the base class declares.
        static_cast<Dialogs &>(dialogs).Message(QStringLiteral("これは２重起動禁止なのじゃｌ！"));
        return 0;
    }
    if (!folder.problem.isEmpty()) static_cast<Dialogs &>(dialogs).Message(folder.problem, MsgButtons::Ok, MsgIcon::Warning);
    MapMain main(dialogs, platform);
    main.AppFolder = appFolder;
    // Must follow the instance check: the listener removes an existing channel of this name, which
    // would cut off a running copy.
    FileHandoverListener handover(appFolder, [&main](const QString &path) { OpenOutsideFile(main, path); });

    frmConter window(main);
    dialogs.setParent(&window);
    window.Load();
    window.show();
    window.cmdRinsetu->show();
    frmRinsetu search(main);
    if (!search.Load()) return 1; // the reason has been shown
    window.Timer1->start();
    // The zero timer fires once the event loop runs, with the windows already up.
    if (!fileToOpen.isEmpty()) QTimer::singleShot(0, &window, [&main, fileToOpen] { OpenOutsideFile(main, fileToOpen); });
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace kelvara
