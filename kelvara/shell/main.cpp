#include "canvas/batch_render.h"
#include "dem/batch_import_dem.h"
#include "pattern/batch_cards.h"
#include "pattern/batch_view3d.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTextStream>

namespace {
const char *const kUsage = "usage: kelvara                  starts the map program\n"
                           "       kelvara render ...       draws sheets into a mosaic bitmap\n"
                           "       kelvara cards ...        makes a pattern, its files and its cards\n"
                           "       kelvara view3d ...       draws a saved pattern as the pseudo-3D view\n"
                           "       kelvara import-dem ...   turns GML elevation files into 50 m sheets\n"
                           "Run a command without arguments to see its own usage.\n";
}

int main(int argc, char **argv)
{
    const QByteArray command = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (command == "render") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchRender(QCoreApplication::arguments().mid(2), out, err);
    }
    if (command == "cards") {
        // Printing into a PDF needs fonts, hence a GUI application, but never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchCards(QCoreApplication::arguments().mid(2), QCoreApplication::applicationDirPath(),
                                      out, err);
    }
    if (command == "view3d") {
        // The drawing surface carries a font, hence a GUI application, but never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchView3d(QCoreApplication::arguments().mid(2), QCoreApplication::applicationDirPath(),
                                       out, err);
    }
    if (command == "import-dem") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchImportDem(QCoreApplication::arguments().mid(2), QCoreApplication::applicationDirPath(),
                                          out, err);
    }
    if (argc >= 2) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    QApplication app(argc, argv);
    return kelvara::RunMapProgram(app);
}
