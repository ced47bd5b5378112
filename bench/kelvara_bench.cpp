// Reading, quantising and drawing the nine sample sheets around 533805, the batch render as a process,
// the expansion of a sheet-frame pattern into its cards (as the batch command and in the main
// window, each with and without a PDF of the cards), the batch cards command as a process, and the
// cut files' whole road (kit, card files, boards and STL) with its parts.

#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"
#include "dem/dem_import.h"
#include "kit/kit_files.h"
#include "kit/kit_mesh.h"
#include "pattern/card_cuts.h"
#include "pattern/card_outlines.h"
#include "pattern/level_list.h"
#include "pattern/pattern_files.h"
#include "pattern/pattern_making.h"
#include "pattern/pseudo3d.h"
#include "pattern/range_elevations.h"
#include "pattern/range_frame.h"
#include "pattern/sheets.h"
#include "shell/card_commands.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/pattern_file_commands.h"
#include "ui/bitmap_file.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/printer_page.h"

#include <QApplication>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvara;

namespace {

struct Placed {
    int slot;
    const char *code;
};
const Placed kNine[] = {{1, "533814"}, {2, "533815"}, {3, "533816"}, {4, "533804"}, {0, "533805"},
                        {5, "533806"}, {6, "523874"}, {7, "523875"}, {8, "523876"}};

QString SheetPath(const char *code)
{
    return QStringLiteral(KELVARA_SAMPLE_DATA "/mem/%1.mem").arg(QLatin1String(code));
}

std::vector<MeshGrid> ReadNine()
{
    std::vector<MeshGrid> grids(9);
    std::vector<std::string> lines;
    for (int i = 0; i < 9; ++i) {
        ReadMeshLines(SheetPath(kNine[i].code), lines);
        ParseMeshRows(lines, grids[i]);
    }
    return grids;
}

void BM_ReadNineSheets(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadNine());
}
BENCHMARK(BM_ReadNineSheets)->Unit(benchmark::kMillisecond);

void BM_QuantiseNineSheets(benchmark::State &state)
{
    const std::vector<MeshGrid> grids = ReadNine();
    MeshGrid levels;
    for (auto _ : state)
        for (const MeshGrid &g : grids) {
            QuantiseLevels(g, 50, levels);
            benchmark::DoNotOptimize(levels);
        }
}
BENCHMARK(BM_QuantiseNineSheets)->Unit(benchmark::kMillisecond);

void BM_RenderNineSheets(benchmark::State &state)
{
    const std::vector<MeshGrid> grids = ReadNine();
    std::vector<MeshGrid> levels(9);
    for (int i = 0; i < 9; ++i) QuantiseLevels(grids[i], 50, levels[i]);
    for (auto _ : state) {
        Surface canvas(kCanvasWidth, kCanvasHeight);
        Surface lastCell(kCellWidth, kCellHeight), whole(kCanvasWidth, kCanvasHeight);
        TintScale scale;
        TintTable table;
        for (int i = 0; i < 9; ++i) {
            PaintSheet(canvas, levels[i], kNine[i].slot, Ramp::Default, scale, table);
            KeepSheetSnapshots(canvas, kNine[i].slot, lastCell, whole);
        }
        benchmark::DoNotOptimize(table.count());
    }
}
BENCHMARK(BM_RenderNineSheets)->Unit(benchmark::kMillisecond);

void BM_ReadQuantiseRenderNine(benchmark::State &state)
{
    for (auto _ : state) {
        const std::vector<MeshGrid> grids = ReadNine();
        Surface canvas(kCanvasWidth, kCanvasHeight);
        TintScale scale;
        TintTable table;
        MeshGrid levels;
        for (int i = 0; i < 9; ++i) {
            QuantiseLevels(grids[i], 50, levels);
            PaintSheet(canvas, levels, kNine[i].slot, Ramp::Default, scale, table);
        }
        benchmark::DoNotOptimize(table.count());
    }
}
BENCHMARK(BM_ReadQuantiseRenderNine)->Unit(benchmark::kMillisecond);

