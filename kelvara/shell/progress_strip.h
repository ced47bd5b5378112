#pragma once
// The progress strip of long pixel loops: a bold white caption over a growing blue bar.

#include <QString>

namespace kelvara {

class PictureBox;

// Clears the strip, writes the caption and shows it.
void StartProgress(PictureBox &strip, const QString &caption);
// The bar from the left edge to fraction of the width, the caption written again over it.
void ShowProgress(PictureBox &strip, const QString &caption, double fraction);

} // namespace kelvara
