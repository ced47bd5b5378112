/*
 * Builds a fixed-size window of coloured labels, two scaled pictures and a closing button. The
 * constructor sets every position, font and colour, and Load then fills in the heading and the
 * long text, centres the window, shows it and keeps it on top. The longer texts go through
 * SetCompactText, which measures the label and so needs its geometry, font and word wrap to be set
 * beforehand.
 */
#include "shell/frm_about_mokei.h"

#include "help/about_pictures.h"
#include "help/help_texts.h"
#include "shell/help_windows.h"
#include "shell/map_main.h"
#include "ui/fonts.h"

namespace kelvara {

namespace {
const QColor kTeal(0, 128, 128);

QFont Face(double points, bool bold, bool underline = false)
{
    QFont font = ProportionalGothic(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The face at hand leads its lines wider than the designer's Gothic did, so lines are drawn as
// far apart as the box lets them be: their own height where the text fits so, closer (down to the
// designer's 72 %) only where it must. Blanks are kept, the full-width indents among them.
void SetCompactText(QLabel *label, const QString &lines)
{
    // Escaping comes first, so that signs such as < show as written; done after the line breaks
    // were put in, it would turn their tags into visible text.
    QString html = lines.toHtmlEscaped();
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    label->setTextFormat(Qt::RichText);
    // Tries 100, 96 and so on down to 72 percent, eight steps at most, and stops at the first that
    // fits. If none does, the label keeps the text at 72 percent.
    for (int percent = 100; percent >= 72; percent -= 4) {
        // The percentage is filled in before the text is joined on, so a percent sign with a digit
        // in the text is not taken for a placeholder.
        label->setText(QStringLiteral("<div style=\"line-height:%1%; white-space:pre-wrap\">").arg(percent) + html +
                       QStringLiteral("</div>"));
        if (label->heightForWidth(label->width()) <= label->height()) return;
    }
}

ControlLabel *Picture(QWidget *parent, const QString &name, const QImage &image, int x, int y, int w, int h)
{
    auto *label = new ControlLabel(parent, name);
    label->setGeometry(x, y, w, h);
    // The picture is stretched to exactly w by h, so a size of other proportions than the image's
    // distorts it.
    label->setPixmap(QPixmap::fromImage(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return label;
}
} // namespace

frmAboutMokei::frmAboutMokei(MapMain &main, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(main)
{
    setObjectName(QStringLiteral("frmAboutMokei"));
    setWindowTitle(QStringLiteral("00:02:09(水) 15:24:19　Kelvara について"));
    setFixedSize(498, 362);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 255, 255));
    setPalette(p);

    Label5 = new ControlLabel(this, QStringLiteral("Label5"), QStringLiteral("Kelvara Version 2.10"));
    Label5->setGeometry(8, 8, 325, 25);
    Label5->setFont(Face(15.75, true));
    Label5->setForeColour(Qt::red);

    // The dividing line is a frame two pixels high, filled with its palette's Window colour; the
    // fill has to be switched on for that colour to appear.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(4, 59, 488, 2);
    Line1->setAutoFillBackground(true);
    QPalette line = Line1->palette();
    line.setColor(QPalette::Window, kTeal);
    Line1->setPalette(line);

    Label1 = new ControlLabel(this, QStringLiteral("Label1"));
    Label1->setGeometry(5, 68, 261, 24);
    Label1->setFont(Face(11.25, true, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setForeColour(Qt::yellow);
    Label1->setBackColour(kTeal);

    Label2 = new ControlLabel(this, QStringLiteral("Label2"));
    // Label1 ends at y = 91 (68 + 24 - 1) and this label starts at 90, so the two teal areas
    // overlap and look like one panel.
    Label2->setGeometry(5, 90, 261, 266);
    Label2->setFont(Face(9.75, false));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setForeColour(Qt::black);
    Label2->setBackColour(kTeal);

    Image1 = Picture(this, QStringLiteral("Image1"), FinishedModelPicture(), 270, 70, 158, 123);
    Label3 = new ControlLabel(this, QStringLiteral("Label3"));
    Label3->setGeometry(430, 75, 61, 36);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFont(Face(8.25, false));
    SetCompactText(Label3, QStringLiteral("←燧ケ岳の出来上がりだぁ～"));

    Image2 = Picture(this, QStringLiteral("Image2"), ToolsPicture(), 340, 200, 152, 114);
    Label4 = new ControlLabel(this, QStringLiteral("Label4"), QStringLiteral("お道具/材料一式→"));
    Label4->setGeometry(271, 205, 66, 26);
    Label4->setWordWrap(true);
    Label4->setFont(Face(9, false));

    Command1 = new QPushButton(QStringLiteral("なるほど！"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(275, 320, 73, 35);
    Command1->setFont(Face(9, true));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void frmAboutMokei::Load()
{
    Label1->setText(QStringLiteral("立体地図模型の世界へようこそ!!"));
    // Fitted against the 261 by 266 pixels and the 9.75 point face given to Label2 in the
    // constructor.
    SetCompactText(Label2, ModelBuildingTips());
    PlaceCentred(this);
    show();
    main_.SetWindowTopmost(this, 1);
}

} // namespace kelvara
