/*
 * Turns the cards of a pattern into cut lines and writes them as SVG, DXF, PDF and an STL mesh.
 * Outlines come either from an elevation field or from the pixels of the clean master image, and
 * both end up as a kit of cards in millimetres that the writers, the previews and the board
 * packing share. WriteCardCuts runs the whole export: it checks the options, builds the kit, packs
 * it, writes the files and then clears leftovers of an earlier export. The options reach it from
 * the command line through TakeCardCutOption or from an ini file through LoadCutChoices, both held
 * to the same limits. Functions that return a QString report a failure by its text and success by
 * an empty string.
 */
#include "pattern/card_cuts.h"

#include "common/message_language.h"

#include "common/text_file.h"
#include "kit/kit_files.h"
#include "kit/kit_mesh.h"
#include "pattern/card_outlines.h"
#include "pattern/pattern_files.h"
#include "pattern/pattern_shape.h"
#include "pattern/sheets.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QFileInfo>
#include <QSettings>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

using kit::kMaxBoardMm;
using kit::kMaxGapMm;
using kit::kMaxMarginMm;
using kit::kMinBoardMm;

bool TakeLength(const QString &option, const QString &text, double low, double high, double &value, QString &error)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !(v >= low && v <= high)) {
        error = Say(QStringLiteral("%1 には %2 から %3 までの長さ（mm）を指定して下さい: %4"),
                    QStringLiteral("%1 must be a length in millimetres from %2 to %3: %4"))
                    .arg(option)
                    .arg(low)
                    .arg(high)
                    .arg(text);
        return false;
    }
    value = v;
    return true;
}

// k counts from 1. Without a caption the strip height is 0, but the caption text is filled in all
// the same, so a writer has to go by the strip.
kit::CardSheet SheetOf(const PatternRecord &record, int k, bool caption)
{
    kit::CardSheet sheet;
    sheet.widthMm = kPatternWidth * kCardPixelMm;
    sheet.heightMm = kPatternHeight * kCardPixelMm;
    sheet.captionStripMm = caption ? kCardCaptionStrip * kCardPixelMm : 0;
    sheet.caption = CardOutlineCaption(record, k).toStdString();
    return sheet;
}

QPainterPath PathOf(const std::vector<kit::Polyline> &lines, bool closed)
{
    QPainterPath path;
    // With odd-even filling a ring inside another counts as a hole, whichever way round its points
    // run.
    path.setFillRule(Qt::OddEvenFill);
    for (const kit::Polyline &line : lines) {
        if (line.empty()) continue;
        path.moveTo(line[0].x, line[0].y);
        for (size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].x, line[i].y);
        // Rings do not repeat their first point and have to be closed here. Score lines and label
        // strokes are left open, so a closed score line must bring its first point again at its
        // end.
        if (closed) path.closeSubpath();
    }
    return path;
}

// The card in millimetres on a painter already scaled to them.
void DrawCard(QPainter &painter, const kit::KitCard &card, double hairline)
{
    QPen pen(QColor(255, 0, 0));
    // A cosmetic pen keeps its width in device pixels whatever the painter's scale. The hairline
    // argument is therefore in device dots, not millimetres: the previews pass 1.0 and the PDF
    // converts its millimetre width first.
    pen.setCosmetic(true);
    pen.setWidthF(hairline);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    for (const kit::Piece &piece : card.cut) {
        // The outline and its lakes go into one path, so a piece and its openings are drawn
        // together. Cuts are red, scores blue and labels black, and the later colours lie on top
        // where lines meet.
        std::vector<kit::Polyline> rings{piece.outer};
        rings.insert(rings.end(), piece.lakes.begin(), piece.lakes.end());
        painter.drawPath(PathOf(rings, true));
    }
    for (const kit::Hole &hole : card.holes)
        painter.drawEllipse(QPointF(hole.centre.x, hole.centre.y), hole.diameterMm / 2, hole.diameterMm / 2);
    pen.setColor(QColor(0, 0, 255));
    painter.setPen(pen);
    painter.drawPath(PathOf(card.score, false));
    pen.setColor(QColor(0, 0, 0));
    painter.setPen(pen);
    for (const kit::Label &label : card.labels) painter.drawPath(PathOf(label.strokes, false));
}

