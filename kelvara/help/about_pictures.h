#pragma once
// The two pictures of the about window, drawn in code: a finished layered terrain model, and the
// tools and materials to build one. Drawn at twice the size they are shown at, for smooth edges.

#include <QImage>

namespace kelvara {

QImage FinishedModelPicture(); // 316 x 246
QImage ToolsPicture();         // 304 x 228

} // namespace kelvara
