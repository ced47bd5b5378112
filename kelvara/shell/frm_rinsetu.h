#pragma once
// "隣接図検索": the adjacent-sheet search window. The user names a sheet, sees it with its eight
// neighbours, walks across the map, records which sheets are owned, chooses the contour interval
// and hands sheets to the canvas or to the outside viewer.

#include "ui/control_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <array>

namespace kelvara {

class MapMain;
class frmKensaku;
class frmSettei;

class frmRinsetu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmRinsetu(MapMain &main);
    ~frmRinsetu() override;

    // The Load handler. False when the catalogue or the settings file cannot be read: the
    // system's text for the error has been shown and the program must end.
    bool Load();

    // Fills the nine sheets around MapMain::CentreCode and shows them on both grids.
    void ComputeNeighbours();
    // Gives the nine cells their owned/not-owned colours, which also removes the marks.
    void ShowPlainCellColours();
    // Back to "等高間隔": no interval, open-maps button disabled, typed interval emptied.
    void ResetIntervalList();

    // Handlers, public so that the other windows and the tests can run them.
    void Command1_Click();
    void SearchByFirstCharacter();
    // The sheet becomes the centre (an empty code keeps the design captions), marks are dropped.
    void ChooseCode(const QString &code);
    // Shows the catalogue rows in the candidate list beside this window.
    void ShowCandidates(const QList<int> &rows);
    void Combo1_Click();
    // The interval box set to a worked-out interval, as if it had been typed.
    void SetTypedInterval(int32_t interval);
    void ToggleMark(int cell);
    void Label3_DblClick(int cell);
    // The dragged cell released over target (nullptr: anywhere else).
    void DropOn(QWidget *target, int cell);
    // A click says what a double-click would open, or what to mark first.
    void Label10_Click();
    void Label10_DblClick();
    void mnuFolder_Click();
    void mnuDemImport_Click();
    void mnuHelp_Click();
    void mnuKashmir_Click();
    void mnuOwari_Click();
    void mnuHide_Click();

    // Unloads the settings window if it is loaded, which writes "kash.csv".
    void UnloadSettei();

    // Which of Image3, Image4, Image5 the drag shows now; nullptr when no cell is dragged.
    ControlLabel *DragIcon() const { return dragIcon_; }
    frmKensaku *Kensaku() const;
    frmSettei *Settei() const;

    MapMain &main;

    ControlLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    ControlLabel *Label2 = nullptr;
    ControlLabel *Label12 = nullptr;
    QComboBox *Combo1 = nullptr;
    ControlLabel *Label11 = nullptr;
    ControlLabel *Label4 = nullptr;
    ControlLabel *Label5 = nullptr;
    ControlLabel *Label9 = nullptr;
    std::array<ControlLabel *, 9> Label3{};
    ControlLabel *Label6 = nullptr;
    ControlLabel *Label8 = nullptr;
    ControlLabel *Label7 = nullptr;
    ControlLabel *Label10 = nullptr;
    ControlLabel *Image3 = nullptr;
    ControlLabel *Image4 = nullptr;
    ControlLabel *Image5 = nullptr;

    QAction *mnuFolder = nullptr;
    QMenu *mnuImportMenu = nullptr;
    QAction *mnuDemImport = nullptr;
    QMenu *mnuHelpMenu = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuKashmir = nullptr;
    QMenu *mnuEndMenu = nullptr;
    QAction *mnuOwari = nullptr;
    QAction *mnuHide = nullptr;

    static constexpr int kClientWidth = 261;
    static constexpr int kClientHeight = 242;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    ControlLabel *MakeLabel(const QString &name, int x, int y, int w, int h, const QString &caption);
    void WireCell(int cell);
    QWidget *TargetAt(QWidget *source, int x, int y) const;
    void SetDragIcon(ControlLabel *icon);
    void EndDrag();
    void LaunchViewerFor(int cell);
    void ShiftMosaic(int k);
    void SetOwned(int cell, const QString &flag);

    QPointer<frmKensaku> kensaku_;
    QPointer<frmSettei> settei_;
    int pressedCell_ = -1;
    QPoint pressPoint_;
    int dragCell_ = -1;
    ControlLabel *dragIcon_ = nullptr;
    bool closed_ = false;
};

} // namespace kelvara
