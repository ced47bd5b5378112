#pragma once
// A program run to its end as a process, the batch commands of kelvara among them.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kelvara::test {

struct ProcessRun {
    int exitCode; // -1 when the program crashed or did not finish
    QString out;
    QString err;
};

inline ProcessRun RunProcess(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline ProcessRun Kelvara(const QStringList &arguments,
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return RunProcess(QStringLiteral(KELVARA_BINARY), arguments, environment);
}

// The level lines "k elevation r g b" that `kelvara cards` prints after its captions.
inline int CardsLevelLines(const QString &out)
{
    static const QRegularExpression level(QStringLiteral("^\\d+ -?\\d+ \\d+ \\d+ \\d+$"));
    int n = 0;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) n += level.match(line).hasMatch();
    return n;
}

} // namespace kelvara::test
