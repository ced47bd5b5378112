#pragma once
// "ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ設定": shows where the outside viewer and the elevation files are, and changes
// them. Viewing mode: the two labels, "変更" and "このまま". Changing mode: the two edit boxes,
// the two "参照" buttons and "変更終り". Unloading it writes "kash.csv".

#include "ui/control_label.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace kelvara {

class MapMain;
class frmRinsetu;

class frmSettei : public QWidget {
    Q_OBJECT
public:
    frmSettei(MapMain &main, frmRinsetu &rinsetu);

    // Opening from the "設定" menu: viewing mode, the search window hidden, this window modal.
    void Open();
    // Writes "kash.csv" from the settings; returns false when that failed (the reason was shown).
    bool WriteSettings();

    void Command1_Click(); // 変更
    void Command2_Click(); // 変更終り
    void Command3_Click(); // 参照: the viewer
    void Command4_Click(); // このまま
    void Command5_Click(); // 参照: the map folder

    MapMain &main;
    frmRinsetu &rinsetu;

    ControlLabel *Label1 = nullptr;
    ControlLabel *Label2 = nullptr;
    ControlLabel *Label3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;
    ControlLabel *Label4 = nullptr;
    ControlLabel *Label5 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command4 = nullptr;
    QFrame *Image1 = nullptr;
    QFrame *Image2 = nullptr;
    QFrame *Image3 = nullptr;

protected:
    // A window manager's close box, which this window does not ask for but may get, acts as "このまま".
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowViewerPath(const QString &path);
    void ShowMapFolder(const QString &folder);

    // What the program last put into the edit boxes: a box that differs was typed into.
    QString shownViewer_;
    QString shownFolder_;
};

} // namespace kelvara
