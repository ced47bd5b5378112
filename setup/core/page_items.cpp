/*
 * Parses the readme's page items and paints a page of them on a PageSurface. SelectPage finds a
 * page's heading and its buttons, and PagePainter feeds the items it is given to a Painter until
 * the next heading. The Painter carries a mode, a rectangle, a colour and a font from item to
 * item, so the order of the lines decides the picture. The last functions settle which readme a
 * script names and whether an agreement it demands can be shown.
 */
#include "core/page_items.h"

#include <algorithm>
#include <climits>

#include "core/paths.h"
#include "core/script.h"
#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kItemLimit = 259;
// More bands than any screen has pixels only costs time; this keeps a
// mistyped count from hanging the installer.
constexpr int kMaxBands = 4096;
// A bitmap larger than this is no picture a script would ship.
constexpr int64_t kMaxBitmapSide = 32768;
// Far beyond any screen, and small enough that sums of coordinates and
// sizes stay inside an int.
constexpr int kCoordinateLimit = 1 << 24;

// The caller must make sure that four bytes exist at the offset. Each char goes through uint8_t so
// that bytes from 0x80 up are not sign-extended, and the top byte is widened to unsigned before
// the shift, which could overflow an int.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Gives at least one element, even for empty text, so Paint may read args[0] unchecked. Empty
// fields keep their place: "a,,b" gives three.
std::vector<std::string> SplitArgs(std::string_view rest) {
  std::vector<std::string> args;
  size_t start = 0;
  while (true) {
    size_t comma = rest.find(',', start);
    args.push_back(Trim(rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return args;
}

// An empty field counts as left out, which lets a line skip arguments and still set later ones.
bool Given(const std::vector<std::string>& args, size_t i) { return i < args.size() && !args[i].empty(); }

int Number(const std::vector<std::string>& args, size_t i) {
  return Given(args, i) ? LeadingNumber(args[i]).value_or(0) : 0;
}

// Values outside a byte wrap around instead of being limited: 256 becomes 0 and -1 becomes 255.
uint8_t LowByte(int64_t v) { return static_cast<uint8_t>(v & 0xFF); }

PageMode ParseMode(std::string_view word) {
  static constexpr std::pair<const char*, PageMode> kModes[] = {
      {"point", PageMode::Point},   {"left", PageMode::Left},     {"top", PageMode::Top},
      {"right", PageMode::Right},   {"bottom", PageMode::Bottom}, {"center", PageMode::Center},
      {"rect", PageMode::Rect}};
  for (auto [name, mode] : kModes)
    if (EqualsNoCase(word, name)) return mode;
  // An unknown or empty word selects page mode, although a Painter starts in point mode.
  return PageMode::Page;
}

// Lives for one PagePainter call, so nothing carries over between pages. It keeps references to
// the surface and the files, which must outlive it.
class Painter {
 public:
  Painter(PageSurface& surface, const PageRect& page, const PageFiles& files)
      : s_(surface), page_(page), files_(files) {}

  // False at a "page" item.
  bool Paint(const PageItem& item);

 private:
  std::optional<std::string> ReadItemFile(const std::string& name);
  void Gradation(const std::vector<std::string>& args);
  void Bitmap(const PageBitmap& bitmap);
  void Text(const std::string& text);
  // A channel left out keeps its current value: "255" over the colour 10, 20, 30 gives 255, 20,
  // 30.
  PageColour ColourArgs(const std::vector<std::string>& args, size_t first) const {
    return {LowByte(Given(args, first) ? Number(args, first) : current_.red),
            LowByte(Given(args, first + 1) ? Number(args, first + 1) : current_.green),
            LowByte(Given(args, first + 2) ? Number(args, first + 2) : current_.blue)};
  }

  PageSurface& s_;
  PageRect page_;
  const PageFiles& files_;
  PageRect rect_;
  PageMode mode_ = PageMode::Point;
  PageColour current_;
  PageFont font_;
};

std::optional<std::string> Painter::ReadItemFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // The path expanded from the base folder is tried first, then the name as written. If both fail,
  // the item draws nothing.
  if (auto bytes = files_.fs.ReadFile(ExpandPath(files_.sys, name, files_.base, false))) return bytes;
  return files_.fs.ReadFile(name);
}

bool Painter::Paint(const PageItem& item) {
  const std::string& n = item.name;
  std::vector<std::string> args = SplitArgs(item.rest);
  // Percentages are taken of the page's right and bottom edges, which equal its width and height
  // when the page starts at 0, 0. A field left out keeps the value passed as keep.
  auto x = [&](size_t i, int keep) { return Given(args, i) ? PageValue(args[i], page_.right) : keep; };
  auto y = [&](size_t i, int keep) { return Given(args, i) ? PageValue(args[i], page_.bottom) : keep; };

  if (EqualsNoCase(n, "page")) return false;
  if (EqualsNoCase(n, "mode")) {
    mode_ = ParseMode(args[0]);
  } else if (EqualsNoCase(n, "rect")) {
    rect_ = {x(0, rect_.left), y(1, rect_.top), x(2, rect_.right), y(3, rect_.bottom)};
  } else if (EqualsNoCase(n, "gradation")) {
    Gradation(args);
  } else if (EqualsNoCase(n, "fill")) {
    // The colour changes in every mode, but only rect and page modes paint with it.
    current_ = ColourArgs(args, 0);
    if (mode_ == PageMode::Rect) s_.FillRect(rect_, current_);
    if (mode_ == PageMode::Page) s_.FillRect(page_, current_);
  } else if (EqualsNoCase(n, "height")) {
    font_.height = y(0, 0);
    // Clears a width set by an earlier font item, which belonged to the old height.
    font_.width = 0;
    s_.SetFont(font_);
  } else if (EqualsNoCase(n, "font")) {
    current_ = ColourArgs(args, 0);
    // The order of this array is the order of the arguments: fields 3 to 15 fill these 13 members
    // and field 16 is the face name. Only the height may be a percentage. Fields left out keep
    // what earlier items set.
    int* fields[] = {&font_.height,     &font_.width,   &font_.escapement, &font_.orientation,
                     &font_.weight,     &font_.italic,  &font_.underline,  &font_.strikeOut,
                     &font_.charSet,    &font_.outPrecision, &font_.clipPrecision, &font_.quality,
                     &font_.pitchAndFamily};
    for (size_t i = 0; i < std::size(fields); ++i)
      if (Given(args, 3 + i)) *fields[i] = i == 0 ? PageValue(args[3], page_.bottom) : Number(args, 3 + i);
    if (Given(args, 3 + std::size(fields))) font_.face = args[3 + std::size(fields)];
    s_.SetTextColour(current_);
    s_.SetFont(font_);
  } else if (EqualsNoCase(n, "meta")) {
    if (mode_ != PageMode::Rect && mode_ != PageMode::Page) return true;
    // File names are taken from the whole rest, not from the split arguments, so a name may
    // contain commas.
    if (auto bytes = ReadItemFile(Trim(item.rest))) s_.PlayMetafile(*bytes, mode_ == PageMode::Rect ? rect_ : page_);
  } else if (EqualsNoCase(n, "bitmap")) {
    if (auto bytes = ReadItemFile(Trim(item.rest)))
      if (auto bitmap = ParseBitmapFile(*bytes)) Bitmap(*bitmap);
  } else if (EqualsNoCase(n, "text")) {
    if (mode_ != PageMode::Right && mode_ != PageMode::Bottom && mode_ != PageMode::Rect) return true;
    if (auto bytes = ReadItemFile(Trim(item.rest))) Text(PageFileText(files_.fs, *bytes));
  } else if (EqualsNoCase(n, "string")) {
    // The rest is passed untrimmed, so blanks at its start are drawn too.
    Text(item.rest);
  }
  // Unknown names, among them the button lines read by SelectPage, are passed over and painting
  // goes on.
  return true;
}

void Painter::Gradation(const std::vector<std::string>& args) {
  PageColour from{LowByte(Number(args, 0)), LowByte(Number(args, 1)), LowByte(Number(args, 2))};
  PageColour to{LowByte(Number(args, 3)), LowByte(Number(args, 4)), LowByte(Number(args, 5))};
  int n = Given(args, 6) ? Number(args, 6) : 64;
  n = std::clamp(n, 2, kMaxBands);
  // Set before the point-mode return, so the end colour becomes current even when no band is
  // drawn.
  current_ = to;
  // Rect and page modes run the bands from top to bottom over the current
  // rectangle or the page; a point has no area to fill.
  PageMode mode = mode_;
  PageRect r = rect_;
  if (mode == PageMode::Point) return;
  if (mode == PageMode::Rect || mode == PageMode::Page) {
    if (mode == PageMode::Page) r = page_;
    mode = PageMode::Top;
  }
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  // Band 0 has exactly the start colour, and the last stops just short of the end colour: from 0
  // to 255 in 64 bands, band 63 gets 251.
  auto channel = [n](uint8_t a, uint8_t b, int i) { return LowByte(a + (int64_t(b) - a) * i / n); };
  // Each edge is computed from the full size, so neighbouring bands share it and rounding leaves
  // no gaps: height 10 in 4 bands has edges at 0, 2, 5, 7 and 10. The 64-bit products keep large
  // rectangles from overflowing.
  for (int i = 0; i < n; ++i) {
    PageRect band = r;
    switch (mode) {
      case PageMode::Left:
        band.left = int(r.left + w * i / n), band.right = int(r.left + w * (i + 1) / n);
        break;
      case PageMode::Top:
        band.top = int(r.top + h * i / n), band.bottom = int(r.top + h * (i + 1) / n);
        break;
      case PageMode::Right:
        band.left = int(r.right - w * (i + 1) / n), band.right = int(r.right - w * i / n);
        break;
      case PageMode::Bottom:
        band.top = int(r.bottom - h * (i + 1) / n), band.bottom = int(r.bottom - h * i / n);
        break;
      default: {
        // Center mode paints shrinking rectangles over one another, the start colour outermost.
        // With width 100 and 4 bands, band 1 is inset by 12 on the left and right.
        int d = int((w * i / n) / 2), e = int((h * i / n) / 2);
        band = {r.left + d, r.top + e, r.right - d, r.bottom - e};
      }
    }
    s_.FillRect(band, {channel(from.red, to.red, i), channel(from.green, to.green, i),
                       channel(from.blue, to.blue, i)});
  }
}

// The tiling loops step by the bitmap's size and would never end at 0; ParseBitmapFile lets only
// positive sizes through. The last tile may run over the page edge: 30 wide on a page of 100, it
// starts at 90. In the edge modes rect_ becomes the strip covered, ready for the items that
// follow.
void Painter::Bitmap(const PageBitmap& b) {
  const int w = b.width, h = b.height, R = page_.right, B = page_.bottom;
  auto at = [&](int left, int top) { s_.DrawBitmap(b, {left, top, left + w, top + h}); };
  switch (mode_) {
    case PageMode::Point:
      at(rect_.left, rect_.top);
      rect_ = {0, 0, w, h};
      break;
    case PageMode::Left:
      for (int y = 0; y < B; y += h) at(0, y);
      rect_ = {0, 0, w, B};
      break;
    case PageMode::Top:
      for (int x = 0; x < R; x += w) at(x, 0);
      rect_ = {0, 0, R, h};
      break;
    case PageMode::Right:
      for (int y = 0; y < B; y += h) at(R - w, y);
      rect_ = {R - w, 0, R, B};
      break;
    case PageMode::Bottom:
      for (int x = 0; x < R; x += w) at(x, B - h);
      rect_ = {0, B - h, R, B};
      break;
    case PageMode::Center:
      at((R - w) / 2, (B - h) / 2);
      rect_ = {(R - w) / 2, (B - h) / 2, (R - w) / 2 + w, (B - h) / 2 + h};
      break;
    case PageMode::Rect:
      // The current rectangle is the destination whatever the bitmap's size, and it stays as it
      // was.
      s_.DrawBitmap(b, rect_);
      break;
    case PageMode::Page:
      for (int y = 0; y < B; y += h)
        for (int x = 0; x < R; x += w) at(x, y);
      rect_ = page_;
      break;
  }
}

void Painter::Text(const std::string& text) {
  if (mode_ == PageMode::Rect) {
    s_.DrawText(text, rect_, true);
    return;
  }
  if (mode_ != PageMode::Right && mode_ != PageMode::Bottom) return;
  // The text starts at the rectangle's top left corner, and the rectangle then moves to where the
  // next text starts. From 10, 10 a text of 40 by 16 leaves the corner at 50, 10 in right mode and
  // at 10, 26 in bottom mode.
  auto [w, h] = s_.MeasureText(text);
  PageRect at{rect_.left, rect_.top, rect_.left + w, rect_.top + h};
  s_.DrawText(text, at, false);
  if (mode_ == PageMode::Right)
    rect_ = {at.right, rect_.top, at.right, at.bottom};
  else
    rect_ = {rect_.left, at.bottom, at.right, at.bottom};
}

}  // namespace

std::optional<PageBitmap> ParseBitmapFile(std::string_view b) {
  constexpr size_t kFileHeader = 14, kInfoHeader = 40;
  // This size check covers all the header reads below, the last of which ends at byte 50.
  if (b.size() < kFileHeader + kInfoHeader || b.substr(0, 2) != "BM") return std::nullopt;
  const uint64_t fileSize = Le32(b, 2), pixelOffset = Le32(b, 10);
  // A file shorter than its header claims is refused; extra bytes after the claimed size are
  // tolerated.
  if (Le32(b, 14) != kInfoHeader || fileSize > b.size()) return std::nullopt;
  const int64_t width = static_cast<int32_t>(Le32(b, 18));
  const int64_t rawHeight = static_cast<int32_t>(Le32(b, 22));
  const int bits = Le16(b, 28);
  const uint32_t compression = Le32(b, 30), used = Le32(b, 46);
  // A negative height means rows stored from the top down. Only the checks use the absolute value;
  // the copied header keeps the sign. In 64 bits even the lowest 32-bit value can be negated.
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (Le16(b, 26) != 1 || compression != 0 || width <= 0 || height <= 0 || width > kMaxBitmapSide ||
      height > kMaxBitmapSide)
    return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
  uint64_t entries = bits == 24 ? 0 : (1u << bits);
  // A shortened colour table says how long it is; the rows still start at the offset.
  if (bits != 24 && used != 0 && used < entries) entries = used;
  const uint64_t tableEnd = kFileHeader + kInfoHeader + entries * 4;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes.
  const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
  const uint64_t rowBytes = stride * uint64_t(height);
  // The offset is compared with the file size before the subtraction, which is unsigned and would
  // wrap.
  if (pixelOffset < tableEnd || pixelOffset > fileSize || fileSize - pixelOffset < rowBytes) return std::nullopt;
  PageBitmap bitmap;
  bitmap.width = static_cast<int>(width);
  bitmap.height = static_cast<int>(height);
  // Header and colour table stay together as one block, without the file header, the way Windows
  // expects a BITMAPINFO.
  bitmap.info = std::string(b.substr(kFileHeader, tableEnd - kFileHeader));
  bitmap.pixels = std::string(b.substr(pixelOffset, rowBytes));
  return bitmap;
}

std::optional<PageItem> ParsePageItem(std::string_view line) {
  std::string item = TruncateChars(line, kItemLimit);
  // After a bar the text is literal, commas included. Other lines need a comma: a bare "page" is
  // no item and is skipped.
  if (!item.empty() && item[0] == '|') return PageItem{"string", item.substr(1)};
  size_t comma = item.find(',');
  if (comma == std::string::npos) return std::nullopt;
  return PageItem{Trim(std::string_view(item).substr(0, comma)), item.substr(comma + 1)};
}

int PageValue(std::string_view text, int edge) {
  std::string t = Trim(text);
  if (t.empty() || t[0] != '%') return std::clamp(LeadingNumber(t).value_or(0), -kCoordinateLimit, kCoordinateLimit);
  // Exact decimal arithmetic, so 50 per cent of an odd edge truncates as written.
  size_t i = 1;
  bool negative = i < t.size() && t[i] == '-';
  if (negative || (i < t.size() && t[i] == '+')) ++i;
  // The percentage is kept as a fraction: "%12.5" becomes 125 / 1000, which on an edge of 640
  // gives 80.
  int64_t numerator = 0, denominator = 100;
  bool fraction = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (t[i] < '0' || t[i] > '9') break;
    // Once either number passes about 92 thousand million, further digits are skipped, which keeps
    // both bounded. The loop still runs on to the end of the digits.
    if (numerator > INT64_MAX / 1000 / 100000 || denominator > INT64_MAX / 1000 / 100000) continue;
    numerator = numerator * 10 + (t[i] - '0');
    if (fraction) denominator *= 10;
  }
  int64_t v = int64_t(edge) * numerator / denominator;
  v = std::clamp<int64_t>(negative ? -v : v, -kCoordinateLimit, kCoordinateLimit);
  return static_cast<int>(v);
}

