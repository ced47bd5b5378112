/*
 * Runs the cards and stack commands, which share one path from arguments to result. Arguments are
 * parsed into a single options record, the frame fixes the scale, the scale may fix the interval,
 * and only then is the mosaic drawn and the range cut out of it. From there stack writes one
 * picture and returns, while cards stages the pattern files, card bitmaps and PDF, writes any cut
 * files, and then commits what it staged. Each step uses numbers settled by the earlier ones, and
 * newly made folders are kept only once the commit has succeeded.
 */
#include "pattern/batch_cards.h"

#include "common/batch_help.h"
#include "common/message_language.h"
#include "common/text_file.h"
#include "canvas/batch_render.h"
#include "catalogue/sheet_code.h"
#include "common/numbers.h"
#include "pattern/card_cuts.h"
#include "pattern/level_list.h"
#include "pattern/pattern_files.h"
#include "pattern/pattern_making.h"
#include "pattern/range_elevations.h"
#include "pattern/range_frame.h"
#include "pattern/sheets.h"
#include "pattern/stack_view.h"
#include "ui/bitmap_file.h"
#include "ui/printer_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#include <memory>

namespace kelvara {

namespace {

const char *const kUsage = "usage: kelvara cards (--interval N | --thickness MM [--exaggeration V]) [--wide F] (--last | --frame MODE@X,Y) [--name NAME]\n"
                           "         [--app DIR] --kpx FILE.kpx [--kpm FILE.kpm] [--pdf FILE.pdf] [--svg DIR] [--dxf DIR]\n"
                           "         [--outline smooth|pixel] [--min-feature MM] [--lip MM] [--hollow MM] [--no-labels] [--no-caption]\n"
                           "         [--holes N] [--hole-diameter MM] [--board WxH] [--margin MM] [--gap MM] [--stl FILE.stl] SLOT:FILE.mem ...\n"
                           "       MODE: 0 portrait sheet, 1 landscape sheet, 4:N height N, 5:N width N";
const char *const kStackUsage =
    "usage: kelvara stack --out FILE.png [--azimuth DEG] [--elevation DEG] [--explode MM] [--size WxH]\n"
    "         (--interval N | --thickness MM [--exaggeration V]) [--wide F] (--last | --frame MODE@X,Y)\n"
    "         [--min-feature MM] [--lip MM] [--hollow MM] [--no-labels] [--holes N] [--hole-diameter MM] SLOT:FILE.mem ...";

struct CardOptions {
    MosaicOptions mosaic;
    // Exactly one of last and frameGiven is true after a successful parse; mode, typedSize, x and
    // y count only with frameGiven.
    bool last = false;
    bool frameGiven = false;
    int mode = kLandscapeSheet;
    QString typedSize;
    int x = 0;
    int y = 0;
    QString name = kUntitledPattern;
    QString app;
    QString kpx;
    QString kpm;
    QString pdf;
    QString svg;
    CardCutOptions cuts;
    bool stack = false; // the stack command: a picture of the stacked model, no pattern files
    QString out;
    StackViewAngles angles;
    QSize size{800, 600};
};

// Reads a frame such as 4:120@30,40, which gives mode 4, typedSize 120, x 30 and y 40. The error
// is set before any check, so each plain return false reports the same message, and success clears
// it. On failure x, y or mode may already have changed, but frameGiven has not.
bool ParseFrame(const QString &text, CardOptions &o, QString &error)
{
    error = Say(QStringLiteral("--frame は MODE@X,Y（MODE は 0、1、4:N、5:N）です: %1"),
                QStringLiteral("--frame needs MODE@X,Y with MODE 0, 1, 4:N or 5:N: %1"))
                .arg(text);
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // Refuses both a missing @ (-1) and an empty mode in front of it (0).
    if (at <= 0) return false;
    const QString mode = text.left(at);
    const QStringList point = text.mid(at + 1).split(QLatin1Char(','));
    if (point.size() != 2) return false;
    bool okX = false, okY = false;
    o.x = point[0].toInt(&okX);
    o.y = point[1].toInt(&okY);
    if (!okX || !okY) return false;
    if (mode == QLatin1String("0") || mode == QLatin1String("1")) {
        o.mode = mode.toInt();
    } else if (mode.startsWith(QLatin1String("4:")) || mode.startsWith(QLatin1String("5:"))) {
        // Only the leading digit is the mode; the size text is left for TypedFrameSizeProblem to
        // judge.
        o.mode = mode.left(1).toInt();
        o.typedSize = mode.mid(2);
    } else {
        return false;
    }
    // Only the drop point is checked: 599,479 passes and 600,0 does not. A range that reaches
    // outside the image brings a warning later, not a refusal.
    if (o.x < 0 || o.x >= 600 || o.y < 0 || o.y >= 480) {
        error = Say(QStringLiteral("置く点は 600 x 480 の画面の中です: %1"),
                    QStringLiteral("the drop point must lie on the 600 x 480 canvas: %1"))
                    .arg(text);
        return false;
    }
    o.frameGiven = true;
    error.clear();
    return true;
}

// Parses the mosaic options and, through the callback, those known here, then checks the rules
// that span several options. Those checks wait until the whole line is read, so the order of the
// options does not matter to them. o.stack must be set beforehand, as it decides which options are
// known and which output is required.
bool ParseCardArguments(const QStringList &arguments, CardOptions &o, QString &error)
{
    // Takes the option at a[i] and moves i onto its value, if it has one. True means taken, false
    // with e empty means not one of these, and false with e set means refused. The look at e after
    // each helper keeps a refused option from being tried further as if it were unknown.
    const auto own = [&o](const QStringList &a, int &i, QString &e) {
        if (TakeCardCutOption(a, i, o.cuts, e)) return true;
        if (!e.isEmpty()) return false;
        if (o.stack && TakeStackViewOption(a, i, o.angles, e)) return true;
        if (!e.isEmpty()) return false;
        const QString &option = a[i];
        if (o.stack && option == QLatin1String("--size")) {
            // A missing value becomes an empty list, so it fails the same check as 800 or
            // 800x600x2, which do not split into two parts.
            const QStringList wh = i + 1 < a.size() ? a[++i].split(QLatin1Char('x')) : QStringList();
            bool okW = false, okH = false;
            const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0, h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
            if (!okW || !okH || w < 16 || h < 16 || w > 8000 || h > 8000) {
                e = Say(QStringLiteral("--size は 横x縦（ピクセル、それぞれ 16 から 8000 まで）です"),
                        QStringLiteral("--size must be WxH in pixels, each from 16 to 8000"));
                return false;
            }
            o.size = {w, h};
            return true;
        }
        if (o.stack && option == QLatin1String("--out")) {
            if (i + 1 >= a.size() || a[i + 1].isEmpty()) {
                e = Say(QStringLiteral("--out にはファイルが要ります"), QStringLiteral("--out needs a file"));
                return false;
            }
            o.out = a[++i];
            return true;
        }
        if (option == QLatin1String("--last")) {
            o.last = true;
            return true;
        }
        // target stays null for --frame alone, which shares the check for a value below but goes
        // to ParseFrame instead of into a string.
        QString *target = nullptr;
        if (option == QLatin1String("--name")) target = &o.name;
        else if (option == QLatin1String("--app")) target = &o.app;
        else if (option == QLatin1String("--kpx")) target = &o.kpx;
        else if (option == QLatin1String("--kpm")) target = &o.kpm;
        else if (option == QLatin1String("--pdf")) target = &o.pdf;
        else if (option == QLatin1String("--svg")) target = &o.svg;
        else if (option != QLatin1String("--frame")) return false;
        if (i + 1 >= a.size()) {
            e = Say(QStringLiteral("%1 には値が要ります"), QStringLiteral("%1 needs a value")).arg(option);
            return false;
        }
        const QString value = a[++i];
        if (target == nullptr) return ParseFrame(value, o, e);
        *target = value;
        return true;
    };
    o.mosaic.takesThickness = true;
    if (!ParseMosaicArguments(arguments, o.mosaic, error, own)) return false;
    // Equal flags mean that both were given or neither was.
    if (o.last == o.frameGiven) {
        error = Say(QStringLiteral("--last か --frame のどちらか一方を指定して下さい"), QStringLiteral("give either --last or --frame"));
        return false;
    }
    if (o.stack ? o.out.isEmpty() : o.kpx.isEmpty()) {
        error = o.stack ? Say(QStringLiteral("--out がありません"), QStringLiteral("--out is missing"))
                        : Say(QStringLiteral("--kpx がありません"), QStringLiteral("--kpx is missing"));
        return false;
    }
    // stack returns before any of these outputs is reached, so asking for one is refused instead
    // of being passed over in silence.
    if (o.stack && (o.cuts.board.widthMm > 0 || !o.cuts.stlFile.isEmpty() || !o.cuts.dxfFolder.isEmpty() || !o.cuts.smooth ||
                    !o.svg.isEmpty() || !o.kpx.isEmpty() || !o.kpm.isEmpty() || !o.pdf.isEmpty())) {
        error = Say(QStringLiteral("stack が書くのは絵だけです。ファイルは cards で"),
                    QStringLiteral("stack writes only the picture: use cards for files"));
        return false;
    }
    if (QString problem = CardCutOptionsProblem(o.cuts); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    if (o.cuts.board.widthMm > 0 && o.svg.isEmpty() && o.cuts.dxfFolder.isEmpty()) {
        error = Say(QStringLiteral("--board には --svg か --dxf が要ります"), QStringLiteral("--board needs --svg or --dxf"));
        return false;
    }
    // An empty --name has overwritten the default, so the default is put back before the name is
    // checked.
    if (o.name.isEmpty()) o.name = kUntitledPattern;
    if (QString problem = PatternNameProblem(o.name); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    return true;
}

// The folder an output file goes into; none for no file.
QString OutputFolderOf(const QString &file)
{
    // A bare file name gives ".", the current folder, for which Make has nothing to do.
    return file.isEmpty() ? QString() : QFileInfo(file).path();
}

// Folders made for the outputs, taken away again (when empty) unless the command kept them.
class OutputFolders {
public:
    OutputFolders() = default;
    OutputFolders(const OutputFolders &) = delete;
    OutputFolders &operator=(const OutputFolders &) = delete;
    ~OutputFolders()
    {
        // made_ holds parents before their children, so it is walked backwards: a parent can only
        // be empty once its child has gone. rmdir refuses a folder that still holds something, so
        // such a folder stays.
        for (auto it = made_.crbegin(); it != made_.crend(); ++it) QDir().rmdir(*it);
    }

    // Makes the folder and its missing parents, returning an error text or an empty string. Only
    // folders that were not there before are noted: with /a present, making /a/b/c notes /a/b and
    // then /a/b/c. An empty name or an existing folder succeeds without noting anything.
    QString Make(const QString &folder)
    {
        if (folder.isEmpty() || QFileInfo(folder).isDir()) return {};
        QStringList missing;
        // The missing folders are listed before mkpath runs, as afterwards they could not be told
        // from older ones. The climb stops at the first path that exists.
        for (QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(f);
             f = QFileInfo(f).path())
            missing.prepend(f);
        if (!QDir().mkpath(folder))
            return FileErrorText(folder, Say(QStringLiteral("フォルダを作れません"), QStringLiteral("The folder cannot be made")));
        made_ << missing;
        return {};
    }
    void Keep() { made_.clear(); }

private:
    QStringList made_;
};

} // namespace

namespace {

// Carries out either command and returns the exit code: 0 for success, 1 for a failure on the way,
// 2 for arguments that do not parse, where the usage is printed too.
int RunCardsOrStack(bool stack, const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    const char *const usage = stack ? kStackUsage : kUsage;
    const QString command = stack ? QStringLiteral("kelvara stack: ") : QStringLiteral("kelvara cards: ");
    if (IsHelpRequest(arguments)) return PrintUsage(out, usage);
    CardOptions o;
    o.stack = stack;
    QString error;
    if (!ParseCardArguments(arguments, o, error)) {
        err << command << error << "\n" << usage << "\n";
        return 2;
    }
    QString app = o.app.isEmpty() ? programFolder : o.app;
    if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
    const auto fail = [&err, &command](const QString &message) {
        err << command << message << "\n";
        return 1;
    };
    if (!o.stack)
        if (QString problem = MapSubFolderProblem(app); !problem.isEmpty()) return fail(problem);

    // The frame's size, and so the scale, is known before anything is drawn: a board thickness
    // gives the interval the mosaic is drawn with.
    int typed = 0;
    if (!o.last && (o.mode == kFreeHeight || o.mode == kFreeWidth)) {
        if (QString problem = TypedFrameSizeProblem(o.mode, o.typedSize, typed); !problem.isEmpty()) return fail(problem);
    }
    const FrameSize frame = o.last ? FrameSize{kCellWidth, kCellHeight} : RangeFrameSize(o.mode, typed);
    // The cell of the last sheet in the list, which must not be empty here. A given frame replaces
    // it on the next line.
    QRect rect(CellOrigin(o.mosaic.sheets.back().slot), QSize(kCellWidth, kCellHeight));
    if (!o.last) rect = DroppedRange(frame, o.x, o.y);
    // Millimetres are worked out at the true scale where a sheet's code says where the range lies.
    std::optional<double> latitude;
    // Tries the sheets from the last to the first and stops at the first whose file name and slot
    // give a latitude. If none does, latitude stays empty and millimetres fall back on
    // ScaleDenominatorFor.
    for (auto s = o.mosaic.sheets.rbegin(); s != o.mosaic.sheets.rend() && !latitude; ++s)
        latitude = RangeLatitude(CodeOfFileName(QFileInfo(s->path).fileName()), s->slot, rect);
    const auto millimetreScale = [&latitude](int width, int height) {
        return latitude ? TrueScaleDenominator(width, height, 1, *latitude) : ScaleDenominatorFor(width, height, 1);
    };
    // Has to come before the drawing, which is handed the interval in these options. Without a
    // thickness the interval stays as parsed.
    if (o.mosaic.thicknessMm > 0)
        o.mosaic.interval = IntervalForThickness(o.mosaic.thicknessMm, o.mosaic.exaggeration,
                                                 millimetreScale(frame.width, frame.height));

    BatchMosaic mosaic;
    if (QString failure = DrawBatchMosaic(o.mosaic, mosaic); !failure.isEmpty()) return fail(failure);

    QImage range;
    if (o.last) {
        range = mosaic.lastCell.snapshot();
    } else {
        // Only the two sheet modes are refused with a single sheet drawn; a typed height or width
        // still goes through.
        if ((o.mode == kPortraitSheet || o.mode == kLandscapeSheet) && mosaic.sheetsDrawn == 1)
            return fail(Say(QStringLiteral("図葉が一枚だけのときは図葉の枠は使えません。--last を使って下さい"),
                            QStringLiteral("with one sheet drawn, a sheet frame is refused: use --last")));
        if (RangeOutsideImage(mosaic.canvas, rect))
            err << command
                << Say(QStringLiteral("範囲に画像の外が含まれています"), QStringLiteral("the range includes parts outside the image"))
                << "\n";
        range = CutRange(mosaic.canvas, rect);
    }

    std::vector<PatternLevel> levels = BuildLevelList(range, mosaic.table);
    if (QString problem = PatternRangeProblem(range, levels); !problem.isEmpty()) return fail(problem);
    // Two scales are kept apart from here on: scale goes into the record and its caption,
    // trueScale into the thickness figures. They differ only when a sheet gave a latitude.
    const int32_t scale = ScaleDenominatorFor(range.width(), range.height(), 1);
    const double trueScale = millimetreScale(range.width(), range.height());
    const QString captions[3] = {ScaleCaption(scale), ThicknessCaption(o.mosaic.interval, trueScale),
                                 SheetCountCaption(levels, o.mosaic.interval)};

    const QImage master = NormalizeMaster(range);
    const PatternRecord record = FixedPatternRecord(o.name, levels, o.mosaic.interval, scale);
    // Takes the same rect as the range, so that elevations and pixels cover the same ground.
    const kit::ElevationField field = RangeElevationField(mosaic.elevations, kCanvasWidth, kCanvasHeight, rect, range);
    if (o.stack) {
        const kit::Kit kit = CardCutKit(field, master, record, o.cuts.kit);
        if (!kit.error.empty()) return fail(QString::fromStdString(kit.error));
        const double layer = o.mosaic.thicknessMm > 0 ? o.mosaic.thicknessMm : PatternLayerMm(record, trueScale);
        const QImage picture = StackPicture(kit, CardTints(record), layer, o.angles, o.size);
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
        // leaves an earlier picture in place. The chained tests let commit run only after the PNG
        // has been written.
        QSaveFile file(o.out);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
            return fail(Say(QStringLiteral("%1 を書けません"), QStringLiteral("cannot write %1")).arg(o.out));
        for (const QString &caption : captions) out << caption << "\n";
        if (latitude) out << TrueScaleCaption(trueScale) << "\n";
        return 0;
    }
    // Every file goes beside its place first and is moved there only when all are written, so a
    // refusal on the way leaves the folders as they were.
    OutputFolders folders; // before the files, so that it goes after them
    StagedFiles files;
    if (!o.kpm.isEmpty()) {
        if (QString e = StagePatternFiles(files, app, WithPatternExtension(o.kpm, PatternKind::Master),
                                          PatternKind::Master, master, record);
            !e.isEmpty())
            return fail(e);
        if (QString e = StageRangeElevations(files, app, o.kpm, PatternKind::Master, field); !e.isEmpty())
            return fail(e);
    }
    // Unlike the master file, this one is written on each cards run: ParseCardArguments refuses
    // the command without --kpx.
    const QString kpx = WithPatternExtension(o.kpx, PatternKind::Expanded);
    if (QString e = StagePatternFiles(files, app, kpx, PatternKind::Expanded, master, record); !e.isEmpty())
        return fail(e);
    if (QString e = StageRangeElevations(files, app, kpx, PatternKind::Expanded, field); !e.isEmpty()) return fail(e);

    // Every output makes its folder alike, and a refusal on the way removes the folders it made.
    for (const QString &folder : {o.svg, o.cuts.dxfFolder, OutputFolderOf(o.pdf), OutputFolderOf(o.cuts.stlFile)})
        if (QString e = folders.Make(folder); !e.isEmpty()) return fail(e);

    std::unique_ptr<QPrinter> printer;
    // Declared after the printer it is built on, so that it is destroyed first when the function
    // returns.
    std::unique_ptr<PrinterPage> page;
    if (!o.pdf.isEmpty()) {
        QString pending;
        // The PDF is printed under the pending name and reaches o.pdf with the other staged files
        // at Commit.
        if (QString e = files.Reserve(o.pdf, pending); !e.isEmpty()) return fail(e);
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pending);
        page = std::make_unique<PrinterPage>(*printer);
        if (!page->isActive()) return fail(Say(QStringLiteral("%1 を書けません"), QStringLiteral("cannot write %1")).arg(o.pdf));
    }
    const QString base = PatternBase(kpx, PatternKind::Expanded);
    const int count = CardCount(record);
    for (int k = 1; k <= count; ++k) {
        // One image serves the bitmap and the printed page, so both show the same card.
        const QImage card = CardImage(master, record, k);
        if (QString e = StageCardBitmap(files, app, base, k, card); !e.isEmpty()) return fail(e);
        if (page) {
            Surface sheet(card.width(), card.height());
            sheet.paint(card, 0, 0);
            PrintSheet(*page, k == 1, sheet, record.name, SheetCaption(k, count), LevelCaption(CardLevel(record, k).elevation));
        }
    }
    // The document has to be ended before Commit, or an unfinished PDF would be moved into place.
    if (page && !page->endDocument()) return fail(Say(QStringLiteral("%1 を書けません"), QStringLiteral("cannot write %1")).arg(o.pdf));
    BoardSummary boards;
    // A layer of the model is a board: as thick as given, else one interval at the pattern's scale.
    o.cuts.thicknessMm = o.mosaic.thicknessMm > 0 ? o.mosaic.thicknessMm : PatternLayerMm(record, trueScale);
    CutFilesReport report;
    if (!o.svg.isEmpty() || !o.cuts.dxfFolder.isEmpty() || !o.cuts.stlFile.isEmpty()) {
        // WriteCardCuts is not handed the staged files, so it lists the paths it wrote and they
        // are removed here when it fails. This must happen before folders is destroyed, as a
        // folder still holding them could not be removed.
        QStringList written;
        if (QString e = WriteCardCuts(o.cuts, field, master, record, o.svg, base, &written, &boards, &report);
            !e.isEmpty()) {
            for (const QString &path : written) QFile::remove(path);
            return fail(e);
        }
    }
    // Keep follows only a successful commit; a return before it lets folders take away the empty
    // ones it made.
    if (QString e = files.Commit(); !e.isEmpty()) return fail(e);
    folders.Keep();

    for (const QString &caption : captions) out << caption << "\n";
    // One line for each level, counted from 1: number, elevation, then red, green and blue.
    for (int k = 1; k <= record.levelCount(); ++k) {
        const PatternLevel &l = record.level(k);
        out << k << ' ' << l.elevation << ' ' << RedOf(l.colour) << ' ' << GreenOf(l.colour) << ' ' << BlueOf(l.colour)
            << "\n";
    }
    if (latitude) out << TrueScaleCaption(trueScale) << "\n";
    if (o.mosaic.thicknessMm > 0)
        out << QStringLiteral("interval %1 m for %2 mm boards at 1/%3, heights x%4\n")
                   .arg(o.mosaic.interval)
                   .arg(o.mosaic.thicknessMm)
                   .arg(GroupedNumber(std::llround(trueScale)))
                   .arg(o.mosaic.exaggeration);
    // No line appears when no boards were laid out. fill is a share of 1, so 0.734 prints as
    // 73.4%.
    if (boards.boards > 0)
        out << QStringLiteral("%1 boards of %2 x %3 mm, %4% filled\n")
                   .arg(boards.boards)
                   .arg(o.cuts.board.widthMm)
                   .arg(o.cuts.board.heightMm)
                   .arg(boards.fill * 100, 0, 'f', 1);
    if (const QString saved = MaterialSavedLine(boards, false); !saved.isEmpty()) out << saved << "\n";
    for (const QString &line : ShortfallLines(report.shortfall, CurrentMessageLanguage() == MessageLanguage::Japanese)) out << line << "\n";
    if (report.removedEarlier > 0)
        out << QStringLiteral("%1 files of an earlier export of %2 removed\n").arg(report.removedEarlier).arg(base);
    // Reported last because a mesh problem does not undo the other outputs: the staged files are
    // in place and the summary is printed, yet the exit code is 1.
    if (!report.meshProblem.isEmpty()) return fail(report.meshProblem);
    return 0;
}

} // namespace

int RunBatchCards(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    return RunCardsOrStack(false, arguments, programFolder, out, err);
}

int RunBatchStack(const QStringList &arguments, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    return RunCardsOrStack(true, arguments, programFolder, out, err);
}

} // namespace kelvara