QString WritePdf(const kit::Kit &kit, const PatternRecord &record, const QString &path, bool caption)
{
    // The PDF goes to a temporary file that takes the place of the old one only at commit, so any
    // return before that leaves an existing PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return FileErrorText(path, file.errorString());
    // Card 1 serves only for the page size, which is the same for all cards. The caption drawn on
    // a page is made from that page's own card further down.
    const kit::CardSheet sheet = SheetOf(record, 1, caption);
    {
        // The inner block makes the painter and the PDF writer go away before the file is
        // committed, since both still refer to it.
        QPdfWriter pdf(&file);
        pdf.setTitle(record.name);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QSizeF(sheet.widthMm, sheet.heightMm + sheet.captionStripMm), QPageSize::Millimeter));
        // Without margins the origin is the corner of the page, so card coordinates can be used as
        // they are.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        // An inch has 25.4 mm, so 1200 dots per inch give about 47.24 dots per millimetre, and a
        // 100 mm line covers about 4724 dots.
        const double dotsPerMm = pdf.resolution() / 25.4;
        bool first = true;
        for (const kit::KitCard &card : kit.cards) {
            // A card with nothing to cut gets no page, so page numbers can fall behind card
            // numbers.
            if (card.cut.empty()) continue;
            // The writer starts with a page already open, so a new one is asked for only from the
            // second drawn card on. Asking before the first would leave a blank page in front.
            if (!first) pdf.newPage();
            first = false;
            // The scale is set afresh for each card between save and restore; without the pair it
            // would multiply from page to page.
            painter.save();
            painter.scale(dotsPerMm, dotsPerMm);
            DrawCard(painter, card, kit::kHairlineMm * dotsPerMm);
            if (caption) {
                QFont font(QStringLiteral("sans-serif"));
                font.setPixelSize(7); // millimetres, as the SVG caption's 12 pixels of 5/9 mm
                painter.setFont(font);
                painter.setPen(QColor(QLatin1String(kit::kCaptionColour)));
                painter.drawText(QPointF(4 * kCardPixelMm, sheet.heightMm + 20 * kCardPixelMm),
                                 CardOutlineCaption(record, card.k));
            }
            painter.restore();
        }
        // Ending the painter explicitly finishes the document and tells whether that worked. Left
        // to the destructor, a failure would go unnoticed and a broken file would be committed.
        if (!painter.end()) {
            file.cancelWriting();
            return FileErrorText(path, Say(QStringLiteral("PDF を書けません"), QStringLiteral("The PDF cannot be written")));
        }
    }
    if (!file.commit()) return FileErrorText(path, file.errorString());
    return {};
}

// The pixel outlines as they are, for DXF files beside today's pixel SVG.
kit::Kit PixelKit(const QImage &cleanMaster, const PatternRecord &record)
{
    // The list counts from 0 and card numbers from 1, so rings[k] belongs to card k + 1.
    const std::vector<std::vector<kit::Ring>> rings = PixelCardRings(cleanMaster, record);
    kit::Kit kit;
    for (size_t k = 0; k < rings.size(); ++k) {
        kit::KitCard card;
        card.k = static_cast<int>(k) + 1;
        card.cut = kit::PiecesOfRings(rings[k]);
        // A card is scored with the outline of the card after it. Of three cards, card 1 carries
        // the outline of card 2, card 2 that of card 3, and card 3 has no score lines.
        if (k + 1 < rings.size())
            for (kit::Polyline line : rings[k + 1]) {
                // The loop works on a copy, so closing the line here does not alter the ring that
                // the next card is cut from. Score lines are drawn open, hence the repeated first
                // point; the ring must have at least one point.
                line.push_back(line.front());
                card.score.push_back(std::move(line));
            }
        kit.cards.push_back(std::move(card));
    }
    return kit;
}

} // namespace

// Pixel outlines ignore options.kit altogether. Smooth ones pass it on, and CardCutKit falls back
// to simplified pixel rings when there is no elevation field.
kit::Kit CardCutFilesKit(const CardCutOptions &options, const std::optional<kit::ElevationField> &field,
                         const QImage &cleanMaster, const PatternRecord &record)
{
    return options.smooth ? CardCutKit(field, cleanMaster, record, options.kit) : PixelKit(cleanMaster, record);
}

// A card that failed also has nothing to cut, so it is looked up among the failed ones first. That
// way no card is reported both as failed and as empty. Gaps are counted only when a field is
// given.
KitShortfall ShortfallOf(const kit::Kit &kit, const std::optional<kit::ElevationField> &field)
{
    KitShortfall s;
    s.failedCards = kit.failedCards;
    for (const kit::KitCard &card : kit.cards)
        if (card.cut.empty() && std::find(s.failedCards.begin(), s.failedCards.end(), card.k) == s.failedCards.end())
            s.emptyCards.push_back(card.k);
    s.noContour = kit.noContour;
    s.unlabelledPieces = kit.unlabelledPieces;
    if (field) s.inlandGaps = kit::InlandGaps(*field);
    return s;
}

namespace {

// Card numbers as "3, 5–8".
QString CardList(const std::vector<int> &cards, const QString &comma)
{
    QStringList runs;
    // j runs to the end of a stretch of consecutive numbers and the next stretch starts behind it.
    // For 1, 2, 4 the first pass joins 1 and 2 as "1–2" and the second adds "4". The numbers must
    // ascend, or neighbours are not joined.
    for (size_t i = 0; i < cards.size();) {
        size_t j = i;
        while (j + 1 < cards.size() && cards[j + 1] == cards[j] + 1) ++j;
        runs << (j == i ? QString::number(cards[i]) : QStringLiteral("%1–%2").arg(cards[i]).arg(cards[j]));
        i = j + 1;
    }
    return runs.join(comma);
}

} // namespace

