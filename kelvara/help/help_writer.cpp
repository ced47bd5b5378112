/*
 * Prints styled text onto a Surface while keeping the position and the gathered text here. Font
 * and colour are set on the surface itself, so they last from call to call. line and run both go
 * through printPieces, which splits at CRs and moves the position.
 */
#include "help/help_writer.h"

#include "ui/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace kelvara {

namespace {
// Where the baseline of a Japanese Gothic face sits below the top of its em.
constexpr double kEmAscent = 0.86;
} // namespace

HelpWriter::HelpWriter(Surface &surface) : s_(surface) {}

int HelpWriter::lineHeight() const
{
    return QFontInfo(s_.font()).pixelSize();
}

HelpWriter &HelpWriter::at(double x, double y)
{
    x_ = x;
    y_ = y;
    return *this;
}

HelpWriter &HelpWriter::atX(double x)
{
    x_ = x;
    return *this;
}

HelpWriter &HelpWriter::size(double points)
{
    QFont font = s_.font();
    font.setPixelSize(PixelsOf(points));
    s_.setFont(font);
    return *this;
}

HelpWriter &HelpWriter::bold(bool on)
{
    s_.setBold(on);
    return *this;
}

HelpWriter &HelpWriter::underline(bool on)
{
    QFont font = s_.font();
    font.setUnderline(on);
    s_.setFont(font);
    return *this;
}

HelpWriter &HelpWriter::colour(Colour c)
{
    s_.setTextColour(c);
    return *this;
}

void HelpWriter::print(const QString &text)
{
    // Lifts the text so that its em, not the font's taller ascent, starts at y_: a 20 pixel font
    // with an ascent of 24 is raised by 24 - 17.2 = 6.8.
    const double shift = QFontMetrics(s_.font()).ascent() - kEmAscent * lineHeight();
    s_.setTextPosition(x_, y_ - shift);
    s_.print(text);
    text_ += text;
}

void HelpWriter::printPieces(const QString &text, bool endLine)
{
    // An empty text still gives one empty piece, which is how blank moves down a line.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        print(pieces[i]);
        if (i + 1 == pieces.size() && !endLine) {
            x_ += s_.textWidth(pieces[i]);
        } else {
            x_ = 0;
            y_ += lineHeight();
            text_ += QLatin1Char('\n');
        }
    }
}

HelpWriter &HelpWriter::line(const QString &text)
{
    printPieces(text, true);
    return *this;
}

HelpWriter &HelpWriter::run(const QString &text)
{
    printPieces(text, false);
    return *this;
}

HelpWriter &HelpWriter::blank()
{
    return line(QString());
}

HelpWriter &HelpWriter::rule(double x1, double y1, double x2, double y2, Colour c)
{
    s_.fillBox(x1, y1, x2, y2, c);
    return *this;
}

} // namespace kelvara
