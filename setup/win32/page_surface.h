// The painter's drawing surface over a GDI picture in memory.
#pragma once

#include <windows.h>

#include "core/page_items.h"

namespace setup::win {

// A picture the size of a screen or a client area, kept for repainting.
class PagePicture {
 public:
  PagePicture(int width, int height);
  ~PagePicture();
  PagePicture(const PagePicture&) = delete;
  PagePicture& operator=(const PagePicture&) = delete;

  bool Valid() const { return bitmap_ != nullptr; }
  HDC Dc() const { return dc_; }
  PageRect Rect() const { return {0, 0, width_, height_}; }
  // Copies the area of the picture into the same place of target.
  void CopyTo(HDC target, const RECT& area) const;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

class GdiPageSurface : public PageSurface {
 public:
  explicit GdiPageSurface(HDC dc);
  ~GdiPageSurface() override;
  GdiPageSurface(const GdiPageSurface&) = delete;
  GdiPageSurface& operator=(const GdiPageSurface&) = delete;

  void FillRect(const PageRect& rect, PageColour colour) override;
  void SetFont(const PageFont& font) override;
  void SetTextColour(PageColour colour) override;
  std::pair<int, int> MeasureText(const std::string& text) override;
  void DrawText(const std::string& text, const PageRect& rect, bool clip) override;
  void DrawBitmap(const PageBitmap& bitmap, const PageRect& rect) override;
  void PlayMetafile(const std::string& bytes, const PageRect& rect) override;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
};

// Paints the items into the picture with the painter.
void PaintPicture(PagePicture& picture, const PageFiles& files, std::span<const std::string> items);

}  // namespace setup::win
