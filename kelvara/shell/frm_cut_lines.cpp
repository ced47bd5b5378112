/*
 * Runs the modal dialog in which a user chooses how a pattern's cards become cutting files, with a
 * live picture of one card and of the first packed board. The constructor fills the boxes from the
 * saved choices, and choices() reads them back as one CutChoices, which the previews, the checks
 * and the saving all use. Refresh builds the kit into kit_; ShowCard and ShowBoards only draw from
 * it, so a new card number or board size needs no rebuild. RangeProblem and boardProblem_ feed
 * problem(), and ShowState turns that into the red message and the state of the OK button.
 * Accepting stores the choices and closes the dialog; writing the files is left to the caller.
 */
#include "shell/frm_cut_lines.h"

#include "common/numbers.h"
#include "pattern/card_outlines.h"
#include "pattern/pattern_shape.h"
#include "pattern/sheets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace kelvara {

namespace {
// The preview shows the card at this many screen pixels to the millimetre.
constexpr double kPreviewScale = 2.0;
// Each further change restarts this wait, so the rebuild comes 200 ms after the last one: changes
// at 0, 150 and 300 ms give a single rebuild at about 500 ms.
constexpr int kRefreshDelayMs = 200;
// The board preview's width in pixels.
constexpr int kBoardPreviewPx = 356;
// What a box lets a user type: its own limit would cut "150" to "15" unseen, so each value is held
// against its range by the dialog, which says what is wrong.
constexpr double kTypingLimit = 99999;
const QColor kProblemColour(200, 0, 0);
} // namespace

// Names where the outline comes from. The pixel choice is tested first because elevations make no
// difference to it; only the smooth line has two possible sources.
QString CutLinesSourceText(bool smooth, bool elevationsKnown)
{
    if (!smooth) return QStringLiteral("画素の輪郭のままの線");
    if (elevationsKnown) return QStringLiteral("標高から描いたなめらかな線");
    return QStringLiteral("この型紙には標高の記録がないため、画素の輪郭を半画素以内でなめらかにした線");
}

