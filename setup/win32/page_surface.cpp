/*
 * Draws installer pages with GDI, either into an off-screen picture or onto a device context given
 * by the caller. PaintPicture joins the parts: it wraps the picture's memory context in a surface
 * and lets PagePainter draw the items through it. The finished picture is later copied to a window
 * piece by piece. The surface does not own its context, so that context must outlive it.
 */
#include "win32/page_surface.h"

#include <cstring>
#include <vector>

#include "win32/win_text.h"

namespace setup::win {

namespace {

COLORREF Colour(PageColour c) { return RGB(c.red, c.green, c.blue); }
RECT ToRect(const PageRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Shared by measuring and drawing, so a measured size fits the drawn text. DT_NOPREFIX keeps an
// ampersand as a plain character.
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;

}  // namespace

PagePicture::PagePicture(int width, int height) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Made from the screen context, because a new memory context holds a monochrome bitmap and would
  // give a monochrome picture.
  if (dc_ && width > 0 && height > 0) bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (bitmap_) oldBitmap_ = SelectObject(dc_, bitmap_);
}

PagePicture::~PagePicture() {
  // GDI does not delete a bitmap properly while it is selected, so the old one goes back first.
  if (oldBitmap_) SelectObject(dc_, oldBitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

void PagePicture::CopyTo(HDC target, const RECT& area) const {
  if (!bitmap_) return;
  // Source and target use the same coordinates, so the target's origin must be the picture's top
  // left corner.
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, area.left,
         area.top, SRCCOPY);
}

GdiPageSurface::GdiPageSurface(HDC dc) : dc_(dc) {
  SetBkMode(dc_, TRANSPARENT);
  SetStretchBltMode(dc_, COLORONCOLOR);
}

GdiPageSurface::~GdiPageSurface() {
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (font_) DeleteObject(font_);
}

void GdiPageSurface::FillRect(const PageRect& rect, PageColour colour) {
  HBRUSH brush = CreateSolidBrush(Colour(colour));
  RECT r = ToRect(rect);
  ::FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

void GdiPageSurface::SetFont(const PageFont& f) {
  LOGFONTW log{};
  log.lfHeight = f.height;
  log.lfWidth = f.width;
  log.lfEscapement = f.escapement;
  log.lfOrientation = f.orientation;
  log.lfWeight = f.weight;
  log.lfItalic = static_cast<BYTE>(f.italic);
  log.lfUnderline = static_cast<BYTE>(f.underline);
  log.lfStrikeOut = static_cast<BYTE>(f.strikeOut);
  log.lfCharSet = static_cast<BYTE>(f.charSet);
  log.lfOutPrecision = static_cast<BYTE>(f.outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(f.clipPrecision);
  log.lfQuality = static_cast<BYTE>(f.quality);
  log.lfPitchAndFamily = static_cast<BYTE>(f.pitchAndFamily);
  std::wstring face = Wide(f.face);
  // Copies at most 31 characters; the zeroed structure supplies the ending zero for longer names.
  wcsncpy(log.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&log);
  // On failure the font selected before stays in use.
  if (!font) return;
  HGDIOBJ previous = SelectObject(dc_, font);
  // Only the first replaced font is the context's own, which the destructor puts back. Later ones
  // were made here and are deleted once the new font is selected.
  if (!oldFont_) oldFont_ = previous;
  if (font_) DeleteObject(font_);
  font_ = font;
}

void GdiPageSurface::SetTextColour(PageColour colour) { SetTextColor(dc_, Colour(colour)); }

std::pair<int, int> GdiPageSurface::MeasureText(const std::string& text) {
  std::wstring w = Wide(text);
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &r, kTextFormat | DT_CALCRECT);
  // DT_CALCRECT draws nothing and stretches the empty rectangle to the text's size.
  return {r.right - r.left, r.bottom - r.top};
}

void GdiPageSurface::DrawText(const std::string& text, const PageRect& rect, bool clip) {
  std::wstring w = Wide(text);
  RECT r = ToRect(rect);
  ::DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &r, kTextFormat | (clip ? 0 : DT_NOCLIP));
}

void GdiPageSurface::DrawBitmap(const PageBitmap& bitmap, const PageRect& rect) {
  // The header and colour table are copied to memory aligned for BITMAPINFO.
  std::vector<DWORD> info((bitmap.info.size() + 3) / 4);
  // The vector's size is rounded up to whole DWORDs: 43 bytes need (43 + 3) / 4 = 11, which is 44
  // bytes.
  std::memcpy(info.data(), bitmap.info.data(), bitmap.info.size());
  const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
  StretchDIBits(dc_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, bitmap.width,
                bitmap.height, bitmap.pixels.data(), header, DIB_RGB_COLORS, SRCCOPY);
}

void GdiPageSurface::PlayMetafile(const std::string& bytes, const PageRect& rect) {
  // An enhanced metafile starts with its header record, which gives the file's length.
  if (bytes.size() < sizeof(ENHMETAHEADER)) return;
  ENHMETAHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // The stated length must cover the header and fit in the data; bytes after it are ignored.
  if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes > bytes.size() ||
      header.nBytes < sizeof header)
    return;
  HENHMETAFILE meta = SetEnhMetaFileBits(header.nBytes, reinterpret_cast<const BYTE*>(bytes.data()));
  if (!meta) return;
  RECT r = ToRect(rect);
  PlayEnhMetaFile(dc_, meta, &r);
  DeleteEnhMetaFile(meta);
}

void PaintPicture(PagePicture& picture, const PageFiles& files, std::span<const std::string> items) {
  if (!picture.Valid()) return;
  GdiPageSurface surface(picture.Dc());
  // Constructing this temporary does the painting. The surface is destroyed afterwards, restoring
  // the font while the picture's context still exists.
  PagePainter(surface, picture.Rect(), files, items);
}

}  // namespace setup::win
