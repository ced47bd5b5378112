/*
 * Shows a kit as a stack of layers and lets the user turn, tilt and pull it apart. Mouse drags and
 * the slider both write into the canvas's angles and then call update, and paintEvent draws the
 * picture afresh from them. The dialog owns the kit, and the canvas only refers to it.
 */
#include "shell/frm_stack.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvara {

namespace {
// Degrees turned per pixel dragged.
constexpr double kDegreesPerPixel = 0.5;
} // namespace

StackCanvas::StackCanvas(const kit::Kit &kit, std::vector<QColor> tints, double layerMm, QWidget *parent)
    : QWidget(parent), kit_(kit), tints_(std::move(tints)), layerMm_(layerMm)
{
    setMinimumSize(480, 360);
    setCursor(Qt::OpenHandCursor);
}

void StackCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, StackPicture(kit_, tints_, layerMm_, angles, size()));
}

void StackCanvas::mousePressEvent(QMouseEvent *event) { last_ = event->position().toPoint(); }

void StackCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    // fmod keeps the turn within one circle and keeps its sign: 350 degrees plus 40 pixels to the
    // right gives 370, hence 10, while 10 less 20 degrees gives -10.
    angles.azimuthDeg = std::fmod(angles.azimuthDeg + (at.x() - last_.x()) * kDegreesPerPixel, 360.0);
    // The tilt stops at 0 and 90; last_ still follows the pointer, so dragging back acts at once.
    angles.elevationDeg = std::clamp(angles.elevationDeg + (at.y() - last_.y()) * kDegreesPerPixel, 0.0, 90.0);
    last_ = at;
    update();
}

frmStack::frmStack(kit::Kit kit, std::vector<QColor> tints, double layerMm, QWidget *parent)
    : QDialog(parent), kit_(std::move(kit))
{
    setObjectName(QStringLiteral("frmStack"));
    setWindowTitle(QStringLiteral("切り抜き部品を積み重ねて見る"));
    // The canvas must get the member kit_, since the parameter kit has been moved from and ends
    // with the constructor.
    picStack = new StackCanvas(kit_, std::move(tints), layerMm, this);
    picStack->setObjectName(QStringLiteral("picStack"));
    sldExplode = new QSlider(Qt::Horizontal, this);
    sldExplode->setObjectName(QStringLiteral("sldExplode"));
    sldExplode->setRange(0, 30);
    // The height is that of the closed stack: 12 cards of 1.5 mm give 18.0 mm wherever the slider
    // stands.
    lblLayers = new QLabel(QStringLiteral("%1 層、1 層 %2 mm、高さ %3 mm")
                               .arg(kit_.cards.size())
                               .arg(layerMm, 0, 'f', 2)
                               .arg(layerMm * static_cast<double>(kit_.cards.size()), 0, 'f', 1),
                           this);
    lblLayers->setObjectName(QStringLiteral("lblLayers"));
    connect(sldExplode, &QSlider::valueChanged, this, [this](int mm) {
        picStack->angles.explodeMm = mm;
        picStack->update();
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("層の間隔"), this));
    row->addWidget(sldExplode, 1);
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picStack, 1);
    layout->addWidget(lblLayers);
    layout->addLayout(row);
    resize(800, 640);
}

} // namespace kelvara
