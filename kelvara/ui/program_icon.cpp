#include "ui/program_icon.h"

#include <QPainter>
#include <QPixmap>
#ifdef KELVARA_SVG_ICON
#include <QSvgRenderer>
#endif

namespace kelvara {

namespace {
#include "ui/program_icon.inc"
} // namespace

QIcon ProgramIcon()
{
#ifndef KELVARA_SVG_ICON
    return {};
#else
    // Drawn here rather than through an image plugin, which a system may lack.
    QSvgRenderer renderer(QByteArray::fromRawData(kProgramIconSvg, sizeof kProgramIconSvg - 1));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
#endif
}

} // namespace kelvara
