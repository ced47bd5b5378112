#pragma once
// The two addresses of the main window's link labels.

#include <QString>

namespace kelvara {

// The survey agency's page on its base map data, elevation models among them.
inline QString ElevationDataAddress() { return QStringLiteral("https://www.gsi.go.jp/kiban/"); }
// The survey agency's web map, to look at a sheet's ground before making a model.
inline QString WebMapAddress() { return QStringLiteral("https://maps.gsi.go.jp/"); }

} // namespace kelvara
