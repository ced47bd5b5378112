#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelvara {

// `kelvara COMMAND --help` prints the command's usage on standard output and succeeds.
inline bool IsHelpRequest(const QStringList &arguments)
{
    return arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"));
}

inline int PrintUsage(QTextStream &out, const char *usage)
{
    out << usage << (QByteArray(usage).endsWith('\n') ? "" : "\n");
    out.flush();
    return 0;
}

} // namespace kelvara