// Gives one line for each kind of shortfall that occurred, and an empty list when there was none.
// The language is a parameter here, so the caller decides it instead of the current message
// language.
QStringList ShortfallLines(const KitShortfall &s, bool japanese)
{
    QStringList lines;
    if (!s.failedCards.empty())
        lines << (japanese ? QStringLiteral("カード %1 は切り抜き線を作れなかったので、何も書き出していません。")
                           : QStringLiteral("card %1: no outline could be made, nothing written"))
                     .arg(CardList(s.failedCards, japanese ? QStringLiteral("、") : QStringLiteral(", ")));
    if (!s.emptyCards.empty())
        lines << (japanese ? QStringLiteral("カード %1 には切り抜く部品が残らないので、書き出していません。")
                           : QStringLiteral("card %1: no piece left to cut, not written"))
                     .arg(CardList(s.emptyCards, japanese ? QStringLiteral("、") : QStringLiteral(", ")));
    if (s.noContour)
        lines << (japanese ? QStringLiteral("範囲のどこにも等高線が通らないので、どのカードも範囲いっぱいの長方形です。")
                           : QStringLiteral("no contour crosses the range: every card is the whole range"));
    if (s.inlandGaps > 0)
        lines << (japanese ? QStringLiteral("範囲の内側に標高の無い所が %1 か所あり、どのカードでも穴になります。")
                           : s.inlandGaps == 1 ? QStringLiteral("%1 patch without elevation inside the range, a hole on every card")
                                               : QStringLiteral("%1 patches without elevation inside the range, a hole on every card"))
                     .arg(s.inlandGaps);
    if (s.unlabelledPieces > 0)
        lines << (japanese ? QStringLiteral("%1 個の部品は小さすぎて番号が入りません。")
                           : s.unlabelledPieces == 1 ? QStringLiteral("%1 piece too small for a number")
                                                     : QStringLiteral("%1 pieces too small for a number"))
                     .arg(s.unlabelledPieces);
    return lines;
}

QImage CardCutPicture(const kit::KitCard &card, double pixelsPerMm)
{
    // Sizes are rounded up so that the last part of a pixel still has room: 100.2 pixels become
    // 101, and a line on the far edge is not cut off.
    QImage picture(qCeil(kPatternWidth * kCardPixelMm * pixelsPerMm), qCeil(kPatternHeight * kCardPixelMm * pixelsPerMm),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerMm, pixelsPerMm);
    DrawCard(painter, card, 1.0);
    return picture;
}

QImage BoardCutPicture(const std::vector<kit::KitPart> &parts, const kit::BoardOptions &board, double pixelsPerMm)
{
    // At least one pixel each way, because an image without width or height cannot be painted on.
    QImage picture(std::max(1, qCeil(board.widthMm * pixelsPerMm)), std::max(1, qCeil(board.heightMm * pixelsPerMm)),
                   QImage::Format_RGB32);
    picture.fill(QColor(225, 225, 225));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerMm, pixelsPerMm);
    // The white area is what the margin leaves for pieces, and the grey around it is the margin
    // itself.
    painter.fillRect(QRectF(board.marginMm, board.marginMm, board.widthMm - 2 * board.marginMm,
                            board.heightMm - 2 * board.marginMm),
                     Qt::white);
    // All parts on the board are gathered into one card so that DrawCard can draw them in a single
    // pass, with scores and labels of all parts above all the cuts.
    kit::KitCard all;
    for (const kit::KitPart &part : parts) {
        all.cut.push_back(part.cut);
        all.score.insert(all.score.end(), part.score.begin(), part.score.end());
        all.holes.insert(all.holes.end(), part.holes.begin(), part.holes.end());
        if (part.label) all.labels.push_back(*part.label);
    }
    DrawCard(painter, all, 1.0);
    return picture;
}

// The name is appended as it is, so appFolder must end with a slash.
QString CutChoicesPath(const QString &appFolder) { return appFolder + QStringLiteral("cutlines.ini"); }

// Starts from the defaults of CutChoices and replaces what the file holds, so a missing file gives
// plain defaults. The keys have to match those in SaveCutChoices.
CutChoices LoadCutChoices(const QString &appFolder)
{
    CutChoices c;
    const QSettings file(CutChoicesPath(appFolder), QSettings::IniFormat);
    // A value out of its range in a hand-edited file falls back to the default.
    const auto length = [&](const char *key, double low, double high, double fallback) {
        bool ok = false;
        const double v = file.value(QLatin1String(key)).toDouble(&ok);
        return ok && v >= low && v <= high ? v : fallback;
    };
    // Any word other than "pixel" counts as smooth, including a misspelt one.
    c.options.smooth = file.value(QStringLiteral("outline"), QStringLiteral("smooth")).toString() != QLatin1String("pixel");
    c.options.kit.minFeatureMm = length("minFeature", 0, kMaxFeatureMm, c.options.kit.minFeatureMm);
    c.options.kit.lipMm = length("lip", 0, kMaxLipMm, c.options.kit.lipMm);
    c.options.kit.hollowMm = length("hollow", 0, kMaxHollowMm, c.options.kit.hollowMm);
    c.options.kit.labels = file.value(QStringLiteral("labels"), true).toBool();
    c.options.caption = file.value(QStringLiteral("caption"), true).toBool();
    // The count goes through the same range check as the lengths and is then cut to a whole
    // number, so 2.7 in the file becomes 2.
    c.options.kit.holes = static_cast<int>(length("holes", 0, kMaxHoles, c.options.kit.holes));
    c.options.kit.holeDiameterMm = length("holeDiameter", kMinHoleMm, kMaxHoleMm, c.options.kit.holeDiameterMm);
    c.boards = file.value(QStringLiteral("boards"), false).toBool();
    c.board.widthMm = length("boardWidth", kMinBoardMm, kMaxBoardMm, c.board.widthMm);
    c.board.heightMm = length("boardHeight", kMinBoardMm, kMaxBoardMm, c.board.heightMm);
    c.board.marginMm = length("margin", 0, kMaxMarginMm, c.board.marginMm);
    c.board.gapMm = length("gap", 0, kMaxGapMm, c.board.gapMm);
    c.svg = file.value(QStringLiteral("svg"), true).toBool();
    c.dxf = file.value(QStringLiteral("dxf"), false).toBool();
    // With both formats switched off an export would have nothing to write, so SVG is switched
    // back on.
    if (!c.svg && !c.dxf) c.svg = true;
    c.folder = file.value(QStringLiteral("folder")).toString();
    return c;
}

