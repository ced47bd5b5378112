#pragma once
// The web addresses the program's link labels open.

#include <QString>

namespace kelvara {

// The survey agency's page on its base map data, elevation models among them.
inline QString ElevationDataAddress() { return QStringLiteral("https://www.gsi.go.jp/kiban/"); }
// The survey agency's web map, to look at a sheet's ground before making a model.
inline QString WebMapAddress() { return QStringLiteral("https://maps.gsi.go.jp/"); }

// The outside viewer's site, behind the link of the window about it.
inline QString ViewerAddress() { return QStringLiteral("https://kashmir.example.jp/"); }

} // namespace kelvara
