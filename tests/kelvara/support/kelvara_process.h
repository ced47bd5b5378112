#pragma once
// A program run to its end as a process, the batch commands of kelvara among them.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelvara::test {

struct ProcessRun {
    int exitCode; // -1 when the program crashed or did not finish
    QString out;
    QString err;
};

inline ProcessRun RunProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline ProcessRun Kelvara(const QStringList &arguments)
{
    return RunProcess(QStringLiteral(KELVARA_BINARY), arguments);
}

} // namespace kelvara::test
