#pragma once
// Adding contours to the canvas and switching between the images with and without them
// (the 描画操作 menu), and putting a chosen range picture on the canvas.

namespace kelvara {

class MapMain;

// Draws contours on the canvas: over the mosaic, after a question, or over the range picture when a
// range is chosen. Keeps the image without contours in Picture2 and the one with them in Picture4.
// False when the question was cancelled; nothing is drawn then.
bool DrawContours(MapMain &main);

// Paints the range picture Picture3 at the magnification at the top left of the cleared canvas and
// keeps a clean copy of the canvas in Picture2.
void RedrawRange(MapMain &main);

void mnuToko_Click(MapMain &main);
void mnuTokonasi_Click(MapMain &main);
void mnuSaibyou_Click(MapMain &main);

} // namespace kelvara