// The order matters: the widgets are made and laid out, the saved choices are put in, and only
// then are the signals connected, so that loading sets off no slots. Refresh and FitOptions at the
// end do once, by hand, what the signals do later.
frmCutLines::frmCutLines(const QString &appFolder, const std::optional<kit::ElevationField> &field,
                         const QImage &cleanMaster, const PatternRecord &record, QWidget *parent)
    : QDialog(parent), appFolder_(appFolder), field_(field), master_(cleanMaster), record_(record)
{
    setObjectName(QStringLiteral("frmCutLines"));
    setWindowTitle(QStringLiteral("切り抜き線の書き出し"));
    setModal(true);

    optSmooth = new QRadioButton(QStringLiteral("なめらかな線"), this);
    optPixel = new QRadioButton(QStringLiteral("画素の輪郭のまま"), this);
    auto *outline = new QButtonGroup(this);
    outline->addButton(optSmooth);
    outline->addButton(optPixel);
    // Length also enters the box in limits_ with its real range, and the order of these calls is
    // the order in which RangeProblem looks for the first value to report.
    spnMinFeature = Length(0, kMaxFeatureMm, 0.5, "spnMinFeature", QStringLiteral("除く部品と穴の細さ"));
    spnLip = Length(0, kMaxLipMm, 0.1, "spnLip", QStringLiteral("上のカードの内側へのずれ"));
    spnHollow = Length(0, kMaxHollowMm, 1, "spnHollow", QStringLiteral("中抜きの縁の幅"));
    // Qt shows the special text in place of the number when a box stands at its minimum. Length
    // sets that minimum to 0, so a width of 0 reads as "しない".
    spnHollow->setSpecialValueText(QStringLiteral("しない"));
    spnHollow->setToolTip(QStringLiteral("各カードは見える帯と、上のカードを支えるこの幅の縁だけを残し、上のカードの下を切り抜きます"));
    chkLabels = new QCheckBox(QStringLiteral("部品番号を刻む（次のカードで隠れる所に）"), this);
    chkCaption = new QCheckBox(QStringLiteral("カードの下に説明を入れる（灰色、刻まない）"), this);
    chkCaption->setObjectName(QStringLiteral("chkCaption"));
    spnHoles = new QSpinBox(this);
    spnHoles->setObjectName(QStringLiteral("spnHoles"));
    spnHoles->setRange(0, static_cast<int>(kTypingLimit));
    // A whole-number box cannot come from Length, so its limit is entered here by hand. The lambda
    // turns the count into a double so that RangeProblem can treat it like the lengths.
    limits_.push_back({spnHoles, QStringLiteral("位置合わせ穴の数"), QStringLiteral("個"), 0, kMaxHoles,
                       [this] { return double(spnHoles->value()); }});
    spnHoleDiameter = Length(kMinHoleMm, kMaxHoleMm, 0.5, "spnHoleDiameter", QStringLiteral("穴の直径"));
    chkSvg = new QCheckBox(QStringLiteral("SVG"), this);
    chkDxf = new QCheckBox(QStringLiteral("DXF"), this);
    grpBoards = new QGroupBox(QStringLiteral("板に並べる"), this);
    grpBoards->setObjectName(QStringLiteral("grpBoards"));
    grpBoards->setCheckable(true);
    cboBoard = new QComboBox(grpBoards);
    cboBoard->setObjectName(QStringLiteral("cboBoard"));
    for (const BoardPreset &preset : kBoardPresets) {
        const QString name = QString::fromUtf8(preset.name);
        const QString size = QStringLiteral("%1 × %2").arg(preset.widthMm).arg(preset.heightMm);
        // A preset whose name is just its size would otherwise show the same figures twice. One
        // named "600 × 300" with that size becomes "600 × 300 mm"; one with another name gets the
        // size in brackets.
        cboBoard->addItem(name == size ? name + QStringLiteral(" mm") : QStringLiteral("%1（%2 mm）").arg(name, size));
    }
    // Added last, so its index equals the number of presets. presetOf and customSize both rely on
    // that, and an entry added after this one would also count as a custom size.
    cboBoard->addItem(QStringLiteral("任意"));
    spnBoardWidth = Length(kit::kMinBoardMm, kit::kMaxBoardMm, 10, "spnBoardWidth", QStringLiteral("板の横"));
    spnBoardHeight = Length(kit::kMinBoardMm, kit::kMaxBoardMm, 10, "spnBoardHeight", QStringLiteral("板の縦"));
    spnMargin = Length(0, kit::kMaxMarginMm, 1, "spnMargin", QStringLiteral("板の縁の余白"));
    spnGap = Length(0, kit::kMaxGapMm, 0.5, "spnGap", QStringLiteral("部品の間隔"));
    lblBoards = new QLabel(grpBoards);
    lblBoards->setObjectName(QStringLiteral("lblBoards"));
    lblBoards->setWordWrap(true);
    lblBoardPreview = new QLabel(this);
    lblBoardPreview->setObjectName(QStringLiteral("lblBoardPreview"));
    lblBoardPreview->setFrameShape(QFrame::Box);
    lblBoardPreview->setAlignment(Qt::AlignCenter);
    // The two extra pixels are the box frame, one on each side, so that a picture 356 pixels wide
    // fits inside without being cut.
    lblBoardPreview->setFixedWidth(kBoardPreviewPx + 2);
    // Adding the boxes to this layout makes them children of grpBoards. Switching the group off
    // therefore disables them as well, and RangeProblem then passes over their values.
    auto *boardForm = new QFormLayout(grpBoards);
    boardForm->addRow(QStringLiteral("板の大きさ"), cboBoard);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(spnBoardWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), grpBoards));
    sizeRow->addWidget(spnBoardHeight);
    boardForm->addRow(QStringLiteral("横 × 縦"), sizeRow);
    boardForm->addRow(QStringLiteral("板の縁の余白"), spnMargin);
    boardForm->addRow(QStringLiteral("部品の間隔"), spnGap);
    boardForm->addRow(lblBoards);
    spnCard = new QSpinBox(this);
    // The upper end is held at 1 or more so that the range stays valid for a record without cards;
    // ShowCard then finds no card and clears the picture.
    spnCard->setRange(1, std::max(1, CardCount(record)));
    spnCard->setPrefix(QStringLiteral("カード "));
    spnCard->setSuffix(QStringLiteral(" / %1").arg(CardCount(record)));
    // The lowest card is mostly the whole frame; one half way up shows more of what the choices do.
    spnCard->setValue((CardCount(record) + 1) / 2);
    lblSource = new QLabel(this);
    lblSource->setWordWrap(true);
    lblPreview = new QLabel(this);
    lblPreview->setFixedSize(qCeil(kPatternWidth * kCardPixelMm * kPreviewScale),
                             qCeil(kPatternHeight * kCardPixelMm * kPreviewScale));
    lblPreview->setFrameShape(QFrame::Box);
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setMaximumWidth(kBoardPreviewPx + 2);
    QPalette warning = lblProblem->palette();
    warning.setColor(QPalette::WindowText, kProblemColour);
    lblProblem->setPalette(warning);
    lblProblem->hide();
    cmdOk = new QPushButton(QStringLiteral("書き出し先を選ぶ…"), this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);

    auto *form = new QFormLayout;
    auto *outlineRow = new QHBoxLayout;
    outlineRow->addWidget(optSmooth);
    outlineRow->addWidget(optPixel);
    form->addRow(QStringLiteral("線"), outlineRow);
    form->addRow(QStringLiteral("これより細い部品と穴は除く"), spnMinFeature);
    form->addRow(QStringLiteral("上のカードを下より内側に"), spnLip);
    form->addRow(QStringLiteral("中抜き（上のカードを支える縁の幅）"), spnHollow);
    form->addRow(chkLabels);
    form->addRow(chkCaption);
    form->addRow(QStringLiteral("位置合わせ穴の数"), spnHoles);
    form->addRow(QStringLiteral("穴の直径"), spnHoleDiameter);
    auto *formats = new QHBoxLayout;
    formats->addWidget(chkSvg);
    formats->addWidget(chkDxf);
    form->addRow(QStringLiteral("ファイル"), formats);
    form->addRow(grpBoards);
    form->addRow(QStringLiteral("プレビュー"), spnCard);
    form->addRow(lblSource);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    // On a screen too small for every choice the choices scroll: a window squeezed by the screen
    // would squash each box to a fraction of its height.
    options_ = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options_);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addLayout(form);
    optionsLayout->addWidget(lblBoardPreview);
    optionsLayout->addStretch();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrOptions"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of options_, which was made without a parent.
    scroll_->setWidget(options_);
    auto *left = new QVBoxLayout;
    left->addWidget(scroll_);
    left->addWidget(lblProblem);
    left->addLayout(buttons);
    auto *all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addWidget(lblPreview, 0, Qt::AlignTop);

    // Saved values go in before the signals are connected. A saved length outside its real range
    // is still shown as it is, up to the typing limit, and is then reported like a typed one.
    const CutChoices c = LoadCutChoices(appFolder_);
    (c.options.smooth ? optSmooth : optPixel)->setChecked(true);
    spnMinFeature->setValue(c.options.kit.minFeatureMm);
    spnLip->setValue(c.options.kit.lipMm);
    spnHollow->setValue(c.options.kit.hollowMm);
    chkLabels->setChecked(c.options.kit.labels);
    chkCaption->setChecked(c.options.caption);
    spnHoles->setValue(c.options.kit.holes);
    spnHoleDiameter->setValue(c.options.kit.holeDiameterMm);
    chkSvg->setChecked(c.svg);
    chkDxf->setChecked(c.dxf);
    grpBoards->setChecked(c.boards);
    spnBoardWidth->setValue(c.board.widthMm);
    spnBoardHeight->setValue(c.board.heightMm);
    spnMargin->setValue(c.board.marginMm);
    spnGap->setValue(c.board.gapMm);
    folder_ = c.folder;
    // Finds the preset whose width and height both match the boxes, or the index of the free entry
    // when none does. The size boxes must already hold the saved board when this is called.
    const auto presetOf = [this] {
        for (int i = 0; i < static_cast<int>(std::size(kBoardPresets)); ++i)
            if (spnBoardWidth->value() == kBoardPresets[i].widthMm && spnBoardHeight->value() == kBoardPresets[i].heightMm)
                return i;
        return static_cast<int>(std::size(kBoardPresets));
    };
    cboBoard->setCurrentIndex(presetOf());
    // The size can be typed only for the free entry; a preset locks both boxes to its own figures.
    const auto customSize = [this] {
        const bool custom = cboBoard->currentIndex() >= static_cast<int>(std::size(kBoardPresets));
        spnBoardWidth->setEnabled(custom);
        spnBoardHeight->setEnabled(custom);
    };
    customSize();
    connect(cboBoard, &QComboBox::currentIndexChanged, this, [this, customSize](int i) {
        if (i >= 0 && i < static_cast<int>(std::size(kBoardPresets))) {
            // Without the blockers each setValue would run ShowBoards, the first time with the new
            // width and the old height. Blocked, the board is packed once, by the call below.
            const QSignalBlocker w(spnBoardWidth), h(spnBoardHeight);
            spnBoardWidth->setValue(kBoardPresets[i].widthMm);
            spnBoardHeight->setValue(kBoardPresets[i].heightMm);
        }
        // Choosing the free entry leaves the last size in the boxes, so a preset can serve as the
        // starting point for a custom board.
        customSize();
        ShowBoards();
    });

    // A whole pattern is rebuilt for a preview, so a held spin arrow rebuilds once it is let go.
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshDelayMs);
    connect(&refresh_, &QTimer::timeout, this, &frmCutLines::Refresh);
    const auto later = [this] { refresh_.start(); };
    // The two outline buttons exclude each other, so optSmooth toggles on a change in either
    // direction and optPixel needs no connection.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(optSmooth), static_cast<QAbstractButton *>(chkLabels)})
        connect(b, &QAbstractButton::toggled, this, later);
    for (QDoubleSpinBox *box : {spnMinFeature, spnLip, spnHollow, spnHoleDiameter})
        connect(box, &QDoubleSpinBox::valueChanged, this, later);
    connect(spnHoles, &QSpinBox::valueChanged, this, later);
    // Whether the values can be written is said at once; only the preview waits.
    for (QDoubleSpinBox *box : {spnMinFeature, spnLip, spnHollow, spnHoleDiameter})
        connect(box, &QDoubleSpinBox::valueChanged, this, &frmCutLines::ShowState);
    connect(spnHoles, &QSpinBox::valueChanged, this, &frmCutLines::ShowState);
    // The card number and the board settings act on the kit already built, so they redraw at once
    // and do not go through the timer.
    connect(spnCard, &QSpinBox::valueChanged, this, &frmCutLines::ShowCard);
    connect(grpBoards, &QGroupBox::toggled, this, &frmCutLines::ShowBoards);
    for (QDoubleSpinBox *box : {spnBoardWidth, spnBoardHeight, spnMargin, spnGap})
        connect(box, &QDoubleSpinBox::valueChanged, this, &frmCutLines::ShowBoards);
    for (QCheckBox *format : {chkSvg, chkDxf}) connect(format, &QCheckBox::toggled, this, &frmCutLines::ShowState);
    connect(cmdOk, &QPushButton::clicked, this, &frmCutLines::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCutLines::reject);
    Refresh();
    FitOptions();
}

