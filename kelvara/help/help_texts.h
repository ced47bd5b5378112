#pragma once
// The texts of the help and about windows: the two help pictures drawn run by run, and the
// paragraphs of the about windows.

#include "ui/surface.h"

#include <QRect>
#include <QString>

namespace kelvara {

// The caption of the title screen's start button, which the main help names.
inline const QString kStartButtonCaption = QStringLiteral("ほなボチボチ");

// The help of the main window, drawn from the top of its picture. Returns the text drawn.
QString DrawMainHelp(Surface &picture);
// The help of the adjacent-sheet search. Returns the text drawn.
QString DrawSearchHelp(Surface &picture);

// Where "隣接図フォーム" stands in the main help: a press strictly inside opens the search help.
inline constexpr int kLinkLeft = 158, kLinkRight = 256, kLinkTop = 268, kLinkBottom = 286;
constexpr bool InsideSearchHelpLink(int x, int y)
{
    return x > kLinkLeft && x < kLinkRight && y > kLinkTop && y < kLinkBottom;
}

// The building tips of the about window, lines joined by CR.
QString ModelBuildingTips();
// What the about window says about the outside viewer.
QString ViewerAboutText();

} // namespace kelvara
