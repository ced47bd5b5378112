/*
 * Chooses from the first argument what the program does: a batch command, the version or usage
 * text, or the map program with an optional file. Batch commands are tried first and return their
 * own exit code, so the map program is reached only with no argument or with one usable file.
 * Wrong usage gives 2 and a file that is not there gives 1. The batch paths and the map program
 * each create their own application object, as only one may exist at a time.
 */
#include "canvas/batch_render.h"
#include "common/message_language.h"
#include "common/program_folder.h"
#include "dem/batch_import_dem.h"
#include "pattern/batch_cards.h"
#include "pattern/batch_view3d.h"
#include "shell/console.h"
#include "shell/open_file_commands.h"
#include "shell/startup.h"
#include "ui/program_icon.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>

namespace {
const char *const kUsage = "usage: kelvara                  starts the map program\n"
                           "       kelvara FILE.kpm|FILE.kpx|FILE.mem\n"
                           "                                starts it (or the running one) on a pattern or a sheet\n"
                           "       kelvara render ...       draws sheets into a mosaic bitmap\n"
                           "       kelvara cards ...        makes a pattern, its files and its cards\n"
                           "       kelvara stack ...        draws the cut pieces stacked as the model\n"
                           "       kelvara view3d ...       draws a saved pattern as the pseudo-3D view\n"
                           "       kelvara import-dem ...   turns GML elevation files into 50 m sheets\n"
                           "       kelvara --version        prints the version\n"
                           "Run a command with --help to see its own usage.\n";

using BatchCommand = int (*)(const QStringList &, const QString &, QTextStream &, QTextStream &);

// A batch command prints what it has to say and nothing else: the toolkit's own warnings (no
// session's runtime folder, a painter on a device it cannot paint) are not the user's business.
void QuietToolkit(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg) std::abort();
}

// The caller must have created the application object, as arguments() reads from it. mid(2) drops
// the program and command names: "kelvara cards a b" leaves a and b.
int RunInFolder(BatchCommand run)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const kelvara::ProgramFolder folder = kelvara::ResolveProgramFolder();
    // A folder problem is reported but does not stop the command.
    if (!folder.problem.isEmpty()) err << folder.problem << "\n";
    return run(QCoreApplication::arguments().mid(2), folder.folder, out, err);
}

// A PDF's text and the drawing surface's font need a GUI application, but never a display.
int RunWithFonts(int argc, char **argv, BatchCommand run)
{
    // Qt picks its platform plugin while the application object is built, so the variable must be
    // set before.
    qputenv("QT_QPA_PLATFORM", kelvara::HeadlessPlatform());
    QGuiApplication app(argc, argv);
    return RunInFolder(run);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2) kelvara::UseParentConsole();
    const QStringList words = kelvara::CommandWords(argc, argv);
    const QString word = words.size() >= 2 ? words[1] : QString();
    // command holds the raw bytes for comparison with plain ASCII names; word is the text used for
    // the file name and the messages.
    const QByteArray command = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    // Done before an application object exists, so that warnings from its construction are
    // silenced too. A command missing from this list would keep them.
    if (command == "render" || command == "cards" || command == "stack" || command == "view3d" || command == "import-dem") {
        qInstallMessageHandler(QuietToolkit);
        kelvara::SetMessageLanguage(kelvara::SystemMessageLanguage());
    }
    if (command == "render") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchRender(QCoreApplication::arguments().mid(2), out, err);
    }
    if (command == "cards") return RunWithFonts(argc, argv, kelvara::RunBatchCards);
    if (command == "stack") return RunWithFonts(argc, argv, kelvara::RunBatchStack);
    if (command == "view3d") return RunWithFonts(argc, argv, kelvara::RunBatchView3d);
    if (command == "import-dem") {
        QCoreApplication app(argc, argv);
        return RunInFolder(kelvara::RunBatchImportDem);
    }
    // A further argument makes this test fail, and "kelvara --version x" ends in the usage text
    // with 2.
    if (argc == 2 && (command == "--version" || command == "-v")) {
        QTextStream(stdout) << "kelvara " KELVARA_VERSION "\n";
        return 0;
    }
    if (argc == 2 && (command == "--help" || command == "-h")) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    QString fileToOpen;
    if (argc == 2 && !command.startsWith('-')) {
        // An absolute path still names the same file in a running instance whose current folder
        // differs.
        fileToOpen = QFileInfo(word).absoluteFilePath();
        if (kelvara::KindOfOutsideFile(fileToOpen) == kelvara::OutsideFileKind::None) {
            QTextStream(stderr) << "kelvara: " << word << ": not a pattern (.kpm, .kpx) or a sheet (.mem)\n"
                                << kUsage;
            return 2;
        }
        // The kind was tested first, so a missing file of an unknown kind gives 2 and not 1. A
        // folder fails here too.
        if (!QFileInfo(fileToOpen).isFile()) {
            QTextStream(stderr) << "kelvara: " << word << ": no such file\n";
            return 1;
        }
    } else if (argc >= 2) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setWindowIcon(kelvara::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvara"));
    return kelvara::RunMapProgram(app, fileToOpen);
}
