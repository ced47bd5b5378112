/*
 * Draws a saved pattern as a pseudo-3D bitmap from the command line. The arguments are first
 * collected into one options record, then the pattern's extension decides how it is loaded, and
 * the loaded image and its levels go through the drawing call into a canvas that is saved. Every
 * step that can fail ends the run with a message on the error stream. The exit code is 2 for a
 * command that cannot be understood, 1 for a file that cannot be used or written, and 0 once the
 * bitmap is saved.
 */
#include "pattern/batch_view3d.h"

#include "common/batch_help.h"
#include "common/message_language.h"
#include "pattern/pattern_files.h"
#include "pattern/pattern_shape.h"
#include "pattern/pseudo3d.h"
#include "ui/bitmap_file.h"

namespace kelvara {

namespace {

const char *const kView3dUsage = "usage: kelvara view3d [--direction 1-4] [--angle 1-90] [--divisor 1-90] [--app DIR]\n"
                                 "         --out FILE.bmp FILE.kpm|FILE.kpx\n"
                                 "       direction: 1 from below, 2 from above, 3 from the left, 4 from the right";

// Filled by ParseViewArguments. An empty app means that the caller's program folder is used, while
// an empty out or pattern is refused after parsing.
struct ViewOptions {
    Pseudo3DSettings settings;
    QString app;
    QString out;
    QString pattern;
};

// The caller's value is written only when the whole text is an integer within both bounds, so a
// refused option leaves the default in place. For --angle with bounds 1 and 90, "90" is taken,
// while "0", "91", "4.5" and an empty text are refused.
bool ParseWhole(const QString &option, const QString &text, int low, int high, int &value, QString &error)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) {
        error = Say(QStringLiteral("%1 は %2 から %3 までの整数です: %4"),
                    QStringLiteral("%1 must be a whole number from %2 to %3: %4")).arg(option).arg(low).arg(high).arg(text);
        return false;
    }
    value = v;
    return true;
}

bool ParseViewArguments(const QStringList &a, ViewOptions &o, QString &error)
{
    for (int i = 0; i < a.size(); ++i) {
        const QString &option = a[i];
        if (!option.startsWith(QLatin1String("--"))) {
            // The one argument without leading dashes is the pattern, and it may stand before,
            // between or after the options.
            if (!o.pattern.isEmpty()) {
                error = Say(QStringLiteral("型紙ファイルはひとつだけ指定して下さい: %1"), QStringLiteral("give one pattern file only: %1")).arg(option);
                return false;
            }
            o.pattern = option;
            continue;
        }
        if (i + 1 >= a.size()) {
            error = Say(QStringLiteral("%1 には値が要ります"), QStringLiteral("%1 needs a value")).arg(option);
            return false;
        }
        // The index moves onto the value here and the loop's own increment then passes it, so a
        // value is not read again as an option or as the pattern. The length check above must come
        // first.
        const QString value = a[++i];
        if (option == QLatin1String("--direction")) {
            if (!ParseWhole(option, value, 1, 4, o.settings.direction, error)) return false;
        } else if (option == QLatin1String("--angle")) {
            if (!ParseWhole(option, value, 1, 90, o.settings.angle, error)) return false;
        } else if (option == QLatin1String("--divisor")) {
            if (!ParseWhole(option, value, 1, 90, o.settings.divisor, error)) return false;
        } else if (option == QLatin1String("--app")) {
            o.app = value;
        } else if (option == QLatin1String("--out")) {
            o.out = value;
        } else {
            error = Say(QStringLiteral("知らないオプションです: %1"), QStringLiteral("unknown option: %1")).arg(option);
            return false;
        }
    }
    // What is required can be judged only after the whole list is read, because the order of the
    // arguments is free.
    if (o.out.isEmpty()) {
        error = Say(QStringLiteral("--out がありません"), QStringLiteral("--out is missing"));
        return false;
    }
    if (o.pattern.isEmpty()) {
        error = Say(QStringLiteral("型紙ファイル (*.kpm か *.kpx) がありません"),
                    QStringLiteral("the pattern file (*.kpm or *.kpx) is missing"));
        return false;
    }
    return true;
}

} // namespace

int RunBatchView3d(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    if (IsHelpRequest(arguments)) return PrintUsage(out, kView3dUsage);
    const auto fail = [&err](const QString &message) {
        err << message << Qt::endl;
        return 1;
    };
    if (arguments.isEmpty()) {
        err << kView3dUsage << Qt::endl;
        return 2;
    }
    ViewOptions o;
    if (QString error; !ParseViewArguments(arguments, o, error)) {
        err << error << Qt::endl << kView3dUsage << Qt::endl;
        return 2;
    }
    // The name alone chooses the kind, without regard to case, so "HILL.KPM" loads as a master.
    // Any other ending stops here, before a file is opened.
    PatternKind kind;
    if (o.pattern.endsWith(PatternExtension(PatternKind::Master), Qt::CaseInsensitive)) {
        kind = PatternKind::Master;
    } else if (o.pattern.endsWith(PatternExtension(PatternKind::Expanded), Qt::CaseInsensitive)) {
        kind = PatternKind::Expanded;
    } else {
        return fail(Say(QStringLiteral("型紙ファイルの名前は .kpm か .kpx で終わります: %1"),
                        QStringLiteral("a pattern file ends in .kpm or .kpx: %1")).arg(o.pattern));
    }
    QString app = o.app.isEmpty() ? programFolder : o.app;
    if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
    const LoadedPattern loaded = LoadPatternFiles(app, o.pattern, kind);
    if (!loaded.ok()) return fail(loaded.error);
    // The drawing call works from one surface to another, so the loaded image is first painted
    // onto a surface of exactly its own size. The canvas has the fixed pattern size instead,
    // whatever the master measures.
    Surface master(loaded.master.width(), loaded.master.height());
    master.paint(loaded.master, 0, 0);
    Surface canvas(kPatternWidth, kPatternHeight);
    DrawPseudo3D(canvas, master, loaded.record.levels, loaded.record.contourInterval, o.settings);
    if (!SaveBitmap(canvas.image(), o.out)) return fail(Say(QStringLiteral("%1 を書けません"), QStringLiteral("cannot write %1")).arg(o.out));
    return 0;
}

} // namespace kelvara