// Tries the remembered folder first, if it still exists, then the folder of the pattern file, then
// the documents folder. The map folder of the application is passed over because it holds the
// program's own records.
QString CutFilesStartFolder(const CutChoices &choices, const QString &patternFile, const QString &appFolder,
                            const QString &documents)
{
    if (!choices.folder.isEmpty() && QFileInfo(choices.folder).isDir()) return choices.folder;
    if (!patternFile.isEmpty()) {
        const QFileInfo own(QFileInfo(patternFile).absolutePath());
        if (own.isDir() && own != QFileInfo(MapSubFolder(appFolder))) return own.absoluteFilePath();
    }
    return documents;
}

QString SaveCutChoices(const QString &appFolder, const CutChoices &c)
{
    QSettings file(CutChoicesPath(appFolder), QSettings::IniFormat);
    file.setValue(QStringLiteral("outline"), c.options.smooth ? QStringLiteral("smooth") : QStringLiteral("pixel"));
    file.setValue(QStringLiteral("minFeature"), c.options.kit.minFeatureMm);
    file.setValue(QStringLiteral("lip"), c.options.kit.lipMm);
    file.setValue(QStringLiteral("hollow"), c.options.kit.hollowMm);
    file.setValue(QStringLiteral("labels"), c.options.kit.labels);
    file.setValue(QStringLiteral("caption"), c.options.caption);
    file.setValue(QStringLiteral("holes"), c.options.kit.holes);
    file.setValue(QStringLiteral("holeDiameter"), c.options.kit.holeDiameterMm);
    file.setValue(QStringLiteral("boards"), c.boards);
    file.setValue(QStringLiteral("boardWidth"), c.board.widthMm);
    file.setValue(QStringLiteral("boardHeight"), c.board.heightMm);
    file.setValue(QStringLiteral("margin"), c.board.marginMm);
    file.setValue(QStringLiteral("gap"), c.board.gapMm);
    file.setValue(QStringLiteral("svg"), c.svg);
    file.setValue(QStringLiteral("dxf"), c.dxf);
    // An empty folder does not erase the one stored earlier; the file keeps the last folder that
    // was really chosen.
    if (!c.folder.isEmpty()) file.setValue(QStringLiteral("folder"), c.folder);
    // Settings are otherwise written at some later time. Forcing it now lets the status on the
    // next line tell whether the file could be written.
    file.sync();
    return file.status() == QSettings::NoError ? QString() : FileErrorText(CutChoicesPath(appFolder), QStringLiteral("書き込めません"));
}

namespace {

QString MakeFolder(const QString &folder)
{
    // An empty name means that this kind of file is not wanted, which is a success. mkpath also
    // makes missing parent folders and accepts a folder that already exists.
    if (folder.isEmpty() || QDir().mkpath(folder)) return {};
    return FileErrorText(folder, Say(QStringLiteral("フォルダを作れません"), QStringLiteral("The folder cannot be made")));
}

} // namespace