void PagePainter(PageSurface& surface, const PageRect& page, const PageFiles& files,
                 std::span<const std::string> items) {
  surface.FillRect(page, {});
  Painter painter(surface, page, files);
  for (const auto& line : items) {
    auto item = ParsePageItem(line);
    if (item && !painter.Paint(*item)) break;
  }
}

namespace {

int ButtonTarget(std::string_view text) {
  // A page word comes before a number, and text that is neither gives 0.
  return PageWord(text, true).value_or(LeadingNumber(Trim(text)).value_or(0));
}

bool IsPageItem(const std::string& line, std::string* text) {
  auto item = ParsePageItem(line);
  if (!item || !EqualsNoCase(item->name, "page") || line.empty() || line[0] == '|') return false;
  if (text) *text = item->rest;
  return true;
}

}  // namespace

std::optional<PageSelection> SelectPage(std::span<const std::string> items, int target) {
  for (size_t i = 0; i < items.size(); ++i) {
    std::string text;
    if (!IsPageItem(items[i], &text)) continue;
    std::string t = Trim(text);
    // A heading that is neither a word nor a number is never selected, whatever ParsePageId would
    // make of it.
    if (!PageWord(t) && !LeadingNumber(t)) continue;
    if (ParsePageId(t) != target) continue;
    PageSelection selection;
    selection.firstItem = i + 1;
    for (size_t j = i + 1; j < items.size() && !IsPageItem(items[j], nullptr); ++j) {
      for (int k = 0; k < 3; ++k) {
        std::string prefix = "button" + std::to_string(k + 1) + ",";
        // The line must begin exactly like this; a blank before the comma, which other item names
        // may have, is not accepted here.
        if (!StartsWithNoCase(items[j], prefix)) continue;
        std::string_view rest = std::string_view(items[j]).substr(prefix.size());
        size_t comma = rest.find(',');
        selection.buttons[k].target = ButtonTarget(rest.substr(0, comma));
        // Only the first comma ends the target, so a caption may hold commas. A repeated button
        // line without a caption changes the target and leaves the earlier caption.
        if (comma != std::string_view::npos) selection.buttons[k].caption = std::string(rest.substr(comma + 1));
      }
    }
    return selection;
  }
  return std::nullopt;
}

