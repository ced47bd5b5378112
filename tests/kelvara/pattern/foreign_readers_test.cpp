/*
 * Hands the exported files to programs written by others and compares what they report with sizes
 * known beforehand. One export made for the whole suite serves the tests, which read its SVG, DXF
 * and STL files from a shared folder. librsvg draws SVG files to pictures, ezdxf lists the DXF
 * contents, LibreCAD prints a card to a PDF whose drawing is measured, and admesh checks the mesh,
 * whose volume is set against the area of the cut pieces. A tool that is not installed fails its
 * test; the test is not skipped.
 */
#include "support/cut_files_read.h"
#include "support/kelvara_process.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kelvara::test::foreign_readers_test {
namespace {

// The files one `kelvara cards` run writes on the Fuji sheet: cards at 2.5 mm boards, boards of
// 300 x 200 mm and the stacked model, read by programs that share nothing with ours.
class ForeignReaders : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the tests share one export
    // and must not change its files.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QDir(dir->path()).mkdir(QStringLiteral("map"));
        // The volume test multiplies by the thickness of 2.5, and the SVG and DXF tests expect
        // boards of 300 by 200; a change here has to be made there too.
        run = new ProcessRun(Kelvara({"cards", "--app", dir->path(), "--kpx", dir->filePath("map/fuji.kpx"), "--thickness",
                                      "2.5", "--last", "--name", "富士", "--svg", dir->filePath("svg"), "--dxf",
                                      dir->filePath("dxf"), "--board", "300x200", "--holes", "2", "--stl",
                                      dir->filePath("fuji.stl"), Fuji()}));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder, with what the tests have added to
        // it.
        delete run;
        delete dir;
    }
    // The result of the shared run is checked here, so that a failed export fails each test with
    // the program's own message.
    void SetUp() override { ASSERT_EQ(run->exitCode, 0) << run->err.toStdString(); }
    // The pattern asks for digits right after the underscore: fuji_12.svg counts, fuji_board1.svg
    // does not.
    static int Cards() { return static_cast<int>(QDir(dir->filePath("svg")).entryList({"fuji_*.svg"}).filter(QRegularExpression("_[0-9]+\\.svg$")).size()); }
    static QString Tool(const char *name)
    {
        // Empty when the program is not on the PATH; the tests for librsvg, LibreCAD and admesh
        // turn that into a failure.
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        return path;
    }
    static inline QTemporaryDir *dir = nullptr;
    static inline ProcessRun *run = nullptr;
};

TEST_F(ForeignReaders, LibrsvgDrawsEachFileAtItsSizeInMillimetres)
{
    const QString rsvg = Tool("rsvg-convert");
    ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is missing";
    // At 127 dots to the inch, 5 pixels to the millimetre; the hairlines drawn 0.4 mm wide to be seen.
    QFile style(dir->filePath("thick.css"));
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write("path, circle { stroke-width: 0.4; }\n");
    style.close();
    // At 5 pixels to the millimetre a card page of 1600/9 by 240 mm becomes 889 by 1200 pixels and
    // a board 1500 by 1000, give or take one for rounding. The height of a card page includes the
    // caption strip.
    for (const auto &[name, widthMm, heightMm] : {std::tuple{"fuji_1.svg", 1600.0 / 9, 240.0}, {"fuji_20.svg", 1600.0 / 9, 240.0},
                                                 {"fuji_board1.svg", 300.0, 200.0}}) {
        SCOPED_TRACE(name);
        const QString png = dir->filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        const ProcessRun render = RunProcess(rsvg, {"--dpi-x", "127", "--dpi-y", "127", "-s", style.fileName(), "-b", "white", "-o", png,
                                                    dir->filePath(QStringLiteral("svg/") + QLatin1String(name))});
        ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
        // A warning fails the test even when the program ends with 0.
        EXPECT_TRUE(render.err.isEmpty()) << render.err.toStdString();
        const QImage picture(png);
        EXPECT_NEAR(picture.width(), widthMm * 5, 1);
        EXPECT_NEAR(picture.height(), heightMm * 5, 1);
        // The cut lines are there, red.
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Adds 1 for a pixel that is clearly red; the limits leave some room for lines
                // blended with the white ground.
                red += c.red() > 200 && c.green() < 100 && c.blue() < 100;
            }
        EXPECT_GT(red, 500);
    }
}

