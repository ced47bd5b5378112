#pragma once
// Printing a help text run by run onto a picture: each run in its own size, weight, underline and
// colour, either ending the line or leaving the position after itself so that the next run goes on
// in the same line. A CR inside a run starts a new line at x = 0.

#include "ui/surface.h"

#include <QString>

namespace kelvara {

class HelpWriter {
public:
    explicit HelpWriter(Surface &surface);

    HelpWriter &at(double x, double y);
    HelpWriter &atX(double x);
    HelpWriter &size(double points);
    HelpWriter &bold(bool on);
    HelpWriter &underline(bool on);
    HelpWriter &colour(Colour c);

    // Prints the run and starts the next line at x = 0.
    HelpWriter &line(const QString &run);
    // Prints the run and keeps the position after it.
    HelpWriter &run(const QString &text);
    // An empty line.
    HelpWriter &blank();
    // A filled box.
    HelpWriter &rule(double x1, double y1, double x2, double y2, Colour c);

    Surface &surface() { return s_; }
    // Everything printed so far, lines ended by LF.
    const QString &text() const { return text_; }
    double x() const { return x_; }
    double y() const { return y_; }
    int lineHeight() const;

private:
    void printPieces(const QString &text, bool endLine);
    void print(const QString &text);

    Surface &s_;
    double x_ = 0;
    double y_ = 0;
    QString text_;
};

} // namespace kelvara
