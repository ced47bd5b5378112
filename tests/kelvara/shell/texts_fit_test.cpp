// Every fixed caption and the longest text each read-out can show fit their boxes with the faces the
// program uses, as they did with the system's own 9-point Gothic.

#include "shell/search_window_fixture.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

using namespace kelvara;

namespace texts_fit_test {
namespace {

// The space in pixels left for text inside a widget, after its frame and margins.
struct Room {
    int width;
    int height;
};

// Starts from contentsRect, which already leaves out the frame, and takes off what each kind of
// widget keeps free besides. Other widgets keep the whole contents rectangle.
Room RoomIn(QWidget *w)
{
    QRect r = w->contentsRect();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const int m = label->margin();
        r.adjust(m, m, -m, -m);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        const QMargins t = edit->textMargins();
        // textMargins() does not report these inner margins, so they are added by hand: contents
        // 100 wide with no text margins leave 96 for the text.
        r.adjust(2 + t.left(), 1 + t.top(), -2 - t.right(), -1 - t.bottom()); // the edit's own inner margins
    } else if (qobject_cast<QPushButton *>(w)) {
        // An allowance for the button's edge: contents of 80 x 24 leave 74 x 20.
        r.adjust(3, 2, -3, -2);
    }
    return {r.width(), r.height()};
}

class TextsFitTest : public test::SearchWindowTest {};

TEST_F(TextsFitTest, LongestTextsFitTheirBoxes)
{
    struct {
        QWidget *widget;
        const char *text;
        // Wrapping text is judged by the height it needs at the box's width, the rest by the width
        // of one line and the font's height.
        bool wraps;
    } cases[] = {
        {conter->Label2, " 3776m", false},        {conter->Label2, "< 500m", false},
        {conter->Label2, "海だな", false},          {conter->Label3, " 1800m", false},
        {conter->Label4, " 3700m", false},        {conter->Label7, " 500m", false},
        {conter->Label8, "約　1/135000", false},  {conter->Label5, "約　0.55mm", false},
        {conter->Label1, "4001枚", false},        {conter->Label9, "A4原図の縮尺", false},
        {conter->Label10, "１段の厚さ", false},    {conter->Label11, "原図枚数", false},
        {conter->Label15, "ｺﾝﾄﾗｽﾄ拡張読込み", false}, {conter->cmdRinsetu, "隣接図 検索", false},
        {conter->Command1, "キャンセル", false},      {conter->Label14[1], "533814", false},
        {rinsetu->Text1, "IMEはON済み", false},
        {rinsetu->Label3[6], "左下", false},      {rinsetu->Label3[7], "下", false},
        {rinsetu->Label3[0], "中央図", false},
        {rinsetu->Label11, "←立体地図作成時に　は先に設定してネ　　", true},
        {rinsetu->Label4, "持っている地図", false}, {rinsetu->Label5, "持ってない地図", false},
        {rinsetu->Label7, "ｶｼﾐｰﾙ起動", false},     {rinsetu->Label10, "Kelvara", false},
    };
    // The texts are only measured with each widget's font, never set, so the cases don't affect
    // one another.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QFontMetrics metrics(c.widget->font());
        const Room room = RoomIn(c.widget);
        const QString name = c.widget->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\"");
        if (c.wraps) {
            // The 1000 pixels of height give the wrapped text room to grow past the box, so that
            // an overflow shows up in the measured height.
            const QRect needed = metrics.boundingRect(QRect(0, 0, room.width, 1000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.height(), room.height) << name.toStdString();
        } else {
            EXPECT_LE(metrics.horizontalAdvance(text), room.width) << name.toStdString();
            // With one pixel of tolerance a font 13 pixels high passes in a box of 12, one of 14
            // does not.
            EXPECT_LE(metrics.height(), room.height + 1) << name.toStdString(); // a descender may touch the edge
        }
    }
}

TEST_F(TextsFitTest, ALongTypedIntervalShrinksToItsBox)
{
    // Has to come before the measuring: the font is chosen to suit the text, so the check must
    // read it from the label afterwards. The table above covers this label only up to " 500m".
    conter->ShowInterval(12345);
    EXPECT_EQ(conter->Label7->text(), QStringLiteral(" 12345m"));
    EXPECT_LE(QFontMetrics(conter->Label7->font()).horizontalAdvance(conter->Label7->text()), RoomIn(conter->Label7).width);
}

} // namespace
} // namespace texts_fit_test
