#pragma once
// "こんなん出ました": the names that contain the first character of the name box. Clicking one
// puts it into the name box and closes the list.

#include <QListWidget>
#include <QWidget>
#include <functional>

namespace kelvara {

class frmKensaku : public QWidget {
    Q_OBJECT
public:
    frmKensaku();

    QListWidget *List1 = nullptr;

    // Receives the clicked name; the window then closes and is discarded.
    std::function<void(const QString &name)> onPick;

    void List1_Click(int row);
};

} // namespace kelvara
