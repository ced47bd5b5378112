#include "canvas/batch_render.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "render") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kelvara::RunBatchRender(QCoreApplication::arguments().mid(2), out, err);
    }
    QApplication app(argc, argv);
    return kelvara::RunMapProgram(app);
}