// Reads the boxes as they stand, in range or not; callers that need usable values check
// RangeProblem or problem() first.
CutChoices frmCutLines::choices() const
{
    CutChoices c;
    c.options.smooth = optSmooth->isChecked();
    c.options.kit.minFeatureMm = spnMinFeature->value();
    c.options.kit.lipMm = spnLip->value();
    c.options.kit.hollowMm = spnHollow->value();
    c.options.kit.labels = chkLabels->isChecked();
    c.options.caption = chkCaption->isChecked();
    c.options.kit.holes = spnHoles->value();
    c.options.kit.holeDiameterMm = spnHoleDiameter->value();
    c.svg = chkSvg->isChecked();
    c.dxf = chkDxf->isChecked();
    // Boards need the smooth outline. The group keeps its tick while it is disabled, so the tick
    // alone would still ask for boards after a switch to the pixel outline.
    c.boards = grpBoards->isChecked() && c.options.smooth;
    c.board = {spnBoardWidth->value(), spnBoardHeight->value(), spnMargin->value(), spnGap->value()};
    c.folder = folder_;
    return c;
}

// Makes a millimetre box and registers its limits. The box itself accepts 0 to 99999, while low
// and high are kept only in limits_; setting them on the box would bring back the silent cutting
// of typed digits.
QDoubleSpinBox *frmCutLines::Length(double low, double high, double step, const char *objectName, const QString &name)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(objectName));
    box->setRange(0, kTypingLimit);
    box->setSingleStep(step);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    limits_.push_back({box, name, QStringLiteral(" mm"), low, high, [box] { return box->value(); }});
    return box;
}