TEST_F(ForeignReaders, EzdxfReadsEveryDxfWithoutAFaultInMillimetres)
{
    // Debian's ezdxf is installed for Debian's own Python.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) python = Tool("python3");
    // Prints one line per file with twelve fields parted by spaces: name, version, the two unit
    // settings, errors, fixes, four extents, the number of CUT entities and whether the Continuous
    // line type exists. An auditor error adds a line of its own, which breaks the line count
    // checked below.
    const char *script = R"(
import sys, ezdxf
from ezdxf import bbox
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    box = bbox.extents(doc.modelspace())
    layers = {}
    for e in doc.modelspace():
        layers[e.dxf.layer] = layers.get(e.dxf.layer, 0) + 1
    print(path.rsplit('/', 1)[-1], doc.dxfversion, doc.header.get('$INSUNITS'), doc.header.get('$MEASUREMENT'),
          len(auditor.errors), len(auditor.fixes), round(box.extmin.x, 3), round(box.extmin.y, 3),
          round(box.extmax.x, 3), round(box.extmax.y, 3), layers.get('CUT', 0), 'Continuous' in doc.linetypes)
    for error in auditor.errors: print('  error', error.message)
)";
    QStringList arguments{"-c", QLatin1String(script)};
    for (const QString &name : QDir(dir->filePath("dxf")).entryList({"*.dxf"}, QDir::Files, QDir::Name))
        arguments << dir->filePath(QStringLiteral("dxf/") + name);
    // Two of the arguments are -c and the script, so more than 30 means at least 29 files.
    ASSERT_GT(arguments.size(), 30);
    const ProcessRun read = RunProcess(python, arguments);
    ASSERT_EQ(read.exitCode, 0) << "ezdxf (python3-ezdxf) refused a file or is missing: " << read.err.toStdString();
    const QStringList lines = read.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), arguments.size() - 2) << read.out.toStdString();
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList f = line.split(' ');
        ASSERT_EQ(f.size(), 12);
        // AC1015 is the version mark of the DXF release 2000.
        EXPECT_EQ(f[1], "AC1015");
        EXPECT_EQ(f[2], "4") << "millimetres";
        EXPECT_EQ(f[3], "1") << "metric";
        EXPECT_EQ(f[4], "0") << "auditor errors";
        EXPECT_EQ(f[5], "0") << "auditor fixes";
        EXPECT_EQ(f[11], "True");
        const bool board = f[0].contains("board");
        // A card is 2000/9 mm high here and not 240, as the extents must not reach into a caption
        // strip.
        const double w = board ? 300 : 1600.0 / 9, h = board ? 200 : 2000.0 / 9;
        EXPECT_GE(f[6].toDouble(), -1e-3);
        EXPECT_GE(f[7].toDouble(), -1e-3);
        EXPECT_LE(f[8].toDouble(), w + 1e-3);
        EXPECT_LE(f[9].toDouble(), h + 1e-3);
        EXPECT_GT(f[10].toInt(), 0);
        // The lowest card is the whole frame.
        if (f[0] == "fuji_1.dxf") {
            // For other files the box need only fit into the frame; for this card it must fill the
            // frame in both directions.
            EXPECT_NEAR(f[8].toDouble() - f[6].toDouble(), w, 1e-3);
            EXPECT_NEAR(f[9].toDouble() - f[7].toDouble(), h, 1e-3);
        }
    }
}

// The width in points of the widest red drawing on a PDF page, from its unpacked content streams.
double DrawingWidthPt(const QByteArray &pdf)
{
    // Stays 0 when no stream holds a red drawing, so a page without cut lines fails the comparison
    // with the expected width.
    double widest = 0;
    // The search also finds the tail of the word endstream. What follows that does not unpack, and
    // since continue leaves the position just behind the word, the next round still reaches the
    // real stream.
    for (qsizetype at = 0; (at = pdf.indexOf("stream\n", at)) >= 0;) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0) break;
        QByteArray packed = pdf.mid(at, end - at);
        // qUncompress wants the unpacked length as four bytes, highest first, in front of the zlib
        // data, and a PDF stream has none. An estimate does: 1000 packed bytes give 64 x 1000 +
        // 1024 = 65024, or 00 00 FE 00. The bytes are prepended lowest first so that the highest
        // ends up in front.
        const quint32 hint = 64u * static_cast<quint32>(packed.size()) + 1024;
        packed.prepend(static_cast<char>(hint & 0xFF)).prepend(static_cast<char>((hint >> 8) & 0xFF))
            .prepend(static_cast<char>((hint >> 16) & 0xFF)).prepend(static_cast<char>(hint >> 24));
        const QString content = QString::fromLatin1(qUncompress(packed));
        // Matches a matrix that scales and shifts without turning; its first number is the
        // horizontal scale.
        static const QRegularExpression matrix(QStringLiteral("([-0-9.]+) 0 0 ([-0-9.]+) [-0-9.]+ [-0-9.]+ cm"));
        // Takes the points of moves and straight lines; curves are not measured.
        static const QRegularExpression point(QStringLiteral("([-0-9.]+) ([-0-9.]+) [ml]\\n"));
        const auto m = matrix.match(content);
        if (!m.hasMatch()) continue;
        double x0 = INFINITY, x1 = -INFINITY;
        // What is drawn after the stroke colour is set to red: "1 0 0 SCN".
        const QStringList parts = content.split(QStringLiteral(" SCN\n"));
        // Splitting at SCN leaves the colour's numbers at the end of the part before the drawing,
        // so part i is judged by part i - 1. The line break in front of the numbers keeps a colour
        // such as 0.1 0 0 from passing as red.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!parts[i - 1].endsWith(QStringLiteral("\n1 0 0"))) continue;
            for (auto it = point.globalMatch(parts[i]); it.hasNext();) {
                const double x = it.next().captured(1).toDouble();
                x0 = std::min(x0, x), x1 = std::max(x1, x);
            }
        }
        // Drawing units times the scale give points. A stream without red points has a width of
        // minus infinity and leaves widest as it was.
        widest = std::max(widest, (x1 - x0) * std::abs(m.captured(1).toDouble()));
        at = end;
    }
    return widest;
}

