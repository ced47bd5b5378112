#pragma once
// The cut files of a pattern's cards for laser cutters and cutting plotters: smooth outlines traced
// from the range's elevations (or, with the pixel choice, today's pixel-edge outlines), handed to
// the cut kit for nesting, small features, score lines, labels and holes, and written as SVG and DXF.
// The window and the batch command both come here.

#include "kit/board_pack.h"
#include "kit/cut_kit.h"
#include "kit/elevation_field.h"
#include "pattern/pattern_record.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvara {

// Bounds of the values the cut options take, in the window and on the command line.
inline constexpr double kMaxFeatureMm = 50;
inline constexpr double kMaxLipMm = 20;
inline constexpr int kMaxHoles = 20;
inline constexpr double kMinHoleMm = 0.5;
inline constexpr double kMaxHoleMm = 20;
inline constexpr double kMaxHollowMm = 50;

struct CardCutOptions {
    bool smooth = true;
    kit::KitOptions kit;
    QString dxfFolder; // empty: no DXF
    kit::BoardOptions board; // a width of 0: no boards
    QString stlFile;         // empty: no mesh
    double thicknessMm = 0;  // of a layer in the mesh
    bool caption = true;     // the caption strip below each card
};

// The boards the pieces went onto, for the report.
struct BoardSummary {
    int boards = 0;
    double fill = 0; // 0 .. 1
    // With hollow layers: the pieces' area, and the same cards cut solid, packed the same way.
    double materialMm2 = 0;
    double solidMaterialMm2 = 0;
    int solidBoards = 0;
    double solidFill = 0;
    // Rings cut into sections, and the sections.
    int sectionedRings = 0;
    int sections = 0;
};
// What hollow layers saved, one line in Japanese for the window or in English for the batch; empty
// for solid cards.
QString MaterialSavedLine(const BoardSummary &summary, bool japanese);

// What the kit could not make, for the report.
struct KitShortfall {
    std::vector<int> emptyCards;  // nothing left on them: not written
    std::vector<int> failedCards; // the polygon library failed on them
    bool noContour = false;       // every card is the whole range
    int unlabelledPieces = 0;     // too small for a number
    int inlandGaps = 0;           // patches without elevation inside the range, a lake on every card
};
KitShortfall ShortfallOf(const kit::Kit &kit, const std::optional<kit::ElevationField> &field);
// One line for each thing not made, in Japanese for the window or in English for the batch.
QStringList ShortfallLines(const KitShortfall &shortfall, bool japanese);

// What else an export has to say: how many files of an earlier export of the same name it removed,
// why the mesh was not written (the other files are, all the same), and what the kit could not make.
struct CutFilesReport {
    int removedEarlier = 0;
    QString meshProblem;
    KitShortfall shortfall;
};

// Takes the cut option at arguments[i] (--outline, --min-feature, --lip, --hollow, --no-labels, --no-caption, --holes,
// --hole-diameter, --dxf, --board, --margin, --gap, --stl), advancing i past its value. False with error empty when the argument is
// none of them, false with error set when its value is wrong.
bool TakeCardCutOption(const QStringList &arguments, int &i, CardCutOptions &options, QString &error);

// Raw outlines of every card, card 1 first: traced from the elevations, or along the pixel edges
// of the clean master.
std::vector<std::vector<kit::Ring>> SmoothCardRings(const kit::ElevationField &field, const PatternRecord &record);
std::vector<std::vector<kit::Ring>> PixelCardRings(const QImage &cleanMaster, const PatternRecord &record);

// The kit the files are written from: with the pixel choice, the pixel outlines as they are (no
// labels or holes); else the finished kit below.
kit::Kit CardCutFilesKit(const CardCutOptions &options, const std::optional<kit::ElevationField> &field,
                         const QImage &cleanMaster, const PatternRecord &record);

// A card drawn for a preview, pixelsPerMm to the millimetre on white: cut red, score blue, labels
// black, holes red.
QImage CardCutPicture(const kit::KitCard &card, double pixelsPerMm);
// A board's placed parts drawn the same way, the margins shown grey.
QImage BoardCutPicture(const std::vector<kit::KitPart> &parts, const kit::BoardOptions &board, double pixelsPerMm);

// Board sizes offered in the window, width x height in millimetres.
struct BoardPreset {
    const char *name;
    double widthMm, heightMm;
};
inline constexpr BoardPreset kBoardPresets[] = {
    {"A4", 297, 210}, {"A3", 420, 297}, {"600 × 400", 600, 400}, {"300 × 200", 300, 200}};

// What the window asks before writing, remembered in the program folder between runs.
struct CutChoices {
    CardCutOptions options; // its DXF folder is not kept
    bool svg = true;
    bool dxf = false;
    bool boards = false;           // pack the pieces onto boards as well
    kit::BoardOptions board{600, 400, 5, 2}; // the board last chosen, kept even while boards is off
    QString folder; // where the files went last time; empty before the first export
};
QString CutChoicesPath(const QString &appFolder);
CutChoices LoadCutChoices(const QString &appFolder);
QString SaveCutChoices(const QString &appFolder, const CutChoices &choices);

// Where the folder dialog starts: the folder the files went to last time while it is there, else the
// folder of the pattern's own file unless that is the program's map sub-folder (hidden in an
// installed program), else the user's documents.
QString CutFilesStartFolder(const CutChoices &choices, const QString &patternFile, const QString &appFolder,
                            const QString &documents);

// The finished kit: from the elevations when there are any, else the pixel outlines smoothed within
// half a pixel.
kit::Kit CardCutKit(const std::optional<kit::ElevationField> &field, const QImage &cleanMaster,
                    const PatternRecord &record, const kit::KitOptions &options);

// What is wrong with the options taken together, empty when nothing.
QString CardCutOptionsProblem(const CardCutOptions &options);

// The pieces of the kit packed onto the options' boards; the error names a piece too large for them.
QString PackKitOnBoards(const kit::Kit &kit, const kit::BoardOptions &board, std::vector<kit::KitPart> &parts,
                        kit::Packing &packing);

// Writes the cut files of every card: <base>_<k>.svg into svgFolder (with the pixel choice, today's
// pixel-edge SVG and <base>_cut.pdf) and <base>_<k>.dxf into the options' DXF folder; an empty
// folder writes nothing there. With boards, also <base>_board<n>.svg and .dxf, and boards gets their
// count and fill; a piece too large for the board writes nothing at all. With an STL file, the
// stacked model as one closed mesh, written last: a mesh that fails is said in the report and keeps
// none of the other files from being written (without a report, it is the error). Folders are made
// as needed. The export replaces an earlier one of the same name in the folders it writes to: files
// in its naming that it did not write again are removed, and the report counts them. A card with
// nothing left on it gets no file; the report's shortfall says which, and what else was not made.
// Returns the error, empty on success; written gets the paths made.
QString WriteCardCuts(const CardCutOptions &options, const std::optional<kit::ElevationField> &field,
                      const QImage &cleanMaster, const PatternRecord &record, const QString &svgFolder,
                      const QString &base, QStringList *written = nullptr, BoardSummary *boards = nullptr,
                      CutFilesReport *report = nullptr);

} // namespace kelvara