// Sizes the scroll area to show all the choices where the screen allows it. With 768 usable pixels
// the room is 608, so choices 700 high get 608 and scroll, while choices 500 high get their full
// 500. The minimum never drops below 120.
void frmCutLines::FitOptions()
{
    options_->adjustSize();
    const QSize wanted = options_->sizeHint();
    // The room a screen leaves for the choices once the title, the message and the buttons are in.
    const QScreen *screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    const int room = area.height() - 160;
    // The horizontal bar is switched off, so the width of the vertical one is added here;
    // otherwise it would cover the right edge of the choices when it appears.
    scroll_->setMinimumWidth(wanted.width() + scroll_->verticalScrollBar()->sizeHint().width());
    scroll_->setMinimumHeight(std::max(120, std::min(wanted.height(), room)));
    // During construction only the minimum sizes are set. Resizing and moving wait for calls made
    // while the dialog is on the screen and has a real position.
    if (!isVisible()) return;
    adjustSize();
    // Grown downwards past the screen's edge, the dialog moves up so that its buttons stay in reach.
    const int overflow = frameGeometry().bottom() - area.bottom();
    // The screen's top edge wins over the overflow: at y 30 with 50 pixels too many, the dialog
    // moves to the top of the area and not 20 pixels above it, which keeps the title bar in reach.
    if (overflow > 0) move(pos().x(), std::max(area.top(), pos().y() - overflow));
}