// There are three outcomes. True means the option was taken, with i on its last word, so the
// caller's loop steps on as usual. False with an empty error means the option is not one of these
// and the caller may try it elsewhere. False with a text means it belongs here but is wrong.
bool TakeCardCutOption(const QStringList &a, int &i, CardCutOptions &o, QString &error)
{
    // A text left from an earlier call would make an unknown option look like a wrong one.
    error.clear();
    const QString &option = a[i];
    if (option == QLatin1String("--no-labels")) {
        o.kit.labels = false;
        return true;
    }
    if (option == QLatin1String("--no-caption")) {
        o.caption = false;
        return true;
    }
    // An option has to be both in this list and handled below. One that is listed without a branch
    // of its own would fall through to the end and be taken as the --dxf folder.
    static const QStringList withValue{QStringLiteral("--outline"), QStringLiteral("--min-feature"), QStringLiteral("--lip"),
                                       QStringLiteral("--hollow"),
                                       QStringLiteral("--holes"), QStringLiteral("--hole-diameter"), QStringLiteral("--dxf"),
                                       QStringLiteral("--board"), QStringLiteral("--margin"), QStringLiteral("--gap"),
                                       QStringLiteral("--stl")};
    if (!withValue.contains(option)) return false;
    if (i + 1 >= a.size()) {
        error = Say(QStringLiteral("%1 には値が要ります"), QStringLiteral("%1 needs a value")).arg(option);
        return false;
    }
    const QString value = a[++i];
    if (option == QLatin1String("--outline")) {
        if (value != QLatin1String("smooth") && value != QLatin1String("pixel")) {
            error = Say(QStringLiteral("--outline は smooth か pixel です: %1"), QStringLiteral("--outline must be smooth or pixel: %1"))
                        .arg(value);
            return false;
        }
        o.smooth = value == QLatin1String("smooth");
        return true;
    }
    if (option == QLatin1String("--min-feature")) return TakeLength(option, value, 0, kMaxFeatureMm, o.kit.minFeatureMm, error);
    if (option == QLatin1String("--lip")) return TakeLength(option, value, 0, kMaxLipMm, o.kit.lipMm, error);
    if (option == QLatin1String("--hollow")) return TakeLength(option, value, 0, kMaxHollowMm, o.kit.hollowMm, error);
    if (option == QLatin1String("--stl")) {
        if (value.isEmpty()) {
            error = Say(QStringLiteral("--stl にはファイルが要ります"), QStringLiteral("--stl needs a file"));
            return false;
        }
        o.stlFile = value;
        return true;
    }
    if (option == QLatin1String("--margin")) return TakeLength(option, value, 0, kMaxMarginMm, o.board.marginMm, error);
    if (option == QLatin1String("--gap")) return TakeLength(option, value, 0, kMaxGapMm, o.board.gapMm, error);
    if (option == QLatin1String("--board")) {
        static const QRegularExpression size(QStringLiteral("^\\s*([0-9.]+)\\s*[xX×]\\s*([0-9.]+)\\s*$"));
        const auto m = size.match(value);
        bool okW = false, okH = false;
        const double w = m.hasMatch() ? m.captured(1).toDouble(&okW) : 0, h = m.hasMatch() ? m.captured(2).toDouble(&okH) : 0;
        // Both sides are checked before either is stored, so a bad height does not leave a new
        // width behind. A text that does not match has both flags still false and ends here as
        // well.
        if (!okW || !okH || !(w >= kMinBoardMm && w <= kMaxBoardMm && h >= kMinBoardMm && h <= kMaxBoardMm)) {
            error = Say(QStringLiteral("--board は 横x縦（mm、それぞれ %1 から %2 まで）です: %3"),
                        QStringLiteral("--board must be WxH in millimetres, each from %1 to %2: %3"))
                        .arg(kMinBoardMm)
                        .arg(kMaxBoardMm)
                        .arg(value);
            return false;
        }
        o.board.widthMm = w;
        o.board.heightMm = h;
        return true;
    }
    if (option == QLatin1String("--hole-diameter"))
        return TakeLength(option, value, kMinHoleMm, kMaxHoleMm, o.kit.holeDiameterMm, error);
    if (option == QLatin1String("--holes")) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n > kMaxHoles) {
            error = Say(QStringLiteral("--holes は 0 から %1 までの整数です: %2"),
                        QStringLiteral("--holes must be a whole number from 0 to %1: %2"))
                        .arg(kMaxHoles)
                        .arg(value);
            return false;
        }
        o.kit.holes = n;
        return true;
    }
    // Every other option in the list has returned by now, so what remains is --dxf.
    if (value.isEmpty()) {
        error = Say(QStringLiteral("--dxf にはフォルダが要ります"), QStringLiteral("--dxf needs a folder"));
        return false;
    }
    o.dxfFolder = value;
    return true;
}

// Returns an empty text when no solid area was measured, which also keeps the division below from
// dividing by zero. For 600000 mm² against 800000 mm² the line gives 0.600 m² against 0.800 m² and
// 100 × (1 − 0.75) = 25% saved.
QString MaterialSavedLine(const BoardSummary &s, bool japanese)
{
    if (s.solidMaterialMm2 <= 0) return {};
    constexpr double kMm2PerM2 = 1e6;
    const QString area = QString::number(s.materialMm2 / kMm2PerM2, 'f', 3);
    const QString solidArea = QString::number(s.solidMaterialMm2 / kMm2PerM2, 'f', 3);
    const QString saved = QString::number(100 * (1 - s.materialMm2 / s.solidMaterialMm2), 'f', 0);
    QString line = japanese ? QStringLiteral("中抜き: 板の面積 %1 m²（中抜きしないと %2 m²、%3% の節約）").arg(area, solidArea, saved)
                            : QStringLiteral("hollow layers: %1 m² of board against %2 m² solid, %3% saved").arg(area, solidArea, saved);
    // The board counts are added only if the solid cards were packed as well. The fills are
    // fractions, so 0.725 is shown as 72.5%.
    if (s.solidBoards > 0)
        line += japanese ? QStringLiteral("、板 %1 枚 %2% 使用（中抜きしないと %3 枚 %4%）")
                               .arg(s.boards)
                               .arg(s.fill * 100, 0, 'f', 1)
                               .arg(s.solidBoards)
                               .arg(s.solidFill * 100, 0, 'f', 1)
                         : QStringLiteral("; %1 boards %2% filled against %3 boards %4% filled solid")
                               .arg(s.boards)
                               .arg(s.fill * 100, 0, 'f', 1)
                               .arg(s.solidBoards)
                               .arg(s.solidFill * 100, 0, 'f', 1);
    if (s.sections > 0)
        line += japanese ? QStringLiteral("、枠 %1 個を %2 本に分割").arg(s.sectionedRings).arg(s.sections)
                         : QStringLiteral("; %1 rings cut into %2 sections").arg(s.sectionedRings).arg(s.sections);
    return line;
}

