/*
 * Turns a board thickness and a height exaggeration into a contour interval at the scale given to
 * the constructor. A change of either box runs Show, which calls interval and puts the result on
 * the label. The result is not stored: interval computes it from the boxes on each call, so it can
 * still be asked for after the dialog has closed.
 */
#include "shell/frm_thickness.h"

#include "canvas/batch_render.h"
#include "pattern/level_list.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvara {

frmThickness::frmThickness(int32_t scaleDenominator, double trueScaleDenominator, QWidget *parent)
    : QDialog(parent), scale_(scaleDenominator), trueScale_(trueScaleDenominator)
{
    setObjectName(QStringLiteral("frmThickness"));
    setWindowTitle(QStringLiteral("板厚から等高間隔"));
    setModal(true);
    spnThickness = new QDoubleSpinBox(this);
    spnThickness->setObjectName(QStringLiteral("spnThickness"));
    spnThickness->setRange(kMinBoardThicknessMm, kMaxBoardThicknessMm);
    spnThickness->setDecimals(2);
    spnThickness->setSingleStep(0.5);
    spnThickness->setSuffix(QStringLiteral(" mm"));
    spnThickness->setValue(3);
    spnExaggeration = new QDoubleSpinBox(this);
    spnExaggeration->setObjectName(QStringLiteral("spnExaggeration"));
    spnExaggeration->setRange(kMinExaggeration, kMaxExaggeration);
    spnExaggeration->setDecimals(1);
    spnExaggeration->setSingleStep(0.5);
    spnExaggeration->setPrefix(QStringLiteral("× "));
    spnExaggeration->setValue(1);
    lblInterval = new QLabel(this);
    lblInterval->setObjectName(QStringLiteral("lblInterval"));
    cmdOk = new QPushButton(QStringLiteral("等高間隔に入れる"), this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("板の厚さ"), spnThickness);
    form->addRow(QStringLiteral("高さの強調"), spnExaggeration);
    const QString scale = QStringLiteral("約 1/%1").arg(scale_);
    // A true scale of 0 counts as unknown, and the caption says so; otherwise it stands in
    // brackets after the approximate one.
    form->addRow(QStringLiteral("縮尺"),
                 new QLabel(trueScale_ > 0 ? scale + QStringLiteral("（%1）").arg(TrueScaleCaption(trueScale_))
                                           : scale + QStringLiteral("（実寸は不明）"),
                            this));
    form->addRow(QStringLiteral("等高間隔"), lblInterval);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    // Connected only now, when lblInterval exists and the first values are in, so the label needs
    // the explicit Show below.
    connect(spnThickness, &QDoubleSpinBox::valueChanged, this, &frmThickness::Show);
    connect(spnExaggeration, &QDoubleSpinBox::valueChanged, this, &frmThickness::Show);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
}

int32_t frmThickness::interval() const
{
    // With a scale of 25000 and a true one of 24870.5 the latter is used; with a true one of 0 it
    // is 25000, the figure in the caption.
    return IntervalForThickness(spnThickness->value(), spnExaggeration->value(), trueScale_ > 0 ? trueScale_ : scale_);
}

void frmThickness::Show() { lblInterval->setText(QStringLiteral("%1 m").arg(interval())); }

} // namespace kelvara
