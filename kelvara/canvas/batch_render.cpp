/*
 * Turns a command line into a painted mosaic, an optional bitmap and a printed tint table.
 * RunBatchRender has ParseMosaicArguments fill a MosaicOptions, hands that to DrawBatchMosaic to
 * read and paint the sheets on a BatchMosaic, then adds contours and writes the results. Options
 * that belong to one command reach it through a callback, so the parser itself stays common.
 * Failures travel as message text, which RunBatchRender prints before returning 2 for wrong
 * arguments or 1 for a failed read or write.
 */
#include "canvas/batch_render.h"

#include "common/message_language.h"

#include "common/batch_help.h"
#include "canvas/contours.h"
#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"
#include "common/numbers.h"
#include "ui/bitmap_file.h"

namespace kelvara {

namespace {
const char *const kUsage =
    "usage: kelvara render --interval N [--wide F] [--contours] [--out FILE.bmp] SLOT:FILE.mem ...";
} // namespace

// Options may come in any order, so the loop checks single values and the rules about combinations
// wait until it ends. Values are stored as they are read: after a false return the options may be
// partly filled, a repeated option keeps its last value, and sheets accumulate.
bool ParseMosaicArguments(const QStringList &arguments, MosaicOptions &options, QString &error,
                          const std::function<bool(const QStringList &, int &, QString &)> &own)
{
    bool intervalGiven = false;
    bool exaggerationGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Without takesThickness these two names drop through to the "--" branch and are offered
        // to own.
        if (options.takesThickness && (a == QLatin1String("--thickness") || a == QLatin1String("--exaggeration"))) {
            const bool thickness = a == QLatin1String("--thickness");
            bool ok = false;
            // A missing value leaves ok false, so it gets the same message as a malformed one.
            const double v = hasValue ? arguments[++i].toDouble(&ok) : 0;
            const double low = thickness ? kMinBoardThicknessMm : kMinExaggeration;
            const double high = thickness ? kMaxBoardThicknessMm : kMaxExaggeration;
            if (!ok || !(v >= low && v <= high)) {
                error = Say(QStringLiteral("%1 には %2 から %3 までの数を指定して下さい"), QStringLiteral("%1 must be a number from %2 to %3"))
                            .arg(a)
                            .arg(low)
                            .arg(high);
                return false;
            }
            (thickness ? options.thicknessMm : options.exaggeration) = v;
            // The default exaggeration of 1 is also a legal value, so a flag has to record that
            // the option was given.
            exaggerationGiven = exaggerationGiven || !thickness;
        } else if (a == QLatin1String("--interval")) {
            bool ok = false;
            options.interval = hasValue ? arguments[++i].toInt(&ok) : 0;
            if (!ok || options.interval < 1) {
                error = Say(QStringLiteral("等高線間隔は 1 以上の整数（メートル）で指定して下さい"),
                            QStringLiteral("the contour interval must be a whole number of metres, 1 or more"));
                return false;
            }
            intervalGiven = true;
        } else if (a == QLatin1String("--wide")) {
            bool ok = false;
            const double factor = hasValue ? arguments[++i].toDouble(&ok) : 0;
            if (!ok || !(factor >= 1.0 && factor <= 2.0)) {
                error = Say(QStringLiteral("--wide のコントラスト係数は 1.0 から 2.0 までです"),
                            QStringLiteral("the contrast factor of --wide must be from 1.0 to 2.0"));
                return false;
            }
            options.wide = true;
            options.factor = static_cast<float>(factor);
        } else if (a.startsWith(QLatin1String("--"))) {
            // own receives i by reference and leaves it on the last argument it used; the loop's
            // own increment then moves on. A message that own has set is kept, and an empty one
            // becomes "unknown option".
            if (!own(arguments, i, error)) {
                if (error.isEmpty()) error = Say(QStringLiteral("知らないオプションです: %1"), QStringLiteral("unknown option %1")).arg(a);
                return false;
            }
        } else {
            // Splitting at the first colon keeps drive letters intact: "4:C:\maps\a.mem" gives
            // slot 4 and path "C:\maps\a.mem". Without a slot, "C:\a.mem" fails because "C" is no
            // number, and "4:" fails because no path follows.
            const qsizetype colon = a.indexOf(QLatin1Char(':'));
            bool ok = false;
            const int slot = colon > 0 ? a.left(colon).toInt(&ok) : -1;
            if (!ok || slot < 0 || slot > 8 || colon + 1 >= a.size()) {
                error = Say(QStringLiteral("図葉の指定ではありません（SLOT:FILE.mem、SLOT は 0 から 8）: %1"),
                            QStringLiteral("not a sheet (SLOT:FILE.mem with SLOT 0 to 8): %1"))
                            .arg(a);
                return false;
            }
            options.sheets.push_back({slot, a.mid(colon + 1)});
        }
    }
    // An accepted thickness is at least 0.1 and the default is 0, so a value above 0 means that
    // --thickness was given.
    if (intervalGiven && options.thicknessMm > 0) {
        error = Say(QStringLiteral("--interval と --thickness はどちらか一方だけです"), QStringLiteral("give --interval or --thickness, not both"));
        return false;
    }
    if (exaggerationGiven && options.thicknessMm <= 0) {
        error = Say(QStringLiteral("--exaggeration には --thickness が要ります"), QStringLiteral("--exaggeration needs --thickness"));
        return false;
    }
    // With --thickness the interval is still 0 on return, so the caller has to set it before
    // DrawBatchMosaic, which quantises with it.
    if (!intervalGiven && options.thicknessMm <= 0) {
        error = options.takesThickness ? Say(QStringLiteral("--interval か --thickness がありません"), QStringLiteral("--interval or --thickness is missing"))
                                       : Say(QStringLiteral("--interval がありません"), QStringLiteral("--interval is missing"));
        return false;
    }
    if (options.sheets.empty()) {
        error = Say(QStringLiteral("図葉がありません"), QStringLiteral("no sheet given"));
        return false;
    }
    return true;
}

