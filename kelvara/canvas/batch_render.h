#pragma once
// `kelvara render`: draws sheets into mosaic cells without a window, writes the canvas as a bitmap and
// prints the tint table. The drawing is the window's own code. The mosaic part is shared with the
// other batch commands.

#include "canvas/sheet_painter.h"
#include "canvas/tint_table.h"
#include "canvas/tints.h"
#include "ui/surface.h"

#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <vector>

namespace kelvara {

struct BatchSheet {
    int slot;
    QString path;
};

// The options every batch command that draws a mosaic takes: --interval N, --wide F and SLOT:FILE.mem.
inline constexpr double kMinBoardThicknessMm = 0.1;
inline constexpr double kMaxBoardThicknessMm = 50;
inline constexpr double kMinExaggeration = 0.1;
inline constexpr double kMaxExaggeration = 100;

struct MosaicOptions {
    int interval = 0;
    // With takesThickness (set before parsing), --thickness MM and --exaggeration V may stand for
    // --interval, which the command then works out from the frame's scale.
    bool takesThickness = false;
    double thicknessMm = 0;
    double exaggeration = 1;
    bool wide = false;
    float factor = 1.0f;
    std::vector<BatchSheet> sheets;
};

// Reads --interval, --wide and the sheets; any other argument goes to own(arguments, i, error),
// which takes it (advancing i past its value) and returns true, or returns false with error set.
// False with error set when an argument is wrong or --interval or the sheets are missing.
bool ParseMosaicArguments(const QStringList &arguments, MosaicOptions &options, QString &error,
                          const std::function<bool(const QStringList &, int &, QString &)> &own);

struct BatchMosaic {
    Surface canvas{600, 480};
    Surface lastCell{200, 160};
    Surface wholeCanvas{600, 480};
    TintTable table;
    int sheetsDrawn = 0;
    // The elevations under the canvas in metres, row by row; NaN where no sheet was drawn.
    std::vector<float> elevations = std::vector<float>(kCanvasWidth * kCanvasHeight, NAN);
};

// Reads every sheet before drawing any, so a bad file costs no half-made picture, then draws them
// in order as the window does. Returns the error message, empty on success.
QString DrawBatchMosaic(const MosaicOptions &options, BatchMosaic &mosaic);

// arguments: everything after "render". Returns the process exit code.
int RunBatchRender(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace kelvara
