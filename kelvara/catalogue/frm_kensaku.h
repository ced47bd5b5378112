#pragma once
// "こんなん出ました": the sheets a search found, each by its name (and its code where the name is
// not the code). A click puts the name into the name box; a double-click or Return chooses the
// sheet, and the list closes.

#include <QListWidget>
#include <QWidget>
#include <functional>

namespace kelvara {

struct SheetCatalog;

class frmKensaku : public QWidget {
    Q_OBJECT
public:
    frmKensaku();

    QListWidget *List1 = nullptr;

    // Receives the clicked name.
    std::function<void(const QString &name)> onPick;
    // Receives the chosen sheet's code; the window then closes and is discarded.
    std::function<void(const QString &code)> onChoose;

    // Fills the list with the catalogue's rows, in the order given.
    void ShowRows(const SheetCatalog &catalog, const QList<int> &rows);
    // Opens the list beside the window (right of it, else left, always on its screen).
    void PlaceBeside(const QWidget &owner);

    void List1_Click(int row);
    void List1_DblClick(int row);

    // Wide enough for the whole title with the window manager's buttons beside it.
    static int WidthForTitle(const QFont &font);
};

} // namespace kelvara
