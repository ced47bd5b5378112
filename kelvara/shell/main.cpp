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

using BatchCommand = int (*)(const QStringList &, const QString &, QTextStream &, QTextStream &);

// A PDF's text and the drawing surface's font need a GUI application, but never a display.
int RunWithFonts(int argc, char **argv, BatchCommand run)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(QCoreApplication::arguments().mid(2), QCoreApplication::applicationDirPath(), out, err);
}
} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (command == "render") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchRender(QCoreApplication::arguments().mid(2), out, err);
    }
    if (command == "cards") return RunWithFonts(argc, argv, kelvara::RunBatchCards);
    if (command == "view3d") return RunWithFonts(argc, argv, kelvara::RunBatchView3d);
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
