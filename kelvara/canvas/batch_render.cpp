#include "canvas/batch_render.h"

#include "canvas/contours.h"
#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"
#include "common/numbers.h"
#include "ui/bitmap_file.h"

#include <vector>

namespace kelvara {

namespace {

struct SheetJob {
    int slot;
    QString path;
};

struct BatchOptions {
    int interval = 0;
    bool wide = false;
    bool contours = false;
    float factor = 1.0f;
    QString output;
    std::vector<SheetJob> sheets;
};

const char *const kUsage =
    "usage: kelvara render --interval N [--wide F] [--contours] [--out FILE.bmp] SLOT:FILE.mem ...";

bool ParseArguments(const QStringList &arguments, BatchOptions &options, QString &error)
{
    bool intervalGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--interval")) {
            bool ok = false;
            options.interval = hasValue ? arguments[++i].toInt(&ok) : 0;
            if (!ok || options.interval < 1) {
                error = QStringLiteral("the contour interval must be a whole number of metres, 1 or more");
                return false;
            }
            intervalGiven = true;
        } else if (a == QLatin1String("--wide")) {
            bool ok = false;
            const double factor = hasValue ? arguments[++i].toDouble(&ok) : 0;
            if (!ok || factor < 1.0 || factor > 2.0) {
                error = QStringLiteral("the contrast factor of --wide must be from 1.0 to 2.0");
                return false;
            }
            options.wide = true;
            options.factor = static_cast<float>(factor);
        } else if (a == QLatin1String("--contours")) {
            options.contours = true;
        } else if (a == QLatin1String("--out")) {
            if (!hasValue) {
                error = QStringLiteral("--out needs a file name");
                return false;
            }
            options.output = arguments[++i];
        } else {
            const qsizetype colon = a.indexOf(QLatin1Char(':'));
            bool ok = false;
            const int slot = colon > 0 ? a.left(colon).toInt(&ok) : -1;
            if (!ok || slot < 0 || slot > 8 || colon + 1 >= a.size()) {
                error = QStringLiteral("not a sheet (SLOT:FILE.mem with SLOT 0 to 8): %1").arg(a);
                return false;
            }
            options.sheets.push_back({slot, a.mid(colon + 1)});
        }
    }
    if (!intervalGiven) {
        error = QStringLiteral("--interval is missing");
        return false;
    }
    if (options.sheets.empty()) {
        error = QStringLiteral("no sheet given");
        return false;
    }
    return true;
}

} // namespace

int RunBatchRender(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    BatchOptions options;
    QString error;
    if (!ParseArguments(arguments, options, error)) {
        err << "kelvara render: " << error << "\n" << kUsage << "\n";
        return 2;
    }

    // Every file is read before anything is drawn, so a bad one costs no half-made picture.
    std::vector<MeshGrid> elevations(options.sheets.size());
    for (size_t i = 0; i < options.sheets.size(); ++i) {
        std::vector<std::string> lines;
        const QString &path = options.sheets[i].path;
        switch (ReadMeshLines(path, lines)) {
        case MeshFileError::CannotOpen:
            err << "kelvara render: cannot read " << path << "\n";
            return 1;
        case MeshFileError::TooFewLines:
            err << "kelvara render: " << path << " is not an elevation file (fewer than 201 lines)\n";
            return 1;
        case MeshFileError::None: break;
        }
        ParseMeshRows(lines, elevations[i]);
    }

    Surface canvas(kCanvasWidth, kCanvasHeight);
    Surface lastCell(kCellWidth, kCellHeight);
    Surface wholeCanvas(kCanvasWidth, kCanvasHeight);
    TintScale scale;
    TintTable table;
    MeshGrid levels;
    const auto drawAll = [&](Ramp ramp) {
        for (size_t i = 0; i < options.sheets.size(); ++i) {
            QuantiseLevels(elevations[i], options.interval, levels);
            PaintSheet(canvas, levels, options.sheets[i].slot, ramp, scale, table);
            KeepSheetSnapshots(canvas, options.sheets[i].slot, lastCell, wholeCanvas);
        }
    };
    drawAll(Ramp::Default);
    if (options.wide) {
        scale.ContrastFactor = options.factor;
        drawAll(Ramp::Wide);
    }

    // As the menu command does on the mosaic, after the tint table is complete.
    if (options.contours) MarkMosaicContours(canvas);

    if (!options.output.isEmpty() && !SaveBitmap(canvas.image(), options.output)) {
        err << "kelvara render: cannot write " << options.output << "\n";
        return 1;
    }
    for (int k = 1; k <= table.count(); ++k) {
        const Colour c = table.colour(k);
        out << k << ' ' << table.elevation(k) << ' ' << RedOf(c) << ' ' << GreenOf(c) << ' ' << BlueOf(c) << "\n";
    }
    if (table.overflowed())
        err << "kelvara render: more than " << TintTable::kCapacity
            << " colours; the rest are drawn but not in the tint table\n";
    return 0;
}

} // namespace kelvara