void BM_BatchRenderProcess(benchmark::State &state)
{
    QStringList arguments{QStringLiteral("render"), QStringLiteral("--interval"), QStringLiteral("50"),
                          QStringLiteral("--out"), QStringLiteral("/dev/null")};
    for (const Placed &p : kNine) arguments << QStringLiteral("%1:%2").arg(p.slot).arg(SheetPath(p.code));
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(KELVARA_BINARY), arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("batch render failed");
    }
}
BENCHMARK(BM_BatchRenderProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The landscape sheet frame dropped on the centre of the nine sheets at 25 m: the fixed master and its record.
struct FixedPattern {
    QImage master;
    PatternRecord record;
};
FixedPattern FixNine()
{
    const std::vector<MeshGrid> grids = ReadNine();
    Surface canvas(kCanvasWidth, kCanvasHeight), last(kCellWidth, kCellHeight), whole(kCanvasWidth, kCanvasHeight);
    TintScale scale;
    TintTable table;
    MeshGrid levels;
    for (int i = 0; i < 9; ++i) {
        QuantiseLevels(grids[i], 25, levels);
        PaintSheet(canvas, levels, kNine[i].slot, Ramp::Default, scale, table);
    }
    const QImage range = CutRange(canvas, DroppedRange(RangeFrameSize(kLandscapeSheet, 0), 300, 240));
    std::vector<PatternLevel> list = BuildLevelList(range, table);
    return {NormalizeMaster(range), FixedPatternRecord(QStringLiteral("b"), std::move(list), 25, 45000)};
}

// The elevations of the nine sheets inside the landscape sheet frame FixNine drops.
kit::ElevationField NineSheetField()
{
    const std::vector<MeshGrid> grids = ReadNine();
    std::vector<float> elevations(kCanvasWidth * kCanvasHeight, NAN);
    for (int i = 0; i < 9; ++i) PlaceSheetElevations(elevations, grids[i], kNine[i].slot);
    const QRect range = DroppedRange(RangeFrameSize(kLandscapeSheet, 0), 300, 240);
    return RangeElevationField(elevations, kCanvasWidth, kCanvasHeight, range, QImage());
}

// Every card made and written as the batch command writes them (staged, then moved into place).
void BM_ExpandCards(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map"));
    const QString app = dir.path() + QStringLiteral("/");
    for (auto _ : state) {
        StagedFiles files;
        for (int k = 1; k <= CardCount(p.record); ++k)
            if (!StageCardBitmap(files, app, QStringLiteral("b"), k, CardImage(p.master, p.record, k)).isEmpty())
                state.SkipWithError("cannot write a card");
        if (!files.Commit().isEmpty()) state.SkipWithError("cannot move the cards into place");
    }
    state.counters["cards"] = CardCount(p.record);
}
BENCHMARK(BM_ExpandCards)->Unit(benchmark::kMillisecond);

// The cards' pictures and bitmap bytes alone: the expansion's own work, without the disk.
void BM_ExpandCardPictures(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    for (auto _ : state)
        for (int k = 1; k <= CardCount(p.record); ++k) benchmark::DoNotOptimize(BitmapBytes(CardImage(p.master, p.record, k)));
    state.counters["cards"] = CardCount(p.record);
}
BENCHMARK(BM_ExpandCardPictures)->Unit(benchmark::kMillisecond);

// The same with every card printed into one PDF, as `kelvara cards --pdf` does.
void BM_ExpandCardsWithPdf(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map"));
    const QString app = dir.path() + QStringLiteral("/");
    const int count = CardCount(p.record);
    for (auto _ : state) {
        StagedFiles files;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("b.pdf")));
        PrinterPage page(printer);
        for (int k = 1; k <= count; ++k) {
            const QImage card = CardImage(p.master, p.record, k);
            if (!StageCardBitmap(files, app, QStringLiteral("b"), k, card).isEmpty()) state.SkipWithError("cannot write a card");
            Surface sheet(card.width(), card.height());
            sheet.paint(card, 0, 0);
            PrintSheet(page, k == 1, sheet, p.record.name, SheetCaption(k, count), LevelCaption(CardLevel(p.record, k).elevation));
        }
        if (!page.endDocument() || !files.Commit().isEmpty()) state.SkipWithError("cannot finish");
    }
    state.counters["cards"] = count;
}
BENCHMARK(BM_ExpandCardsWithPdf)->Unit(benchmark::kMillisecond);

