#pragma once
// "切り抜き部品を積み重ねて見る": the cut pieces of the pattern stacked as the glued model, turned by
// dragging with the mouse (sideways turns it, up and down tilts it), with a slider that pulls the
// layers apart to show the pieces and their numbers.

#include "pattern/stack_view.h"

#include <QDialog>
#include <QLabel>
#include <QSlider>

namespace kelvara {

class StackCanvas : public QWidget {
    Q_OBJECT
public:
    StackCanvas(const kit::Kit &kit, std::vector<QColor> tints, double layerMm, QWidget *parent = nullptr);
    StackViewAngles angles;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const kit::Kit &kit_;
    std::vector<QColor> tints_;
    double layerMm_;
    QPoint last_;
};

class frmStack : public QDialog {
    Q_OBJECT
public:
    frmStack(kit::Kit kit, std::vector<QColor> tints, double layerMm, QWidget *parent = nullptr);

    StackCanvas *picStack = nullptr;
    QSlider *sldExplode = nullptr;
    QLabel *lblLayers = nullptr;

private:
    kit::Kit kit_;
};

} // namespace kelvara
