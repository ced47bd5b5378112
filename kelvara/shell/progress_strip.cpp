#include "shell/progress_strip.h"

#include "ui/picture_box.h"

namespace kelvara {

namespace {
void WriteCaption(Surface &s, const QString &caption)
{
    s.setBold(true);
    s.setTextColour(kWhite);
    s.setTextPosition(5, 1);
    s.print(caption);
}
} // namespace

void StartProgress(PictureBox &strip, const QString &caption)
{
    strip.surface().clear();
    WriteCaption(strip.surface(), caption);
    strip.show();
    strip.refreshNow();
}

void ShowProgress(PictureBox &strip, const QString &caption, double fraction)
{
    Surface &s = strip.surface();
    // With nothing done yet the bar stays empty rather than one pixel wide.
    if (fraction > 0) s.fillBox(0, 0, fraction * s.width(), s.height(), Rgb(0, 0, 255));
    WriteCaption(s, caption);
    strip.refreshNow();
}

} // namespace kelvara
