/*
 * Shows search hits in a separate window and reports the user's choice through two callbacks.
 * ShowRows stores name and code in each list item, and the handlers read them back from there, so
 * the displayed text is never parsed. A click passes on the name and leaves the window open;
 * activation passes on the code and closes it. Closing also destroys the window, so the owner must
 * not use its pointer afterwards.
 */
#include "catalogue/frm_kensaku.h"

#include "catalogue/sheet_catalog.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QVBoxLayout>

namespace kelvara {

namespace {
const QString kTitle = QStringLiteral("こんなん出ました");
constexpr int kListHeight = 352;
constexpr int kMargin = 16;
constexpr int kGapToOwner = 8;
constexpr int kCodeRole = Qt::UserRole;
} // namespace

frmKensaku::frmKensaku() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmKensaku"));
    setWindowTitle(kTitle);
    // Requires the window to be created with new, since Qt deletes it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ProportionalGothic(9));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(List1);
    resize(WidthForTitle(QApplication::font()), kListHeight + 2 * kMargin);
    // A double-click starts with an ordinary click, so onPick runs before onChoose.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { List1_Click(List1->row(item)); });
    // Return on the list, and the double-click, which Qt reports as activation too.
    connect(List1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { List1_DblClick(List1->row(item)); });
}

int frmKensaku::WidthForTitle(const QFont &font)
{
    QFont title = font;
    title.setBold(true);
    const QFontMetrics metrics(title);
    // Window managers put an icon left of the title and up to three buttons right of it, each
    // about a line high and square.
    const int buttons = 4 * (metrics.height() + 8);
    return std::max(165, metrics.horizontalAdvance(kTitle) + buttons + 2 * kMargin);
}

void frmKensaku::ShowRows(const SheetCatalog &catalog, const QList<int> &rows)
{
    List1->clear();
    for (const int row : rows) {
        // value() gives an empty string for a row outside the catalogue instead of failing.
        const QString name = catalog.names.value(row);
        const QString code = catalog.codes.value(row).trimmed();
        auto *item = new QListWidgetItem(name == code ? name : QStringLiteral("%1　%2").arg(name, code));
        item->setData(kCodeRole, code);
        item->setData(Qt::UserRole + 1, name);
        List1->addItem(item);
    }
}

void frmKensaku::PlaceBeside(const QWidget &owner)
{
    const QRect ownerFrame = owner.frameGeometry();
    const QScreen *screen = owner.screen() != nullptr ? owner.screen() : QGuiApplication::primaryScreen();
    // The frame around our own client area is taken to be the owner's.
    const QMargins frame(owner.geometry().left() - ownerFrame.left(), owner.geometry().top() - ownerFrame.top(),
                         ownerFrame.right() - owner.geometry().right(), ownerFrame.bottom() - owner.geometry().bottom());
    // The window manager adds our frame only once the window is shown, so the outer size has to be
    // estimated here.
    const int outerWidth = width() + frame.left() + frame.right();
    const int outerHeight = height() + frame.top() + frame.bottom();
    // QRect::right() is the last pixel inside, hence the + 1.
    int left = ownerFrame.right() + 1 + kGapToOwner;
    int top = ownerFrame.top();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // With an owner frame from 100 to 899 on a screen 1024 wide, an outer width of 260 would
        // end at 1168. The left side gives 100 - 8 - 260 = -168, which the clamp then moves to 0.
        if (left + outerWidth > area.right() + 1) left = ownerFrame.left() - kGapToOwner - outerWidth;
        // The inner max keeps the upper bound from falling below the lower one when the window is
        // wider than the screen; std::clamp is undefined in that case.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - outerWidth));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - outerHeight));
    }
    move(left, top);
}

void frmKensaku::List1_Click(int row)
{
    if (row < 0 || row >= List1->count()) return;
    if (onPick) onPick(List1->item(row)->data(Qt::UserRole + 1).toString());
}

void frmKensaku::List1_DblClick(int row)
{
    if (row < 0 || row >= List1->count()) return;
    // Copied out first, so the code stays valid even if the callback changes the list.
    const QString code = List1->item(row)->data(kCodeRole).toString();
    if (onChoose) onChoose(code);
    // Closes even when no callback is set. Qt defers the deletion, so returning from this handler
    // is still fine.
    close();
}

} // namespace kelvara
