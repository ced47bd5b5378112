#include "ui/fonts.h"

#include "common/numbers.h"

#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace kelvara {

int PixelsOf(double points)
{
    return RoundHalfEven(points * 96.0 / 72.0);
}

// The IPA faces follow the metrics of the system's own Gothic faces, so texts fill the boxes drawn
// for them; Noto's taller lines would lose the bottoms of captions.
QFont FixedGothic(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(PixelsOf(points));
    return font;
}

QFont ProportionalGothic(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(PixelsOf(points));
    return font;
}

void FitTextToWidth(QWidget &widget, const QString &text, int smallestPixels)
{
    QFont font = widget.font();
    const int width = widget.contentsRect().width();
    while (font.pixelSize() > smallestPixels && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    widget.setFont(font);
}

} // namespace kelvara
