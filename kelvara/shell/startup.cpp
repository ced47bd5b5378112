#include "shell/startup.h"

#include "shell/frm_rinsetu.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "ui/dialogs.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelvara {

int RunMapProgram(QApplication &app)
{
    // File and printer dialogs speak Japanese as the rest of the program does.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    QtPlatform platform;
    QtDialogs dialogs;
    const QString appFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (platform.AnotherInstanceRunning(appFolder)) {
        static_cast<Dialogs &>(dialogs).Message(QStringLiteral("これは２重起動禁止なのじゃｌ！"));
        return 0;
    }
    MapMain main(dialogs, platform);
    main.AppFolder = appFolder;

    frmConter window(main);
    dialogs.setParent(&window);
    window.Load();
    window.show();
    window.cmdRinsetu->show();
    frmRinsetu search(main);
    if (!search.Load()) return 1; // the reason has been shown
    window.Timer1->start();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace kelvara
