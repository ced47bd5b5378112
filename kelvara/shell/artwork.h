#pragma once
// The program's pictures, drawn in code: the title logo, the title panel with its start button,
// and the small picture of a pattern sheet.

#include <QImage>
#include <QRect>

namespace kelvara {

QImage LogoPicture();          // 200 x 160
QImage TitlePanelPicture();    // 400 x 300; the start button lies at StartButtonRect()
QImage PatternSheetPicture();  // 80 x 104
QRect StartButtonRect();

} // namespace kelvara
