#pragma once
// The elevations of a fixed pattern's range, kept in a file of their own beside its record
// ({base}.elm beside a master's record, {base}.elx beside an expanded one's), so that a pattern
// loaded later exports the same smooth cut lines. The record itself is unchanged; a pattern saved
// without the file (by an older version) simply has none.

#include "kit/elevation_field.h"
#include "pattern/pattern_files.h"

#include <QImage>
#include <QRect>
#include <optional>

namespace kelvara {

QString RangeElevationsPath(const QString &appFolder, const QString &base, PatternKind kind);
QString RangeElevationsPathIn(const QString &folder, const QString &base, PatternKind kind);

// The elevations under a range of the 600 x 480 mosaic (metres, row by row), one sample per pixel of
// the range, each standing on the card where the turn and the stretch put its pixel. A sample is
// below every level where the range picture shows no land: no sheet (white), beyond the canvas,
// the sea, or a cell without data.
kit::ElevationField RangeElevationField(const std::vector<float> &mosaic, int mosaicWidth, int mosaicHeight,
                                        const QRect &range, const QImage &rangePicture);

// The file's bytes, and the field read back from them (nothing when they are not such a file).
QByteArray RangeElevationsBytes(const kit::ElevationField &field);
std::optional<kit::ElevationField> ReadRangeElevations(const QByteArray &bytes);

// Writes the file beside the record of the pattern saved as path; the error, empty on success.
QString SaveRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const kit::ElevationField &field);
// The same, staged with the pattern's other files (nothing is in place before files.Commit()); a
// field not known stages nothing (see KeepRangeElevations for the file an earlier pattern left).
QString StageRangeElevations(StagedFiles &files, const QString &appFolder, const QString &path, PatternKind kind,
                             const std::optional<kit::ElevationField> &field);
// The same, or, for a pattern whose elevations are not known, the removal of a file left there by an
// earlier pattern of the same name, which would give this one another range's outlines.
QString KeepRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const std::optional<kit::ElevationField> &field);

// The elevations kept beside the record of the pattern at path (see PatternPiecesFolder); nothing when there is no such file
// or it cannot be read (then error, if given, says why; a missing file is no error).
std::optional<kit::ElevationField> LoadRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                                                       QString *error = nullptr);

} // namespace kelvara
