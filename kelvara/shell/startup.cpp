#include "shell/startup.h"

#include "shell/frm_rinsetu.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "ui/dialogs.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>

namespace kelvara {

int RunMapProgram(QApplication &app)
{
    QtPlatform platform;
    QtDialogs dialogs;
    if (platform.AnotherInstanceRunning()) {
        static_cast<Dialogs &>(dialogs).Message(QStringLiteral("これは２重起動禁止なのじゃｌ！"));
        return 0;
    }
    MapMain main(dialogs, platform);
    main.AppFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));

    frmConter window(main);
    dialogs.setParent(&window);
    window.Load();
    window.show();
    window.cmdRinsetu->show();
    frmRinsetu search(main);
    if (!search.Load()) return 1; // the reason has been shown
    window.Timer1->setInterval(1);
    window.Timer1->start();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace kelvara
