// The installer's page items and the bitmap files they name come from the
// package: every line is painted, and the input doubles as every file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/page_items.h"
#include "fuzz_setup_doubles.h"

namespace {

class NullSurface : public setup::PageSurface {
 public:
  void FillRect(const setup::PageRect&, setup::PageColour) override {}
  void SetFont(const setup::PageFont&) override {}
  void SetTextColour(setup::PageColour) override {}
  std::pair<int, int> MeasureText(const std::string& text) override { return {int(text.size()), 16}; }
  void DrawText(const std::string&, const setup::PageRect&, bool) override {}
  void DrawBitmap(const setup::PageBitmap& b, const setup::PageRect&) override {
    // The pixels must hold every row the header promises.
    const size_t stride = b.pixels.size() / size_t(b.height);
    if (stride == 0 || stride * size_t(b.height) != b.pixels.size()) __builtin_trap();
  }
  void PlayMetafile(const std::string&, const setup::PageRect&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)setup::ParseBitmapFile(bytes);
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= bytes.size() && items.size() < 64) {
    size_t end = bytes.find('\n', start);
    items.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  fuzz::OneFile fs(bytes);
  fuzz::NoSystem sys;
  NullSurface surface;
  setup::PagePainter(surface, {0, 0, 640, 480}, {fs, sys, "C:\\pkg"}, items);
  (void)setup::SelectPage(items, 2);
  return 0;
}