// Checks the options against one another, which cannot be done while they are read one by one in
// any order. WriteCardCuts calls it before it makes anything.
QString CardCutOptionsProblem(const CardCutOptions &o)
{
    if (!o.stlFile.isEmpty() && !o.smooth)
        return Say(QStringLiteral("--stl はなめらかな線 (smooth) でだけ使えます"), QStringLiteral("--stl needs smooth outlines"));
    if (o.kit.hollowMm > 0 && !o.smooth)
        return Say(QStringLiteral("--hollow はなめらかな線 (smooth) でだけ使えます"), QStringLiteral("--hollow needs smooth outlines"));
    // A width of 0 means that no boards are wanted, so the remaining checks do not apply.
    if (o.board.widthMm <= 0) return {};
    if (!o.smooth) return Say(QStringLiteral("--board はなめらかな線 (smooth) でだけ使えます"), QStringLiteral("--board needs smooth outlines"));
    // The margin is taken off on both sides, so the shorter side decides. On a 100 x 300 board a
    // margin of 50 takes 2 × 50 = 100 and is refused, while 49 leaves a strip of 2 mm.
    if (2 * o.board.marginMm >= std::min(o.board.widthMm, o.board.heightMm))
        return Say(QStringLiteral("--margin の余白で %1 x %2 の板に場所が残りません"), QStringLiteral("--margin leaves no room on a %1 x %2 board"))
            .arg(o.board.widthMm)
            .arg(o.board.heightMm);
    return {};
}

// Fills parts and packing together. They belong to each other, because the packing refers to parts
// by their index, so the caller must pass on both unchanged.
QString PackKitOnBoards(const kit::Kit &kit, const kit::BoardOptions &board, std::vector<kit::KitPart> &parts,
                        kit::Packing &packing)
{
    parts = kit::KitParts(kit);
    packing = kit::PackParts(parts, board);
    // A negative index says that every part found a place. Otherwise it names the part that did
    // not fit, and the message gives its size and the smallest board that would do.
    if (packing.tooLarge < 0) return {};
    const kit::KitPart &part = parts[packing.tooLarge];
    double x0, y0, x1, y1;
    kit::PartBounds(part, x0, y0, x1, y1);
    return Say(QStringLiteral("部品 %1-%2（%3 × %4 mm）は %5 × %6 mm の板（余白 %7 mm）に収まりません。"
                              "収まる最小の板は %8 × %9 mm です。"),
               QStringLiteral("Piece %1-%2 (%3 x %4 mm) does not fit on a %5 x %6 mm board (margin %7 mm). "
                              "The smallest board it fits is %8 x %9 mm."))
        .arg(part.k)
        .arg(part.j)
        .arg(x1 - x0, 0, 'f', 1)
        .arg(y1 - y0, 0, 'f', 1)
        .arg(board.widthMm)
        .arg(board.heightMm)
        .arg(board.marginMm)
        .arg(packing.neededWidthMm)
        .arg(packing.neededHeightMm);
}

// The result is ordered by card, with card k at index k - 1, and a card without a ring keeps its
// empty entry. Dropping it would shift the numbers of all later cards.
std::vector<std::vector<kit::Ring>> SmoothCardRings(const kit::ElevationField &field, const PatternRecord &record)
{
    std::vector<std::vector<kit::Ring>> rings;
    for (int k = 1; k <= CardCount(record); ++k) rings.push_back(kit::TraceLevel(field, CardLevel(record, k).elevation));
    return rings;
}

// Yields the same shape of result as SmoothCardRings, traced from the pixels of each card's
// region. Corner points are scaled from pixels to millimetres, so both kinds of ring can go into
// the same kit builder.
std::vector<std::vector<kit::Ring>> PixelCardRings(const QImage &cleanMaster, const PatternRecord &record)
{
    std::vector<std::vector<kit::Ring>> rings;
    for (int k = 1; k <= CardCount(record); ++k) {
        std::vector<kit::Ring> card;
        for (const Ring &ring : TraceRegion(CardRegion(cleanMaster, record, k), cleanMaster.width(), cleanMaster.height())) {
            kit::Ring mm;
            for (const QPoint &p : ring) mm.push_back({p.x() * kCardPixelMm, p.y() * kCardPixelMm});
            card.push_back(std::move(mm));
        }
        rings.push_back(std::move(card));
    }
    return rings;
}

