#pragma once
// frmAboutMokei: about the program and how to build the layered model, with a picture of a
// finished model and one of the tools and materials. Kept above the other windows.

#include "ui/control_label.h"

#include <QFrame>
#include <QPushButton>
#include <QWidget>

namespace kelvara {

class MapMain;

class frmAboutMokei : public QWidget {
    Q_OBJECT
public:
    frmAboutMokei(MapMain &main, QWidget *parent);

    // Fills the labels, centres the window, shows it and keeps it on top.
    void Load();

    ControlLabel *Label1 = nullptr;
    ControlLabel *Label2 = nullptr;
    ControlLabel *Label3 = nullptr;
    ControlLabel *Label4 = nullptr;
    ControlLabel *Label5 = nullptr;
    QFrame *Line1 = nullptr;
    ControlLabel *Image1 = nullptr;
    ControlLabel *Image2 = nullptr;
    QPushButton *Command1 = nullptr;

private:
    MapMain &main_;
};

} // namespace kelvara
