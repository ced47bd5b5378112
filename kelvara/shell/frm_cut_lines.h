#pragma once
// The choices of "切り抜き線の書き出し…": outline, minimum feature, lip, hollow cards, labels, alignment holes,
// SVG and DXF, boards to pack the pieces onto, with a preview of one card as it will be cut and of
// the first board with the count of boards. The choices start as they were left
// last time (cutlines.ini in the program folder) and are kept there when the dialog is accepted.

#include "pattern/card_cuts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <vector>

namespace kelvara {

class frmCutLines : public QDialog {
    Q_OBJECT
public:
    frmCutLines(const QString &appFolder, const std::optional<kit::ElevationField> &field, const QImage &cleanMaster,
                const PatternRecord &record, QWidget *parent = nullptr);

    CutChoices choices() const;
    // Why the files cannot be written with these choices (a value out of its range, a board the
    // pieces do not fit); empty when they can.
    QString problem() const;
    // Rebuilds the preview from the controls (a change of a choice does so a moment later).
    void Refresh();

    QRadioButton *optSmooth = nullptr;
    QRadioButton *optPixel = nullptr;
    QDoubleSpinBox *spnMinFeature = nullptr;
    QDoubleSpinBox *spnLip = nullptr;
    QDoubleSpinBox *spnHollow = nullptr; // the rim of hollow cards; 0 keeps them solid
    QCheckBox *chkLabels = nullptr;
    QCheckBox *chkCaption = nullptr; // the caption strip below each card
    QSpinBox *spnHoles = nullptr;
    QDoubleSpinBox *spnHoleDiameter = nullptr;
    QCheckBox *chkSvg = nullptr;
    QCheckBox *chkDxf = nullptr;
    QGroupBox *grpBoards = nullptr; // checkable: pack the pieces onto boards as well
    QComboBox *cboBoard = nullptr;  // the presets, then 任意
    QDoubleSpinBox *spnBoardWidth = nullptr;
    QDoubleSpinBox *spnBoardHeight = nullptr;
    QDoubleSpinBox *spnMargin = nullptr;
    QDoubleSpinBox *spnGap = nullptr;
    QLabel *lblBoards = nullptr;       // the count and fill, or why the pieces do not fit
    QLabel *lblBoardPreview = nullptr; // board 1
    QSpinBox *spnCard = nullptr;
    QLabel *lblSource = nullptr;
    QLabel *lblPreview = nullptr;
    QLabel *lblProblem = nullptr; // why nothing can be written yet, beside the button that would write
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void accept() override;

private:
    struct Limit {
        QAbstractSpinBox *box;
        QString name;
        QString unit;
        double low, high;
        std::function<double()> value;
    };
    void ShowCard();
    void ShowBoards();
    // The first box whose value lies outside its range, marked red, with the text saying so.
    QString RangeProblem() const;
    void ShowState();
    // Gives the choices the height they want, as far as the screen has room.
    void FitOptions();
    QDoubleSpinBox *Length(double low, double high, double step, const char *objectName, const QString &name);

    QString appFolder_;
    const std::optional<kit::ElevationField> &field_;
    const QImage &master_;
    const PatternRecord &record_;
    kit::Kit kit_;
    QWidget *options_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QString boardProblem_;
    QString folder_;
    std::vector<Limit> limits_;
    QTimer refresh_;
};

// What the written files were traced from, in the program's words.
QString CutLinesSourceText(bool smooth, bool elevationsKnown);

} // namespace kelvara
