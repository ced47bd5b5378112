#pragma once
// frmKash: about the outside viewer, with a link to its site. Its OK button shows the search
// window again.

#include "ui/control_label.h"

#include <QPushButton>
#include <QWidget>

namespace kelvara {

class MapMain;

class frmKash : public QWidget {
    Q_OBJECT
public:
    frmKash(MapMain &main, QWidget *parent);

    // Fills the labels, centres the window and shows it.
    void Load();
    void Command1_Click();

    ControlLabel *Label1 = nullptr;
    ControlLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;

private:
    MapMain &main_;
};

} // namespace kelvara
