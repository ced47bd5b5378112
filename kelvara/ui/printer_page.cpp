/*
 * Draws a document onto a QPrinter through one painter kept open from the constructor to
 * endDocument, holding the text position in millimetres and turning it into device dots only when
 * drawing.
 */
#include "ui/printer_page.h"

#include <QFontMetrics>

namespace kelvara {

PrinterPage::PrinterPage(QPrinter &printer) : printer_(printer)
{
    painter_.begin(&printer_);
}

PrinterPage::~PrinterPage()
{
    if (painter_.isActive()) painter_.end();
}

void PrinterPage::paintImageAtTop(const QImage &image)
{
    const QRect page = painter_.viewport();
    const int width = page.width();
    painter_.drawImage(QRect(0, 0, width, static_cast<int>(width * 1.2)), image);
}

void PrinterPage::setTextPosition(double xMm, double yMm)
{
    x_ = xMm;
    y_ = yMm;
}

void PrinterPage::moveBelowImage()
{
    const double dotsPerMm = printer_.resolution() / 25.4;
    x_ = 0;
    y_ = painter_.viewport().width() * 1.2 / dotsPerMm;
}

void PrinterPage::print(const QString &text)
{
    const double dotsPerMm = printer_.resolution() / 25.4;
    const QFontMetrics metrics(painter_.font(), painter_.device());
    // drawText wants the baseline, so the ascent is added to make y_ the top of the line. At 254
    // dots per inch, 10 mm is dot 100.
    painter_.drawText(QPointF(x_ * dotsPerMm, y_ * dotsPerMm + metrics.ascent()), text);
    y_ += metrics.height() / dotsPerMm;
}

void PrinterPage::newPage()
{
    printer_.newPage();
}

bool PrinterPage::endDocument()
{
    return painter_.end();
}

} // namespace kelvara