std::vector<std::string> ReadmeItems(const Script& script) {
  // A count beyond this is a typing slip, not a readme.
  const int count = std::clamp(script.ReadInt("Readme", "No", 0), 0, 100000);
  std::vector<std::string> items;
  items.reserve(count);
  for (int i = 0; i < count; ++i) items.push_back(script.ReadString("Readme", std::to_string(i)));
  return items;
}

bool IsPaintedReadme(std::string_view file) { return EqualsNoCase(Trim(file), "ReadMe.Special"); }

std::string ReadmePath(SystemInfo& sys, const Script& script) {
  std::string file = script.ReadString("Readme", "File");
  // Without an install folder in the script the name is returned unexpanded.
  if (!script.Has("Root", "Named")) return file;
  return ExpandPath(sys, file, script.ReadString("Root", "Named"), false);
}

bool ReadmeAvailable(FileSystem& fs, SystemInfo& sys, const Script& script, int pageId) {
  std::string file = script.ReadString("Readme", "File");
  if (file.empty()) return false;
  if (!IsPaintedReadme(file)) return fs.FileExists(ReadmePath(sys, script));
  // A painted readme lives in the script itself, so its page has to exist instead of a file.
  return SelectPage(ReadmeItems(script), pageId).has_value();
}

std::optional<std::string> MissingAgreement(FileSystem& fs, SystemInfo& sys, const Script& script, int pageId) {
  // Nothing is missing if the script demands no agreement or the readme can be shown. Otherwise
  // the result names what is lacking: the script key, the painted readme's name or the full path.
  if (script.ReadInt("Go", "Agree", 0) == 0 || ReadmeAvailable(fs, sys, script, pageId)) return std::nullopt;
  std::string file = script.ReadString("Readme", "File");
  if (file.empty()) return std::string("[Readme] File");
  return IsPaintedReadme(file) ? file : ReadmePath(sys, script);
}

std::string PageFileText(FileSystem& fs, const std::string& bytes) {
  // The mark alone is not enough: if the bytes after it are not valid UTF-8, the whole text, mark
  // included, is converted as ANSI. Text without the mark is treated as ANSI even if it would be
  // valid UTF-8.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 && IsValidUtf8(std::string_view(bytes).substr(3)))
    return bytes.substr(3);
  return fs.AnsiToUtf8(bytes);
}

}  // namespace setup
