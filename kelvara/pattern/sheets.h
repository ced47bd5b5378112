#pragma once
// The cards of a pattern: which level each card holds, their captions, the list of thumbnails beside
// the canvas, and the printed page of one card.

#include "pattern/pattern_record.h"
#include "ui/surface.h"

#include <QImage>
#include <QString>

class QPrinter;

namespace kelvara {

class PrinterPage;

// The level (1-based) of the first card: the sea gets no card.
int FirstCardLevel(const PatternRecord &record);
int CardCount(const PatternRecord &record);
// The level list slot of card k.
const PatternLevel &CardLevel(const PatternRecord &record, int k);

// "3枚目/12".
QString SheetCaption(int k, int count);
// "150m".
QString LevelCaption(int32_t elevation);
// The caption under a thumbnail: " 1 / 12    25 m未満" for a card at 0 m, " 5 / 12    100 m" above.
QString EntryCaption(int k, int count, int32_t elevation, int32_t contourInterval);

// The sheet list: 120 pixels wide, one 150-pixel band per entry, entry 0 the whole pattern.
inline constexpr int kListWidth = 120;
inline constexpr int kListEntryHeight = 150;
inline constexpr int kListViewHeight = 400;
int SheetListHeight(int count);
// The scroll bar's maximum: negative when the list is shorter than the bar.
int SheetListScrollMaximum(int count);
// The list's top after card k, so that the entry just made stays in sight.
int SheetListTopAfter(int top, int count);
// Entry under a press at y in list pixels.
int SheetListEntryAt(int y);

// Prints every caption and separator of the list (entries 0..count).
void DrawSheetListCaptions(Surface &list, const PatternRecord &record);
// The thumbnail of entry e: the image stretched to 80 x 100 inside a black outline.
void DrawSheetThumbnail(Surface &list, int entry, const QImage &image);

// One printed page of a card: the card (with a black border drawn on canvas) across the page width,
// 1.2 times as high, then an empty line and the caption line. Starts a new page unless it is the first.
void PrintSheet(PrinterPage &page, bool firstPage, Surface &canvas, const QString &patternName,
                const QString &sheetCaption, const QString &levelCaption);

} // namespace kelvara
