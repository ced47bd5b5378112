// The installer's page items and the bitmap files they name come from the
// package: every line is painted, and the input doubles as every file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/page_items.h"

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

class OneFile : public setup::FileSystem {
 public:
  explicit OneFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::string> ReadFile(const std::string&) override { return bytes_; }
  bool WriteFile(const std::string&, const std::string&) override { return false; }
  bool AppendFile(const std::string&, const std::string&) override { return false; }
  std::string AnsiToUtf8(const std::string& b) override { return b; }
  std::string Utf8ToAnsi(const std::string& t) override { return t; }
  bool FileExists(const std::string&) override { return true; }
  bool FolderExists(const std::string&) override { return false; }
  bool CreateFolder(const std::string&) override { return false; }
  bool RemoveFile(const std::string&) override { return false; }
  bool RemoveFolder(const std::string&) override { return false; }
  std::optional<int64_t> ReadableWriteTime(const std::string&) override { return std::nullopt; }
  uint32_t CopyOver(const std::string&, const std::string&) override { return 1; }
  void SetNormalAttributes(const std::string&) override {}
  std::optional<std::string> MakeTempFile(const std::string&, const std::string&) override { return std::nullopt; }
  std::string ShortPath(const std::string& p) override { return p; }

 private:
  std::string bytes_;
};

class NoSystem : public setup::SystemInfo {
 public:
  std::string SystemFolder() override { return "C:\\W\\S"; }
  std::string WindowsFolder() override { return "C:\\W"; }
  std::string DesktopFolder() override { return "C:\\D"; }
  std::optional<std::string> ProgramFilesDir() override { return std::nullopt; }
  std::string ProgramForFile(const std::string&, const std::string&) override { return ""; }
  std::optional<std::string> ClassesRootDefault(const std::string&) override { return std::nullopt; }
  bool FileExists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  std::string ErrorText(uint32_t) override { return ""; }
  bool DelayedMove(const std::string&, const std::optional<std::string>&) override { return false; }
  bool Japanese() override { return false; }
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
  OneFile fs(bytes);
  NoSystem sys;
  NullSurface surface;
  setup::PagePainter(surface, {0, 0, 640, 480}, {fs, sys, "C:\\pkg"}, items);
  (void)setup::SelectPage(items, 2);
  return 0;
}
