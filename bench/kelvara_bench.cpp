// Reading, quantising and drawing the nine sample sheets around 533805, and the batch render as a process.

#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"

#include <QCoreApplication>
#include <QProcess>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
