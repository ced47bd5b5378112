/*
 * Prints two pages through PrinterPage into a PDF and then examines the file's bytes.
 */
#include "ui/printer_page.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvara;

namespace printer_page_test {
namespace {

TEST(PrinterPage, PrintsImageAndTextIntoAPdf)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("cards.pdf"));
    {
        // The scope ends the page before the file is read back, so nothing is still painting into
        // it.
        PrinterPage page(printer);
        ASSERT_TRUE(page.isActive());
        QImage level(320, 400, QImage::Format_RGB32);
        level.fill(qRgb(250, 255, 0));
        page.paintImageAtTop(level);
        page.setTextPosition(10, 260);
        page.print(QStringLiteral("標高 1000m"));
        page.newPage();
        page.paintImageAtTop(level);
        EXPECT_TRUE(page.endDocument());
    }
    QFile pdf(dir.filePath("cards.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern, so the "/Type /Pages" node of the page
    // tree is not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
        << "two pages";
}

} // namespace
} // namespace printer_page_test