// Answers the questions of 型紙ロード and 型紙の色別展開保存 as a user expanding the nine-sheet pattern.
class ExpandingUser final : public Dialogs {
public:
    QString kpm, kpx, pdf; // pdf empty: no printing
    MsgAnswer Message(const QString &, MsgButtons buttons, MsgIcon, const QString &) override
    {
        if (buttons == MsgButtons::YesNoCancel) return pdf.isEmpty() ? MsgAnswer::No : MsgAnswer::Yes;
        failed = true;
        return MsgAnswer::Ok;
    }
    QString Input(const QString &, const QString &, const QString &) override { return {}; }
    QString OpenFile(const QString &, const QString &, const QString &) override { return kpm; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return kpx; }
    QString ChooseFolder(const QString &, const QString &) override { return {}; }
    bool ChoosePrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    bool failed = false; // a message other than the expansion's question: something went wrong
};

class NoPlatform final : public Platform {
public:
    bool AnotherInstanceRunning(const QString &) override { return false; }
    bool StartProgram(const QString &, const QStringList &) override { return false; }
    bool OpenAddress(const QString &) override { return false; }
    void SetWindowTopmost(QWidget *, int) override {}
};

// 型紙の色別展開保存 in the main window, the list scrolling entry by entry, from the nine-sheet
// pattern loaded as a *.kpm; range(0) 1 prints every card into a PDF as well.
void BM_WindowExpandCards(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map"));
    ExpandingUser user;
    user.kpm = dir.filePath(QStringLiteral("b.kpm"));
    user.kpx = dir.filePath(QStringLiteral("map/b.kpx"));
    if (state.range(0) == 1) user.pdf = dir.filePath(QStringLiteral("b.pdf"));
    NoPlatform platform;
    MapMain main(user, platform);
    main.AppFolder = dir.path() + QStringLiteral("/");
    if (!SavePatternFiles(main.AppFolder, user.kpm, PatternKind::Master, p.master, p.record).isEmpty())
        state.SkipWithError("cannot save the pattern");
    frmConter window(main);
    window.Load();
    window.show();
    window.LeaveTitleScreen();
    mnuLoad_kpm_Click(main);
    for (auto _ : state) ExpandPattern(main);
    if (user.failed || !QFile::exists(CardBitmapPath(main.AppFolder, QStringLiteral("b"), CardCount(p.record))))
        state.SkipWithError("the expansion did not finish");
    state.counters["cards"] = CardCount(p.record);
}
BENCHMARK(BM_WindowExpandCards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole road as a process: nine sheets, a sheet frame, the files, every card and the PDF.
void BM_BatchCardsProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map"));
    QStringList arguments{"cards", "--interval", "25", "--frame", "1@300,240", "--app", dir.path(),
                          "--kpm", dir.filePath("b.kpm"), "--kpx", dir.filePath("map/b.kpx"),
                          "--pdf", dir.filePath("b.pdf")};
    for (const Placed &p : kNine) arguments << QStringLiteral("%1:%2").arg(p.slot).arg(SheetPath(p.code));
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(KELVARA_BINARY), arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("batch cards failed");
    }
}
BENCHMARK(BM_BatchCardsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pseudo-3D draw of the Fuji pattern (320 x 400) from below at 45 degrees.
void BM_DrawPseudo3D(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    Surface master(p.master.width(), p.master.height());
    master.paint(p.master, 0, 0);
    Surface canvas(320, 400);
    for (auto _ : state) DrawPseudo3D(canvas, master, p.record.levels, 25, {});
    state.counters["pixels"] = master.width() * master.height();
}
BENCHMARK(BM_DrawPseudo3D)->Unit(benchmark::kMillisecond);
// GML import: the DEM10B fixture (mostly no data), a full synthetic DEM10B sheet of 843,750 points,
// and the zip of eight DEM5B files, each into an empty folder.
QString FullDem10b(const QString &folder)
{
    const QString path = folder + QStringLiteral("/FG-GML-5238-74-DEM10B-full.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dataset xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
               "<DEM><mesh>523874</mesh><coverage><gml:boundedBy><gml:Envelope>"
               "<gml:lowerCorner>35.25 138.5</gml:lowerCorner><gml:upperCorner>35.333333333 138.625</gml:upperCorner>"
               "</gml:Envelope></gml:boundedBy><gml:gridDomain><gml:Grid><gml:limits><gml:GridEnvelope>"
               "<gml:low>0 0</gml:low><gml:high>1124 749</gml:high></gml:GridEnvelope></gml:limits></gml:Grid>"
               "</gml:gridDomain><gml:rangeSet><gml:DataBlock><gml:tupleList>\r\n");
    QByteArray block;
    for (int j = 0; j < 750; ++j) {
        block.clear();
        for (int i = 0; i < 1125; ++i) block += "地表面," + QByteArray::number(100 + (i * 7 + j * 3) % 900) + ".25\r\n";
        file.write(block);
    }
    file.write("</gml:tupleList></gml:DataBlock></gml:rangeSet><gml:coverageFunction><gml:GridFunction>"
               "<gml:sequenceRule order=\"+x-y\">Linear</gml:sequenceRule><gml:startPoint>0 0</gml:startPoint>"
               "</gml:GridFunction></gml:coverageFunction></coverage></DEM></Dataset>\r\n");
    return path;
}

void ImportInto(benchmark::State &state, const QString &input)
{
    for (auto _ : state) {
        QTemporaryDir out;
        ImportOptions options;
        options.mapFolder = out.path();
        const ImportReport report = ImportDemFiles({input}, options);
        if (report.sheets.isEmpty()) state.SkipWithError("nothing imported");
    }
}

void BM_ImportDem10bFixture(benchmark::State &state)
{
    ImportInto(state, QStringLiteral(KELVARA_FIXTURES "/gsi-dem/FG-GML-3926-76-DEM10B.zip"));
}
BENCHMARK(BM_ImportDem10bFixture)->Unit(benchmark::kMillisecond);

void BM_ImportDem10bFullSheet(benchmark::State &state)
{
    QTemporaryDir dir;
    ImportInto(state, FullDem10b(dir.path()));
}
BENCHMARK(BM_ImportDem10bFullSheet)->Unit(benchmark::kMillisecond);

void BM_ImportDem5bZip(benchmark::State &state)
{
    ImportInto(state, QStringLiteral(KELVARA_FIXTURES "/gsi-dem/FG-GML-3624-30-DEM5B.zip"));
}
BENCHMARK(BM_ImportDem5bZip)->Unit(benchmark::kMillisecond);

// Cut and score lines of every card of the 320 x 400 pattern, as SVG text.
void BM_TraceAllCards(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    for (auto _ : state) {
        for (int k = 1; k <= CardCount(p.record); ++k)
            benchmark::DoNotOptimize(CardSvg(TraceCard(p.master, p.record, k), QString()));
    }
    state.counters["cards"] = CardCount(p.record);
}
BENCHMARK(BM_TraceAllCards)->Unit(benchmark::kMillisecond);

// Smooth cut files of every card of the same pattern: traced from the elevations, nested, labelled,
// with two columns of alignment holes, as SVG and DXF text.
void BM_SmoothCutAllCards(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    const kit::ElevationField field = NineSheetField();
    kit::KitOptions options;
    options.holes = 2;
    const kit::CardSheet sheet{320 * kCardPixelMm, 400 * kCardPixelMm, 32 * kCardPixelMm, "b"};
    for (auto _ : state) {
        const kit::Kit kit = CardCutKit(field, p.master, p.record, options);
        for (const kit::KitCard &card : kit.cards) {
            benchmark::DoNotOptimize(kit::CardSvgMm(card, sheet));
            benchmark::DoNotOptimize(kit::CardDxf(card, sheet));
        }
    }
    state.counters["cards"] = CardCount(p.record);
}
BENCHMARK(BM_SmoothCutAllCards)->Unit(benchmark::kMillisecond);

// The smooth kit of the same pattern, made once for the two below (hollow cards with a rim of
// hollowMm when above 0).
kit::Kit NineSheetKit(double hollowMm = 0)
{
    const FixedPattern p = FixNine();
    const kit::ElevationField field = NineSheetField();
    kit::KitOptions options;
    options.holes = 2;
    options.hollowMm = hollowMm;
    return CardCutKit(field, p.master, p.record, options);
}

// Every piece of that kit packed onto 600 x 400 boards (5 mm margins, 2 mm gaps), and the boards'
// SVG text.
void BM_PackNineSheetKit(benchmark::State &state)
{
    const kit::Kit kit = NineSheetKit();
    const kit::BoardOptions board{600, 400, 5, 2};
    kit::Packing packing;
    size_t pieces = 0;
    for (auto _ : state) {
        const std::vector<kit::KitPart> parts = kit::KitParts(kit);
        packing = kit::PackParts(parts, board);
        for (const auto &onBoard : kit::BoardParts(parts, packing))
            benchmark::DoNotOptimize(kit::PartsSvgMm(onBoard, {board.widthMm, board.heightMm, 0, "b"}));
        pieces = parts.size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["boards"] = packing.boards;
    state.counters["fill%"] = packing.fill * 100;
}
BENCHMARK(BM_PackNineSheetKit)->Unit(benchmark::kMillisecond);

// The same pattern cut hollow with a 5 mm rim and packed onto the same boards, its thin rings in
// sections, pieces going into the openings. Boards and fill are the counters, beside those of the
// solid cards; the hollowing's own time is the difference of the two kits below.
void BM_PackNineSheetHollowKit(benchmark::State &state)
{
    const kit::Kit solid = NineSheetKit();
    const kit::Kit hollow = NineSheetKit(5);
    const kit::BoardOptions board{600, 400, 5, 2};
    const kit::Packing solidPacking = kit::PackParts(kit::KitParts(solid), board);
    kit::Packing packing;
    for (auto _ : state) {
        packing = kit::PackParts(kit::KitParts(hollow), board);
        benchmark::DoNotOptimize(packing);
    }
    state.counters["pieces"] = static_cast<double>(packing.placements.size());
    state.counters["sections"] = hollow.sections;
    state.counters["boards"] = packing.boards;
    state.counters["fill%"] = packing.fill * 100;
    state.counters["solidBoards"] = solidPacking.boards;
    state.counters["solidFill%"] = solidPacking.fill * 100;
}
BENCHMARK(BM_PackNineSheetHollowKit)->Unit(benchmark::kMillisecond);

// The kit solid (0) and hollow (5 mm rim): the difference is the hollowing.
void BM_HollowNineSheetKit(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(NineSheetKit(state.range(0)));
}
BENCHMARK(BM_HollowNineSheetKit)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The same kit as one closed mesh at 1 mm a layer, and its binary STL.
void BM_StackMeshNineSheetKit(benchmark::State &state)
{
    const kit::Kit kit = NineSheetKit();
    size_t triangles = 0;
    for (auto _ : state) {
        std::string error;
        const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, 1.0, error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(kit::StlBinary(mesh, "b"));
        triangles = mesh.size();
    }
    state.counters["layers"] = static_cast<double>(kit.cards.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_StackMeshNineSheetKit)->Unit(benchmark::kMillisecond);


// The whole road of the cut files for the nine-sheet 25 m pattern: the kit traced from the
// elevations, each card's smooth SVG and DXF, the pieces packed onto 600 x 400 boards with their SVG
// and DXF, and the stacked model's STL, written into a folder as the batch command writes them.
void BM_WholeCutRoad(benchmark::State &state)
{
    const FixedPattern p = FixNine();
    const kit::ElevationField field = NineSheetField();
    QTemporaryDir dir;
    CardCutOptions options;
    options.dxfFolder = dir.filePath(QStringLiteral("dxf"));
    options.board = {600, 400, 5, 2};
    options.stlFile = dir.filePath(QStringLiteral("b.stl"));
    options.thicknessMm = 1;
    BoardSummary boards;
    for (auto _ : state) {
        const QString e = WriteCardCuts(options, field, p.master, p.record, dir.filePath(QStringLiteral("svg")),
                                        QStringLiteral("b"), nullptr, &boards);
        if (!e.isEmpty()) state.SkipWithError(e.toStdString().c_str());
    }
    state.counters["boards"] = boards.boards;
}
BENCHMARK(BM_WholeCutRoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window benchmarks need widgets; without a display they run on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the cards' PDF needs fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