kit::Kit CardCutKit(const std::optional<kit::ElevationField> &field, const QImage &cleanMaster,
                    const PatternRecord &record, const kit::KitOptions &options)
{
    if (field) return kit::BuildKit(SmoothCardRings(*field, record), options, kit::FieldFrame(*field));
    // Rings traced from pixels run in steps of one pixel, so the simplifying length is set to half
    // a pixel whatever the caller chose. The change is made on a copy, and the frame is the full
    // rectangle of the image.
    kit::KitOptions halfPixel = options;
    halfPixel.simplifyMm = kCardPixelMm / 2;
    const double w = cleanMaster.width() * kCardPixelMm, h = cleanMaster.height() * kCardPixelMm;
    return kit::BuildKit(PixelCardRings(cleanMaster, record), halfPixel, {{0, 0}, {w, 0}, {w, h}, {0, h}});
}

namespace {

// The files of an earlier export of the same name in the folders written to that this one did not
// write again: <base>_<k> and <base>_board<n> as SVG or DXF, and <base>_cut.pdf. Returns how many
// went; nothing else in the folders is touched.
int RemoveEarlierExport(const QStringList &folders, const QString &base, const QStringList &written)
{
    // For the base "hill" this matches hill_3.svg, hill_board2.dxf and hill_cut.pdf, but not
    // hill_2_1.svg, which belongs to an export named "hill_2". The base is escaped so that a dot
    // or bracket in it stands for itself.
    const QRegularExpression ours(QStringLiteral("^%1_(?:(?:board)?[0-9]+\\.(?:svg|dxf)|cut\\.pdf)$")
                                      .arg(QRegularExpression::escape(base)));
    QSet<QString> kept, seen;
    // Full paths are compared, so a file written through a relative folder is still recognised as
    // new.
    for (const QString &path : written) kept.insert(QFileInfo(path).absoluteFilePath());
    int removed = 0;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // An empty name must be skipped, as QDir would take it for the current folder. SVG and DXF
        // may share one folder, which is then gone through once.
        if (folder.isEmpty() || seen.contains(dir.absolutePath())) continue;
        seen.insert(dir.absolutePath());
        // Hidden files are listed too, since a base that starts with a dot makes hidden files on
        // Unix. The list is complete before the first file goes, so removing does not disturb the
        // loop.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (!ours.match(name).hasMatch() || kept.contains(dir.absoluteFilePath(name))) continue;
            // A file that cannot be removed stays without an error and is not counted.
            removed += QFile::remove(dir.absoluteFilePath(name)) ? 1 : 0;
        }
    }
    return removed;
}

} // namespace

