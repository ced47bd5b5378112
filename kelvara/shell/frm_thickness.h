#pragma once
// The board-thickness calculator of the 型紙情報 panel: the thickness of the boards the user cuts
// and how many times the heights are exaggerated give the contour interval at the pattern's scale,
// which goes into the search window's interval box.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

namespace kelvara {

class frmThickness : public QDialog {
    Q_OBJECT
public:
    // The interval is worked out at the true scale, or at the caption's where that is not known (0).
    frmThickness(int32_t scaleDenominator, double trueScaleDenominator, QWidget *parent = nullptr);

    int32_t interval() const;

    QDoubleSpinBox *spnThickness = nullptr;
    QDoubleSpinBox *spnExaggeration = nullptr;
    QLabel *lblInterval = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void Show();
    int32_t scale_;
    double trueScale_;
};

} // namespace kelvara
