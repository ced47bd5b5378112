#include "catalogue/frm_kensaku.h"

#include "ui/fonts.h"
#include "ui/picture_box.h"

namespace kelvara {

frmKensaku::frmKensaku() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmKensaku"));
    setWindowTitle(QStringLiteral("こんなん出ました"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ProportionalGothic(9));
    // 2475 x 5925 twips at 1140, 1515 on the screen.
    setGeometry(76, 101, 165, 395);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    PlaceControl(List1, 16, 16, 129, 352);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { List1_Click(List1->row(item)); });
}

void frmKensaku::List1_Click(int row)
{
    if (row < 0 || row >= List1->count()) return;
    const QString name = List1->item(row)->text();
    if (onPick) onPick(name);
    close();
}

} // namespace kelvara