// Returns a message for the first value out of range, or an empty string. The loop runs on after a
// find because it also colours the boxes: each wrong one turns red and each corrected one gets its
// usual colours back. Both ends of a range are allowed.
QString frmCutLines::RangeProblem() const
{
    QString problem;
    for (const Limit &limit : limits_) {
        const double v = limit.value();
        // A box that is off (the pixel choice, boards not wanted, a preset board) is not used.
        const bool wrong = limit.box->isEnabled() && (v < limit.low || v > limit.high);
        QPalette palette; // nothing of its own: the box's usual colours, the disabled grey included
        if (wrong) {
            palette = limit.box->palette();
            palette.setColor(QPalette::Active, QPalette::Text, kProblemColour);
            palette.setColor(QPalette::Inactive, QPalette::Text, kProblemColour);
        }
        limit.box->setPalette(palette);
        if (wrong && problem.isEmpty())
            problem = QStringLiteral("%1は %2〜%3%4 の範囲で入れてください（%5%4 は範囲の外です）。")
                          .arg(limit.name, RealText(limit.low), RealText(limit.high), limit.unit, RealText(v));
    }
    return problem;
}

// Range errors come first because ShowBoards does not pack while one stands, so boardProblem_
// would have nothing to say about it. A board problem counts only while boards are wanted.
QString frmCutLines::problem() const
{
    if (QString range = RangeProblem(); !range.isEmpty()) return range;
    if (choices().boards) return boardProblem_;
    return {};
}

void frmCutLines::ShowState()
{
    const QString text = problem();
    lblProblem->setText(text);
    lblProblem->setVisible(!text.isEmpty());
    // With neither format ticked the button is off without a message, since no value is wrong.
    cmdOk->setEnabled(text.isEmpty() && (chkSvg->isChecked() || chkDxf->isChecked()));
}

void frmCutLines::Refresh()
{
    // A direct call makes a waiting rebuild needless, so the timer is stopped too.
    refresh_.stop();
    const CutChoices c = choices();
    // The boxes are switched before the range check because it skips disabled ones: an impossible
    // lip width must not hold up the pixel outline, which does not use it.
    for (QWidget *w : std::initializer_list<QWidget *>{spnMinFeature, spnLip, spnHollow, chkLabels, spnHoles, spnHoleDiameter})
        w->setEnabled(c.options.smooth);
    lblSource->setText(CutLinesSourceText(c.options.smooth, field_.has_value()));
    grpBoards->setEnabled(c.options.smooth);
    // The last preview stays until the values are back in range.
    if (!RangeProblem().isEmpty()) return ShowState();
    setCursor(Qt::WaitCursor);
    // The build runs inside this call and the window does not respond until it ends, hence the
    // wait cursor. Both previews read kit_, so they are drawn after it has been replaced.
    kit_ = CardCutFilesKit(c.options, field_, master_, record_);
    unsetCursor();
    ShowCard();
    ShowBoards();
}

