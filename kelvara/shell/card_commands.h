#pragma once
// The expansion of a fixed pattern into one card per level, the list of cards beside the canvas,
// and printing cards from it.

#include <QImage>
#include <vector>

namespace kelvara {

class MapMain;

void ExpandPattern(MapMain &main);
// The list built from stored cards after a *.kpx is loaded.
void BuildSheetList(MapMain &main, const QImage &master, const std::vector<QImage> &cards);
void VScroll1_Change(MapMain &main, int value);
// A press on the list at y in list pixels.
void Picture7_MouseDown(MapMain &main, int y);

} // namespace kelvara
