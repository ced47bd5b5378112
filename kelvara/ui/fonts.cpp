#include "ui/fonts.h"

#include <QStringList>

namespace kelvara {

QFont FixedGothic(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    return font;
}

QFont ProportionalGothic(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(points);
    return font;
}

} // namespace kelvara
