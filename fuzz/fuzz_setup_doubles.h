// Stand-ins for the installer's platform in the fuzz targets: one file that
// every read returns, and a system without programs or classes.
#pragma once

#include <optional>
#include <string>

#include "core/platform.h"

namespace fuzz {

// A file system whose reads ignore the path and return the same bytes, so a script opened under
// any name parses the fuzz input. Writes, folder creation and removals report failure, which means
// no call made through it changes what a later read returns.
class OneFile : public setup::FileSystem {
 public:
  explicit OneFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::string> ReadFile(const std::string&) override { return bytes_; }
  bool WriteFile(const std::string&, const std::string&) override { return false; }
  bool AppendFile(const std::string&, const std::string&) override { return false; }
  // Both conversions are the identity, so the input's bytes reach the decoder as they are, invalid
  // UTF-8 included.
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

// Answers lookups with fixed folders, false or no value, so a result depends on the fuzz input and
// not on the machine running it.
class NoSystem : public setup::SystemInfo {
 public:
  // The system folder lies inside the Windows folder, as on a real installation.
  std::string SystemFolder() override { return "C:\\W\\S"; }
  std::string WindowsFolder() override { return "C:\\W"; }
  std::string DesktopFolder() override { return "C:\\D"; }
  std::optional<std::string> ProgramFilesDir() override { return std::nullopt; }
  std::string ProgramForFile(const std::string&, const std::string&) override { return ""; }
  std::optional<std::string> ClassesRootDefault(const std::string&) override { return std::nullopt; }
  // Answers no where OneFile's FileExists answers yes; code that asks both interfaces must not
  // expect them to agree.
  bool FileExists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  std::string ErrorText(uint32_t) override { return ""; }
  bool DelayedMove(const std::string&, const std::optional<std::string>&) override { return false; }
  bool Japanese() override { return false; }
};

}  // namespace fuzz
