#pragma once
// Printing pages: an image at the top of the page and lines of text, on a CUPS printer or a PDF file.

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>

namespace kelvara {

class PrinterPage {
public:
    explicit PrinterPage(QPrinter &printer);
    ~PrinterPage();

    bool isActive() const { return painter_.isActive(); }
    // The image across the page width, 1.2 times that high.
    void paintImageAtTop(const QImage &image);
    // Text positions are in millimetres from the page's top left.
    void setTextPosition(double xMm, double yMm);
    // The text position at the left edge, just below the image of paintImageAtTop.
    void moveBelowImage();
    void print(const QString &text);
    void newPage();
    // Ends the document; false when the printer failed.
    bool endDocument();

private:
    QPrinter &printer_;
    QPainter painter_;
    double x_ = 0;
    double y_ = 0;
};

} // namespace kelvara