TEST_F(ForeignReaders, LibreCadPrintsTheLowestCardAtItsSize)
{
    const QString librecad = Tool("librecad");
    ASSERT_FALSE(librecad.isEmpty()) << "librecad is missing";
    QTemporaryDir out;
    const QString dxf = out.filePath("fuji_1.dxf");
    // The PDF is looked for next to the input, so the card is copied to a folder of its own and
    // the shared export stays as it was.
    ASSERT_TRUE(QFile::copy(dir->filePath("dxf/fuji_1.dxf"), dxf));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the Qt program run where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProcessRun print = RunProcess(librecad, {"dxf2pdf", dxf}, env);
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    QFile pdf(out.filePath("fuji_1.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << print.out.toStdString() << print.err.toStdString();
    // Printed 1:1 in millimetres, the frame is 1600/9 mm wide: 503.9 points.
    EXPECT_NEAR(DrawingWidthPt(pdf.readAll()), 1600.0 / 9 / 25.4 * 72, 1.0);
}

TEST_F(ForeignReaders, AdmeshFindsTheMeshClosedWithOurVolume)
{
    const QString admesh = Tool("admesh");
    ASSERT_FALSE(admesh.isEmpty()) << "admesh is missing";
    const ProcessRun check = RunProcess(admesh, {dir->filePath("fuji.stl")});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    // Finds a row by its label and returns the first number after the colon unless the second is
    // asked for. The match has to be checked here: a row that is not found reads as 0, which is
    // just what many of the checks below expect.
    const auto value = [&](const char *label, int column = 1) {
        const QRegularExpression row(QStringLiteral("%1\\s*:\\s*([-0-9.]+)(?:\\s+([-0-9.]+))?")
                                         .arg(QRegularExpression::escape(QLatin1String(label))));
        const auto m = row.match(check.out);
        EXPECT_TRUE(m.hasMatch()) << label << "\n" << check.out.toStdString();
        return m.captured(column).toDouble();
    };
    EXPECT_EQ(value("Total disconnected facets"), 0) << "facets with open edges";
    EXPECT_EQ(value("Number of parts"), 1);
    // A mesh that was repaired could pass the checks above as well, so each kind of repair must
    // have been made zero times.
    for (const char *repair : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added", "Facets reversed",
                               "Backwards edges", "Normals fixed"})
        EXPECT_EQ(value(repair), 0) << repair;
    // Ours: every card's pieces, less their lakes and holes, 2.5 mm thick.
    double area = 0;
    // Square millimetres summed over the cards, taken from the SVG files and not from the mesh. A
    // hole is kept apart from the rings, so its circle is taken off separately: one of radius 2 mm
    // takes 12.57 square millimetres, which at a thickness of 2.5 is 31.4 cubic millimetres.
    for (int k = 1; k <= Cards(); ++k) {
        const SvgCard card = ReadSvg(dir->filePath(QStringLiteral("svg/fuji_%1.svg").arg(k)));
        for (const auto &[id, rings] : card.pieces) area += RingsArea(rings);
        for (const auto &[centre, r] : card.holes) area -= M_PI * r * r;
    }
    const double volume = value("Volume");
    // The difference may be 0.2 % of the volume, so 2000 in a million cubic millimetres.
    EXPECT_NEAR(volume, area * 2.5, 2e-3 * volume);
}

} // namespace
} // namespace kelvara::test::foreign_readers_test