QString DrawBatchMosaic(const MosaicOptions &options, BatchMosaic &mosaic)
{
    // The grids of all sheets stay in memory together, 160,000 bytes each, because the drawing
    // pass below may run twice over them.
    std::vector<MeshGrid> elevations(options.sheets.size());
    for (size_t i = 0; i < options.sheets.size(); ++i) {
        std::vector<std::string> lines;
        const QString &path = options.sheets[i].path;
        const MeshFileError error = ReadMeshLines(path, lines);
        if (error != MeshFileError::None)
            return Say(QStringLiteral("%1 を読めません: %2"), QStringLiteral("cannot read %1: it %2"))
                .arg(path, Say(MeshFileErrorText(error), MeshFileErrorEnglish(error)));
        ParseMeshRows(lines, elevations[i]);
    }

    TintScale scale;
    MeshGrid levels;
    const auto drawAll = [&](Ramp ramp) {
        for (size_t i = 0; i < options.sheets.size(); ++i) {
            QuantiseLevels(elevations[i], options.interval, levels);
            PaintSheet(mosaic.canvas, levels, options.sheets[i].slot, ramp, scale, mosaic.table);
            PlaceSheetElevations(mosaic.elevations, elevations[i], options.sheets[i].slot);
            KeepSheetSnapshots(mosaic.canvas, options.sheets[i].slot, mosaic.lastCell, mosaic.wholeCanvas);
            // Counts paintings, not sheets: two sheets with --wide add 4.
            ++mosaic.sheetsDrawn;
        }
    };
    // The default pass runs before the wide one too. Both share the canvas, table and scale, so
    // the wide pass starts from the state left here, and the contrast factor is set only between
    // them.
    drawAll(Ramp::Default);
    if (options.wide) {
        scale.ContrastFactor = options.factor;
        drawAll(Ramp::Wide);
    }
    return QString();
}

int RunBatchRender(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Comes before parsing, so that asking for help is not answered with a missing --interval.
    if (IsHelpRequest(arguments)) return PrintUsage(out, kUsage);
    MosaicOptions options;
    bool contours = false;
    QString output;
    QString error;
    // takesThickness is left false, so --thickness and --exaggeration also arrive here and end as
    // unknown options.
    const bool parsed = ParseMosaicArguments(arguments, options, error, [&](const QStringList &a, int &i, QString &e) {
        if (a[i] == QLatin1String("--contours")) {
            contours = true;
            return true;
        }
        if (a[i] == QLatin1String("--out")) {
            if (i + 1 >= a.size()) {
                e = QStringLiteral("--out needs a file name");
                return false;
            }
            output = a[++i];
            return true;
        }
        // Leaving e empty makes the parser supply the "unknown option" message.
        return false;
    });
    if (!parsed) {
        err << "kelvara render: " << error << "\n" << kUsage << "\n";
        return 2;
    }

    BatchMosaic mosaic;
    if (QString failure = DrawBatchMosaic(options, mosaic); !failure.isEmpty()) {
        err << "kelvara render: " << failure << "\n";
        return 1;
    }
    // As the menu command does on the mosaic, after the tint table is complete.
    if (contours) MarkMosaicContours(mosaic.canvas);

    // Without --out no bitmap is written and the table is still printed. A failed save returns
    // before any table line goes out.
    if (!output.isEmpty() && !SaveBitmap(mosaic.canvas.image(), output)) {
        err << "kelvara render: " << Say(QStringLiteral("%1 を書けません"), QStringLiteral("cannot write %1")).arg(output) << "\n";
        return 1;
    }
    const TintTable &table = mosaic.table;
    // Table entries count from 1, so the last index is count() itself. A line holds index,
    // elevation, red, green and blue.
    for (int k = 1; k <= table.count(); ++k) {
        const Colour c = table.colour(k);
        out << k << ' ' << table.elevation(k) << ' ' << RedOf(c) << ' ' << GreenOf(c) << ' ' << BlueOf(c) << "\n";
    }
    // Just a warning on the error stream: the picture is still drawn, so the exit code stays 0.
    if (table.overflowed())
        err << "kelvara render: "
            << Say(QStringLiteral("色が %1 を超えました。残りは描きますが、色の表には入りません"),
                   QStringLiteral("more than %1 colours; the rest are drawn but not in the tint table"))
                   .arg(TintTable::kCapacity)
            << "\n";
    return 0;
}

} // namespace kelvara
