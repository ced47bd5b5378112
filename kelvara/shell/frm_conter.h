#pragma once
// The main window: the 600 x 480 canvas, the side panel with read-outs and the sheet grid,
// the progress strip and the six top-level menus. Commands forward to the procedures that own them.

#include "ui/control_label.h"
#include "ui/picture_box.h"

#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <array>

namespace kelvara {

class MapMain;

class frmConter : public QMainWindow {
    Q_OBJECT
public:
    explicit frmConter(MapMain &main);

    // The Load handler: size and place, side panel drawing, grid shown, flags, menus off.
    void Load();

    // One tick of the title animation.
    void TitleTick();
    // Leaves the title screen (the five picture steps and the menu states).
    void LeaveTitleScreen();
    // The five picture steps alone, shared with the search button.
    void ReleaseTitlePictures();

    void SetMainMenusEnabled(bool enabled);
    // The canvas without the picture and the black ground that a card shown from the list leaves.
    void PlainCanvas();
    // The mosaic without contours back on the plain canvas at its place and size.
    void ShowMosaicOnCanvas();

    // The interval read-out; a long typed interval gets a smaller face so that every digit shows.
    void ShowInterval(int interval);
    // True when the top-level menu is usable.
    bool MenuEnabled(const QString &objectName) const;

    MapMain &main;

    // The window's own drawing surface (texts and boxes of the side panel).
    PictureBox *Form = nullptr;

    PictureBox *Picture1 = nullptr;
    PictureBox *Picture2 = nullptr;
    PictureBox *Picture3 = nullptr;
    PictureBox *Picture4 = nullptr;
    PictureBox *Picture5 = nullptr;
    PictureBox *Picture6 = nullptr;
    PictureBox *Picture7 = nullptr;
    PictureBox *Picture8 = nullptr;
    PictureBox *Picture9 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QFrame *DragOutline = nullptr;
    ControlLabel *Label6 = nullptr;
    QTimer *Timer1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *frmColor = nullptr;
    QRadioButton *optKeep = nullptr;
    QRadioButton *optWide = nullptr;
    QScrollBar *HScCont = nullptr;
    QPushButton *cmdRinsetu = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdThickness = nullptr; // the board-thickness calculator in the 型紙情報 panel
    ControlLabel *Label15 = nullptr;
    ControlLabel *Image1 = nullptr;
    std::array<ControlLabel *, 9> Label14{};
    ControlLabel *Label1 = nullptr;
    ControlLabel *Label2 = nullptr;
    ControlLabel *Label3 = nullptr;
    ControlLabel *Label4 = nullptr;
    ControlLabel *Label5 = nullptr;
    ControlLabel *Label7 = nullptr;
    ControlLabel *Label8 = nullptr;
    ControlLabel *Label9 = nullptr;
    ControlLabel *Label10 = nullptr;
    ControlLabel *Label11 = nullptr;
    ControlLabel *Label12 = nullptr;
    ControlLabel *Label13 = nullptr;
    // Frame1's controls (the pseudo-3D view).
    std::array<QLabel *, 2> Label16{};
    std::array<QRadioButton *, 4> Option1{};
    QLabel *Label17 = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *Label19 = nullptr;
    QScrollBar *VScroll3 = nullptr;
    QScrollBar *VScroll4 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    QAction *mnuBack = nullptr;
    QMenu *mnuHanbai = nullptr;
    QAction *mnuMama = nullptr;
    QAction *mnuHan1 = nullptr;
    QAction *mnuHan0 = nullptr;
    QAction *mnuYokozuii = nullptr;
    QAction *mnuTatezuii = nullptr;
    QMenu *mnuSousa = nullptr;
    QAction *mnuToko = nullptr;
    QAction *mnuTokonasi = nullptr;
    QAction *mnuSaibyou = nullptr;
    QAction *mnuKatagamikai = nullptr;
    QAction *mnuKataprn = nullptr;
    QAction *mnuRittai = nullptr;
    QAction *mnuStack = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuPrint1 = nullptr;
    QAction *mnuSaveThis = nullptr;
    QAction *mnuCutLines = nullptr;
    QMenu *mnuLoad = nullptr;
    QAction *mnuLoad_kpm = nullptr;
    QAction *mnuLoad_kpx = nullptr;
    QMenu *mnuMokei = nullptr;
    QAction *mnuSetumei = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuEnd = nullptr;

    // The title timer was set to 1 ms on a system whose timers tick every 15.6 ms; this is the rate
    // users saw, so the title rises in about 1.2 s.
    static constexpr int kTitleTickMs = 16;

    // Client area below the menu bar.
    static constexpr int kClientWidth = 728;
    static constexpr int kClientHeight = 528;

    void mnuEnd_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    // Sheet grid, canvas, search and contour commands.
    void ConnectCanvasCommands();
    void BuildMenus();
    void DrawSidePanel();
    ControlLabel *MakeLabel(const QString &name, int x, int y, int w, int h, const QString &caption = QString());
    void MakeWebLink(ControlLabel *label, const QString &address);

    bool closing_ = false;
};

} // namespace kelvara
