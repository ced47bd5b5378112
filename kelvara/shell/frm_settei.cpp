/*
 * Shows the viewer path and map folder held in main.Settings and lets the user change them,
 * swapping a viewing and a changing mode by hiding and showing controls. Open enters the viewing
 * mode and Command1_Click the changing mode. Picks made through the dialogs go into main.Settings
 * at once, while typed text is taken in only by Command2_Click, which tells it from program text
 * by shownViewer_ and shownFolder_. Command2_Click then has the search window unload this one;
 * Command4_Click merely hides it.
 */
#include "shell/frm_settei.h"

#include "catalogue/folder_settings.h"
#include "shell/frm_rinsetu.h"

#include <QCloseEvent>
#include "shell/map_main.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/picture_box.h"
#include "ui/qt_colour.h"

#include <QDir>

namespace kelvara {

namespace {

const Colour kPanelGreen = Rgb(128, 255, 128);

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w, int h)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    PlaceControl(button, x, y, w, h);
    return button;
}

QFrame *MakeLine(QWidget *parent, const QString &name, int y)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceControl(line, 6, y, 225, 3);
    return line;
}

} // namespace

frmSettei::frmSettei(MapMain &main_, frmRinsetu &rinsetu_)
    : QWidget(nullptr, Qt::Window | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main(main_), rinsetu(rinsetu_)
{
    setObjectName(QStringLiteral("frmSettei"));
    setWindowTitle(QStringLiteral("ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ設定"));
    setFont(ProportionalGothic(9));
    // 3555 x 2895 twips at 3930, 2985 on the screen.
    setGeometry(262, 199, 237, 193);
    // At 15 twips to the pixel 3555 x 2895 comes to 237 x 193. The controls sit at fixed
    // positions, so the size is locked.
    setFixedSize(237, 193);

    const auto label = [this](const QString &name, const QString &caption, int x, int y) {
        auto *l = new ControlLabel(this, name, caption);
        l->move(x, y);
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("現在の設定"), 8, 8);
    Label1->resize(89, 17);
    Label1->setBackColour(ToQColor(kPanelGreen));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignCenter);
    Image1 = MakeLine(this, QStringLiteral("Image1"), 28);

    // Copied from the window's font so that the headings keep its face and size; adjustSize has to
    // follow setFont, as bold text is wider.
    QFont bold = font();
    bold.setBold(true);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("カシミールの正体"), 24, 32);
    Label2->setFont(bold);
    Label2->adjustSize();
    Label3 = label(QStringLiteral("Label3"), QString(), 32, 48);
    Label3->setBackColour(ToQColor(kPanelGreen));
    Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text1 = new QLineEdit(QStringLiteral("ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Open moves this box to x 32, where it ends at 177, clear of the button at 195; from 80 it
    // would reach 225 and overlap it.
    PlaceControl(Text1, 80, 48, 145, 18);
    Text1->hide();
    Command3 = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("参照"), 195, 44, 35, 25);
    Command3->hide();
    Image2 = MakeLine(this, QStringLiteral("Image2"), 72);

    Label4 = label(QStringLiteral("Label4"), QStringLiteral("\"**.mem\"のﾌｫﾙﾀﾞｰ"), 16, 80);
    Label4->setFont(bold);
    Label4->adjustSize();
    Label5 = label(QStringLiteral("Label5"), QString(), 32, 96);
    Label5->setBackColour(ToQColor(kPanelGreen));
    Label5->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text2 = new QLineEdit(QStringLiteral("地図のﾌｫﾙﾀﾞｰ"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    PlaceControl(Text2, 80, 96, 145, 18);
    Text2->hide();
    Command5 = MakeButton(this, QStringLiteral("Command5"), QStringLiteral("参照"), 195, 93, 35, 25);
    Command5->hide();
    Image3 = MakeLine(this, QStringLiteral("Image3"), 150);

    Command1 = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("変更"), 32, 160, 41, 25);
    Command2 = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("変更終り"), 100, 160, 60, 25);
    Command4 = MakeButton(this, QStringLiteral("Command4"), QStringLiteral("このまま"), 164, 160, 60, 25);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void frmSettei::Open()
{
    Text1->move(32, Text1->y());
    Text2->move(32, Text2->y());
    Text1->hide();
    Text2->hide();
    // The mode is set up from scratch, since the window may have been hidden from the changing
    // mode by its close box.
    Command1->setEnabled(true);
    Command2->hide();
    Command3->hide();
    Command5->hide();
    Command4->show();
    rinsetu.hide();
    Label3->setText(main.Settings.ViewerPath);
    Label3->adjustSize();
    Label5->setText(main.Settings.MapFolder);
    Label5->adjustSize();
    Label3->show();
    Label5->show();
    // Qt applies a changed modality only when the window is next shown, so this must come before
    // show.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
}

// Text and remembered copy are set together; if they differed, Command2_Click would take the
// program's own text for typing.
void frmSettei::ShowViewerPath(const QString &path)
{
    shownViewer_ = path;
    Text1->setText(path);
}

// Here a stale copy would cost more: Command2_Click would also clear ReadFromCdRom for a folder
// chosen from the CD-ROM.
void frmSettei::ShowMapFolder(const QString &folder)
{
    shownFolder_ = folder;
    Text2->setText(folder);
}

void frmSettei::Command1_Click()
{
    Label3->hide();
    Label5->hide();
    // Filling the boxes from the settings drops text typed in an earlier round that was left
    // without Command2_Click.
    ShowViewerPath(main.Settings.ViewerPath);
    ShowMapFolder(main.Settings.MapFolder);
    Text1->show();
    Text2->show();
    Command1->setEnabled(false);
    Command2->show();
    Command3->show();
    Command5->show();
    Command4->hide();
    Text1->setFocus();
    Text1->selectAll();
}

void frmSettei::Command3_Click()
{
    const QString path = main.dialogs.OpenFile(QStringLiteral("Ｋａｓｈ．ｅｘｅ は何処かしら？"), QString(),
                                               QStringLiteral("kash.exeをｸﾘｯｸ (*.exe);;All File(*.*) (*)"));
    if (path.isEmpty()) return;
    main.Settings.ViewerPath = QDir::toNativeSeparators(path);
    ShowViewerPath(main.Settings.ViewerPath);
}

void frmSettei::Command5_Click()
{
    if (main.dialogs.Message(QStringLiteral("地理院の CD-ROM から直接読み込みますか？"), MsgButtons::YesNo, MsgIcon::None,
                             DefaultTitle())
        == MsgAnswer::Yes) {
        main.Settings.ReadFromCdRom = 1;
        const QString drive = main.dialogs.Input(QStringLiteral("では、CD-ROM のドライブ名を入力して下さい。"));
        // With no drive entered, control falls through to the file dialog, just as after a No, and
        // the flag goes back to 0.
        if (!drive.isEmpty()) {
            main.Settings.CdDrive = drive;
            main.Settings.MapFolder = CdDataFolder(drive, QStringLiteral("data"));
            ShowMapFolder(main.Settings.MapFolder);
            return;
        }
    }
    main.Settings.ReadFromCdRom = 0;
    const QString path = main.dialogs.OpenFile(QStringLiteral("25000の在処を知っているのはキミだ！"), QString(),
                                               QStringLiteral("*.memをどれかｸﾘｯｸ (*.mem);;All File(*.*) (*)"));
    if (path.isEmpty()) return;
    // The file picked only stands for its folder; when no folder comes back, the old one is kept.
    const std::optional<QString> folder = FolderOfPickedFile(QDir::toNativeSeparators(path));
    if (!folder) return;
    main.Settings.MapFolder = *folder;
    ShowMapFolder(main.Settings.MapFolder);
}

void frmSettei::Command2_Click()
{
    // A path typed into a box counts like one chosen with "参照"; a typed map folder is an ordinary folder.
    if (Text1->text() != shownViewer_) main.Settings.ViewerPath = Text1->text();
    // A CD-ROM folder left untouched equals shownFolder_, so ReadFromCdRom stays 1.
    if (Text2->text() != shownFolder_) {
        main.Settings.MapFolder = Text2->text();
        main.Settings.ReadFromCdRom = 0;
    }
    Text1->hide();
    Text2->hide();
    // The unloading writes the settings file, so both boxes must have been taken in before it.
    rinsetu.UnloadSettei();
    rinsetu.show();
}

// Typed text is not read and nothing is saved here; the window stays loaded, and Open can show it
// again.
void frmSettei::Command4_Click()
{
    hide();
    rinsetu.show();
}

void frmSettei::closeEvent(QCloseEvent *event)
{
    // Only a close from outside the program; the program's own unloading closes it for good.
    if (event->spontaneous() && isVisible()) {
        event->ignore();
        Command4_Click();
        return;
    }
    QWidget::closeEvent(event);
}

// SaveSettings gives back the error text, empty on success. The folder and file name are joined as
// they stand, so AppFolder has to end with a separator.
bool frmSettei::WriteSettings()
{
    const QString error = SaveSettings(main.Settings, main.AppFolder + kSettingsFileName);
    if (error.isEmpty()) return true;
    main.dialogs.Message(error);
    return false;
}

} // namespace kelvara
