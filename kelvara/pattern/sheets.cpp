/*
 * Maps a pattern's levels to numbered cards and lays out their captions, thumbnails and printed
 * pages. A first level below 0 m is passed over, and the functions that take a record count cards
 * from 1 after that shift. In the list, entry 0 is the whole pattern, so card k sits in band k.
 */
#include "pattern/sheets.h"

#include "common/numbers.h"
#include "ui/printer_page.h"

namespace kelvara {

namespace {
constexpr int kThumbWidth = 80;
constexpr int kThumbHeight = 100;
} // namespace

int FirstCardLevel(const PatternRecord &record)
{
    return record.levelCount() > 0 && record.level(1).elevation < 0 ? 2 : 1;
}

// Thirteen levels with a sea level first give 13 - 2 + 1 = 12 cards; an empty record, or one
// holding just the sea, gives 0.
int CardCount(const PatternRecord &record)
{
    const int count = record.levelCount() - FirstCardLevel(record) + 1;
    return count > 0 ? count : 0;
}

// k must run from 1 to CardCount. With a sea level, card 1 is level 2.
const PatternLevel &CardLevel(const PatternRecord &record, int k)
{
    return record.level(k + FirstCardLevel(record) - 1);
}

QString SheetCaption(int k, int count)
{
    return CaptionNumber(k) + QStringLiteral("枚目/") + CaptionNumber(count);
}

QString LevelCaption(int32_t elevation)
{
    return CaptionNumber(elevation) + QStringLiteral("m");
}

QString EntryCaption(int k, int count, int32_t elevation, int32_t contourInterval)
{
    QString text = PrintNumber(k) + QStringLiteral("/") + PrintNumber(count) + QStringLiteral("  ");
    if (elevation == 0) return text + PrintNumber(contourInterval) + QStringLiteral("m未満");
    return text + PrintNumber(elevation) + QStringLiteral("m");
}

// The extra band is for entry 0: 12 cards need 13 * 150 = 1950 pixels.
int SheetListHeight(int count)
{
    return (count + 1) * kListEntryHeight;
}

int SheetListScrollMaximum(int count)
{
    return SheetListHeight(count) - kListViewHeight;
}

// The top goes negative as the list moves up. With 12 cards it stops at 400 - 1950 = -1550, so a
// step from -1500 gives -1550 and not -1650.
int SheetListTopAfter(int top, int count)
{
    const int moved = top - kListEntryHeight;
    const int lowest = kListViewHeight - SheetListHeight(count);
    return moved > lowest ? moved : lowest;
}

// The division is made in floating point and then floored, so 149 gives entry 0 and 150 gives
// entry 1.
int SheetListEntryAt(int y)
{
    return IntFloor(static_cast<double>(y) / kListEntryHeight);
}

void DrawSheetListCaptions(Surface &list, const PatternRecord &record)
{
    const int count = CardCount(record);
    list.setTextColour(kBlack);
    list.setTextPosition(20, 130);
    list.print(QStringLiteral("　すべての型紙"));
    for (int k = 1; k <= count; ++k) {
        const int top = kListEntryHeight * k;
        list.line(0, top, kListWidth, top, kBlack);
        list.setTextPosition(10, 130 + top);
        list.print(EntryCaption(k, count, CardLevel(record, k).elevation, record.contourInterval));
    }
}

void DrawSheetThumbnail(Surface &list, int entry, const QImage &image)
{
    const int x = 20;
    const int y = 10 + kListEntryHeight * entry;
    list.paint(image, x, y, kThumbWidth, kThumbHeight);
    // The outline runs one pixel outside the 80 x 100 image, so it covers none of it.
    list.box(x - 1, y - 1, x + kThumbWidth, y + kThumbHeight, kBlack);
}

void PrintSheet(PrinterPage &page, bool firstPage, Surface &canvas, const QString &patternName,
                const QString &sheetCaption, const QString &levelCaption)
{
    // The border goes onto the caller's own canvas and stays there afterwards; it must be drawn
    // before the image is painted on the page.
    canvas.box(0, 0, canvas.width() - 1, canvas.height() - 1, kBlack);
    if (!firstPage) page.newPage();
    page.paintImageAtTop(canvas.image());
    page.moveBelowImage();
    page.print(QString());
    const QString five(5, u' ');
    page.print(QString(10, u' ') + patternName + five + sheetCaption + five + levelCaption);
}

} // namespace kelvara