void frmCutLines::ShowBoards()
{
    const CutChoices c = choices();
    // Cleared first, so that a message from an earlier packing does not outlive its cause. Each
    // failure below sets it before calling show, because show ends in ShowState, which reads it.
    boardProblem_.clear();
    const auto show = [this](const QString &text, const QImage &board) {
        lblBoards->setText(text);
        // No empty frame where no board can be drawn: the reason is said below instead.
        if (!board.isNull()) lblBoardPreview->setPixmap(QPixmap::fromImage(board));
        // isHidden tells whether the label itself was hidden, which also holds before the dialog
        // is first shown; isVisible would be false then in either case. The dialog is refitted
        // only when the picture appears or goes, not at each new packing.
        if (lblBoardPreview->isHidden() != board.isNull()) {
            lblBoardPreview->setVisible(!board.isNull());
            FitOptions();
        }
        ShowState();
    };
    if (!c.boards) return show(QString(), QImage());
    if (!RangeProblem().isEmpty()) return show(QString(), QImage());
    // Only the board is filled in and the other options keep their defaults, so the check judges
    // the sheet and its margins before the packing is tried.
    CardCutOptions onBoards;
    onBoards.board = c.board;
    if (QString problem = CardCutOptionsProblem(onBoards); !problem.isEmpty()) {
        boardProblem_ = QStringLiteral("余白が大きすぎて板に部品を置けません。");
        return show(QString(), QImage());
    }
    std::vector<kit::KitPart> parts;
    kit::Packing packing;
    if (QString e = PackKitOnBoards(kit_, c.board, parts, packing); !e.isEmpty()) {
        boardProblem_ = e;
        return show(QString(), QImage());
    }
    const std::vector<std::vector<kit::KitPart>> boards = kit::BoardParts(parts, packing);
    // Pixels to the millimetre, chosen so that the board fills the preview's width: a board 712 mm
    // wide is drawn at 0.5, one 178 mm wide at 2.
    const double scale = kBoardPreviewPx / c.board.widthMm;
    BoardSummary material{packing.boards, packing.fill};
    material.sectionedRings = kit_.sectionedPieces;
    material.sections = kit_.sections;
    // Adds up the area of each card's solid cut and of its actual cut, so that the summary can
    // compare the two. The loop stops at the shorter list, as the two need not be equally long.
    for (size_t k = 0; k < kit_.solidCuts.size() && k < kit_.cards.size(); ++k) {
        material.solidMaterialMm2 += kit::RegionArea(kit_.solidCuts[k]);
        material.materialMm2 += kit::RegionArea(kit_.cards[k].cut);
    }
    const QString saved = MaterialSavedLine(material, true);
    // The fill is a fraction shown as a percentage with one decimal, so 0.724 reads 72.4. The line
    // on saved material is added only when there is one, which avoids an empty last line.
    show(QStringLiteral("板 %1 枚（部品 %2 個、面積の %3% を使用）。下は 1 枚目。")
                 .arg(packing.boards)
                 .arg(parts.size())
                 .arg(packing.fill * 100, 0, 'f', 1) +
             (saved.isEmpty() ? QString() : QStringLiteral("\n") + saved),
         BoardCutPicture(boards.empty() ? std::vector<kit::KitPart>{} : boards[0], c.board, scale));
}

// The box counts from 1 and the kit from 0, so card 3 is kit_.cards[2]. The check also covers a
// kit that is still empty, as when the saved values were out of range and the first Refresh built
// nothing.
void frmCutLines::ShowCard()
{
    const size_t k = static_cast<size_t>(spnCard->value());
    if (k < 1 || k > kit_.cards.size()) {
        lblPreview->clear();
        return;
    }
    lblPreview->setPixmap(QPixmap::fromImage(CardCutPicture(kit_.cards[k - 1], kPreviewScale)));
}

void frmCutLines::accept()
{
    // The dialog stays open for as long as something keeps the files from being written.
    if (!problem().isEmpty()) return ShowState();
    // Keeping the choices is a convenience; a program folder that cannot be written still exports.
    SaveCutChoices(appFolder_, choices());
    // The base class is called by name because accept() here would call itself again. It closes
    // the dialog with the accepted result.
    QDialog::accept();
}

} // namespace kelvara
