// Painted pages: the item language of [Back] and the painted readme, the item
// painter over an abstract drawing surface, and the page selection of the
// readme.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace setup {

class Script;

struct PageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PageRect&) const = default;
};

struct PageColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PageColour&) const = default;
};

// The fields of the system's logical-font record, in its order.
struct PageFont {
  int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  int italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0;
  int clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::string face;
  bool operator==(const PageFont&) const = default;
};

// A device-independent bitmap file, checked against its own length.
struct PageBitmap {
  int width = 0;
  int height = 0;          // rows; always positive
  std::string info;        // the information header and its colour table
  std::string pixels;      // exactly the rows the header describes
};
// Nullopt for anything that is not a plain uncompressed bitmap of 1, 4, 8 or
// 24 bits whose header, colour table and rows lie inside the file.
std::optional<PageBitmap> ParseBitmapFile(std::string_view bytes);

// What the painter draws on. Coordinates are pixels of the picture.
class PageSurface {
 public:
  virtual ~PageSurface() = default;
  virtual void FillRect(const PageRect& rect, PageColour colour) = 0;
  virtual void SetFont(const PageFont& font) = 0;
  virtual void SetTextColour(PageColour colour) = 0;
  // Width and height of the text drawn unclipped with the current font.
  virtual std::pair<int, int> MeasureText(const std::string& text) = 0;
  // Draws the text with its top-left corner at the rectangle's; clipped to
  // the rectangle when clip is set.
  virtual void DrawText(const std::string& text, const PageRect& rect, bool clip) = 0;
  // Draws the bitmap stretched into the rectangle.
  virtual void DrawBitmap(const PageBitmap& bitmap, const PageRect& rect) = 0;
  virtual void PlayMetafile(const std::string& bytes, const PageRect& rect) = 0;
};

// One item: its name and the text after the first comma, or a "string" item
// for "|text". Nullopt for a line that is no item.
struct PageItem {
  std::string name;
  std::string rest;
};
std::optional<PageItem> ParsePageItem(std::string_view line);

// A coordinate or height: a decimal integer, or "%" and a decimal fraction of
// edge, truncated toward zero.
int PageValue(std::string_view text, int edge);

enum class PageMode { Point = 0, Left, Top, Right, Bottom, Center, Rect, Page };

struct PageFiles {
  FileSystem& fs;
  SystemInfo& sys;
  std::string base;  // folder the items' file names are expanded against
};

// Paints the items until they end or a "page" item comes.
void PagePainter(PageSurface& surface, const PageRect& page, const PageFiles& files,
                 std::span<const std::string> items);

// The painted readme's page for target, and its three buttons.
struct PageButton {
  int target = -4;
  std::optional<std::string> caption;
};
struct PageSelection {
  size_t firstItem = 0;  // the item after the page item
  std::array<PageButton, 3> buttons;
};
std::optional<PageSelection> SelectPage(std::span<const std::string> items, int target);

// The items 0 ... No-1 of [Readme].
std::vector<std::string> ReadmeItems(const Script& script);
bool IsPaintedReadme(std::string_view file);
// Path of the plain readme file: expanded against [Root] Named when recorded.
std::string ReadmePath(SystemInfo& sys, const Script& script);
bool ReadmeAvailable(FileSystem& fs, SystemInfo& sys, const Script& script, int pageId);
// With [Go] Agree the readme is an agreement that must be shown: the file it
// names when that cannot be, else nullopt.
std::optional<std::string> MissingAgreement(FileSystem& fs, SystemInfo& sys, const Script& script, int pageId);

// Text of a text file for showing: UTF-8 with a byte-order mark, else the
// system code page.
std::string PageFileText(FileSystem& fs, const std::string& bytes);

}  // namespace setup
