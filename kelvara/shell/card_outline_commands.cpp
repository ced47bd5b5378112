#include "shell/card_outline_commands.h"

#include "pattern/card_outlines.h"
#include "pattern/pattern_files.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/pattern_commands.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/picture_box.h"

#include <QDir>

namespace kelvara {

namespace {
const QString kTitle = QStringLiteral("切り抜き線の書き出し");
}

bool CardOutlinesAvailable(const MapMain &main)
{
    return main.conter != nullptr && main.PatternFixed && main.Pattern.levelCount() > 0 &&
           !main.conter->Picture7->isHidden();
}

void mnuCutLines_Click(MapMain &main)
{
    if (!CardOutlinesAvailable(main)) return;
    const QString folder = main.dialogs.ChooseFolder(kTitle, MapSubFolder(main.AppFolder));
    if (folder.isEmpty()) return;
    const QImage master = FixedPatternMaster(main);
    SetPointer(Pointer::Hourglass);
    QStringList written;
    const QString error = WriteCardOutlines(master, main.Pattern, folder, main.Pattern.name, &written);
    SetPointer(Pointer::Normal);
    if (!error.isEmpty()) {
        main.dialogs.Message(error, MsgButtons::Ok, MsgIcon::Warning, kTitle);
        return;
    }
    main.dialogs.Message(QStringLiteral("%1 枚のカードの切り抜き線（赤: 切断、青: 次のカードの位置）を書き出しました。\n%2\n%3_1.svg … と %3_cut.pdf")
                             .arg(written.size() - 1)
                             .arg(QDir::toNativeSeparators(folder), main.Pattern.name),
                         MsgButtons::Ok, MsgIcon::Information, kTitle);
}

} // namespace kelvara