// Checks, building the kit and packing come before the first folder is made, so a refusal there
// leaves the disk as it was. Old files are cleared only after all the cut files are written; a
// failure before that returns early and keeps them. The pointers written, summary and report may
// be null.
QString WriteCardCuts(const CardCutOptions &options, const std::optional<kit::ElevationField> &field,
                      const QImage &cleanMaster, const PatternRecord &record, const QString &svgFolder,
                      const QString &base, QStringList *written, BoardSummary *summary, CutFilesReport *report)
{
    if (CardCount(record) == 0) return Say(QStringLiteral("型紙にカードがありません。"), QStringLiteral("The pattern has no cards."));
    if (QString problem = CardCutOptionsProblem(options); !problem.isEmpty()) return problem;
    const bool boards = options.board.widthMm > 0;
    kit::Kit kit;
    std::vector<kit::KitPart> parts;
    kit::Packing packing;
    // Pixel outlines as SVG alone are written straight from the master and need no kit. Smooth
    // lines, DXF and the mesh do.
    if (options.smooth || !options.dxfFolder.isEmpty() || !options.stlFile.isEmpty()) {
        kit = CardCutFilesKit(options, field, cleanMaster, record);
        if (!kit.error.empty())
            return Say(QStringLiteral("切り抜き線を作れませんでした: %1"), QStringLiteral("The cut lines could not be made: %1"))
                .arg(QString::fromStdString(kit.error));
        // In pixel mode the field had no part in the outlines, so its gaps are not reported.
        if (report) report->shortfall = ShortfallOf(kit, options.smooth ? field : std::nullopt);
        if (boards)
            if (QString e = PackKitOnBoards(kit, options.board, parts, packing); !e.isEmpty()) return e;
        // The sums are added to what summary already holds, so the caller has to hand it over with
        // zeros.
        if (summary && !kit.solidCuts.empty()) {
            // The same cards cut solid, packed by their outlines alone, to weigh what the openings saved.
            kit::Kit solid;
            for (size_t k = 0; k < kit.solidCuts.size(); ++k) {
                solid.cards.emplace_back().k = static_cast<int>(k) + 1;
                solid.cards.back().cut = kit.solidCuts[k];
                summary->solidMaterialMm2 += kit::RegionArea(kit.solidCuts[k]);
            }
            for (const kit::KitCard &card : kit.cards) summary->materialMm2 += kit::RegionArea(card.cut);
            summary->sectionedRings = kit.sectionedPieces;
            summary->sections = kit.sections;
            if (boards) {
                // Packed on the same board as the real parts, so the two counts and fills can be
                // compared.
                const kit::Packing solidPacking = kit::PackParts(kit::KitParts(solid), options.board);
                summary->solidBoards = solidPacking.boards;
                summary->solidFill = solidPacking.fill;
            }
        }
    }
    for (const QString &folder : {svgFolder, options.dxfFolder})
        if (QString e = MakeFolder(folder); !e.isEmpty()) return e;
    QStringList made;
    // An empty folder means this format is not wanted and counts as success. A path enters the
    // list only once its file is really written, which matters because the cleanup at the end
    // spares just the listed files.
    const auto writeFile = [&](const QString &folder, const QString &name, const std::string &text) {
        if (folder.isEmpty()) return QString();
        const QString path = QDir(folder).filePath(name);
        QString e = ReplaceFileWithBytes(path, QByteArray::fromStdString(text));
        if (e.isEmpty()) made << path;
        return e;
    };
    const auto cardFiles = [&]() -> QString {
        // In pixel mode the SVG files come from WriteCardOutlines, and the kit is used only for
        // the DXF files further down.
        if (!options.smooth) {
            if (!svgFolder.isEmpty())
                if (QString e = WriteCardOutlines(cleanMaster, record, svgFolder, base, &made, options.caption); !e.isEmpty())
                    return e;
            if (options.dxfFolder.isEmpty()) return {};
        }
        // Board files come in addition to the card files, not in their place. They are numbered
        // from 1, as in base_board1.svg.
        if (boards) {
            const std::vector<std::vector<kit::KitPart>> onBoards = kit::BoardParts(parts, packing);
            kit::CardSheet sheet;
            sheet.widthMm = options.board.widthMm;
            sheet.heightMm = options.board.heightMm;
            for (size_t b = 0; b < onBoards.size(); ++b) {
                sheet.caption = QStringLiteral("%1 板 %2/%3").arg(record.name).arg(b + 1).arg(onBoards.size()).toStdString();
                const QString name = base + QStringLiteral("_board%1.").arg(b + 1);
                if (QString e = writeFile(svgFolder, name + QStringLiteral("svg"), kit::PartsSvgMm(onBoards[b], sheet));
                    !e.isEmpty())
                    return e;
                if (QString e = writeFile(options.dxfFolder, name + QStringLiteral("dxf"), kit::PartsDxf(onBoards[b], sheet));
                    !e.isEmpty())
                    return e;
            }
            if (summary) {
                summary->boards = packing.boards;
                summary->fill = packing.fill;
            }
        }
        for (const kit::KitCard &card : kit.cards) {
            // Empty cards leave a gap in the file numbers, so a number still names its card: if
            // card 4 is empty, base_3 is followed by base_5.
            if (card.cut.empty()) continue;
            const kit::CardSheet sheet = SheetOf(record, card.k, options.caption);
            const auto write = [&](const QString &folder, const char *extension, const std::string &text) {
                return writeFile(folder, base + QStringLiteral("_%1.").arg(card.k) + QLatin1String(extension), text);
            };
            // The pixel SVG files already have this name, so writing here in that mode would
            // replace them.
            if (options.smooth)
                if (QString e = write(svgFolder, "svg", kit::CardSvgMm(card, sheet)); !e.isEmpty()) return e;
            if (QString e = write(options.dxfFolder, "dxf", kit::CardDxf(card, sheet)); !e.isEmpty()) return e;
        }
        if (options.smooth && !svgFolder.isEmpty()) {
            const QString pdf = QDir(svgFolder).filePath(base + QStringLiteral("_cut.pdf"));
            if (QString e = WritePdf(kit, record, pdf, options.caption); !e.isEmpty()) return e;
            made << pdf;
        }
        return {};
    };
    const QString error = cardFiles();
    // Handed over before the error is looked at, so after a failure the caller still learns which
    // files are on the disk.
    if (written) *written << made;
    if (!error.isEmpty()) return error;

    // The mesh comes last, so that what goes wrong with it costs none of the cut files.
    QString meshProblem;
    if (!options.stlFile.isEmpty()) {
        std::string problem;
        const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, options.thicknessMm, problem);
        if (!problem.empty()) {
            // The problem is kept and not returned at once, so the cleanup below still runs.
            meshProblem = Say(QStringLiteral("立体を作れませんでした: %1"), QStringLiteral("The model's mesh could not be made: %1"))
                              .arg(QString::fromStdString(problem));
        } else if (QString e = MakeFolder(QFileInfo(options.stlFile).path()); !e.isEmpty()) {
            meshProblem = e;
        } else {
            const std::string stl = kit::StlBinary(mesh, "kelvara " + record.name.toStdString());
            meshProblem = ReplaceFileWithBytes(options.stlFile, QByteArray::fromStdString(stl));
            if (meshProblem.isEmpty() && written) *written << options.stlFile;
        }
    }
    // Reached only when all cut files were written. The list passed on holds the cut files alone;
    // the mesh needs no entry, because the cleanup's pattern matches no .stl name.
    const int removed = RemoveEarlierExport({svgFolder, options.dxfFolder}, base, made);
    // With a report the mesh problem is handed over there and the call counts as a success, since
    // the cut files are complete. Without one, the returned text is the only way to tell the
    // caller.
    if (report) {
        report->removedEarlier = removed;
        report->meshProblem = meshProblem;
        return {};
    }
    return meshProblem;
}

} // namespace kelvara
