#pragma once
// Reading a PDF the program wrote, as bytes: how many pages it has, when it holds no bitmap.

#include <QFile>
#include <QString>

namespace kelvara::test {

// The number of pages of a PDF without images; -1 when the file is no PDF or carries a bitmap.
inline int VectorPdfPages(const QString &path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = pdf.readAll();
    if (!bytes.startsWith("%PDF") || bytes.contains("/Subtype /Image")) return -1;
    return static_cast<int>(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

} // namespace kelvara::test
