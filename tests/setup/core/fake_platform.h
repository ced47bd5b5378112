// In-memory file system and system services for the installer core tests.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/platform.h"

namespace setup::testing {

class FakeFileSystem : public FileSystem {
 public:
  struct File {
    std::string bytes;
    int64_t time = 0;
  };

  // Paths compare as written; tests use one spelling.
  std::map<std::string, File> files;
  std::set<std::string> folders;
  std::set<std::string> locked;        // neither read nor written
  std::set<std::string> readOnlyFolders;  // no folder can be created inside
  int tempCounter = 0;

  void Put(const std::string& path, const std::string& bytes, int64_t time = 100) {
    files[path] = {bytes, time};
  }

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool AppendFile(const std::string& path, const std::string& bytes) override;
  std::string AnsiToUtf8(const std::string& bytes) override { return bytes; }
  std::string Utf8ToAnsi(const std::string& text) override { return text; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  bool RemoveFile(const std::string& path) override { return files.erase(path) != 0; }
  std::optional<int64_t> ReadableWriteTime(const std::string& path) override;
  uint32_t CopyOver(const std::string& source, const std::string& destination) override;
  void SetNormalAttributes(const std::string&) override {}
  std::optional<std::string> MakeTempFile(const std::string& folder,
                                          const std::string& prefix) override;
  std::string ShortPath(const std::string& path) override { return path; }
};

class FakeSystem : public SystemInfo {
 public:
  std::string system = "C:\\WINDOWS\\system32";
  std::string windows = "C:\\WINDOWS";
  std::string desktop = "C:\\Users\\u\\Desktop";
  std::optional<std::string> programFiles = "C:\\Program Files";
  std::map<std::string, std::string> executables;  // file -> program
  std::map<std::string, std::string> classesRoot;  // key -> default value
  std::set<std::string> existing;
  bool delayedMoveWorks = true;
  bool japanese = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> delayedMoves;
  FakeFileSystem* fs = nullptr;  // folders for IsFolder

  std::string SystemFolder() override { return system; }
  std::string WindowsFolder() override { return windows; }
  std::string DesktopFolder() override { return desktop; }
  std::optional<std::string> ProgramFilesDir() override { return programFiles; }
  std::string ProgramForFile(const std::string& file, const std::string&) override {
    auto it = executables.find(file);
    return it == executables.end() ? "" : it->second;
  }
  std::optional<std::string> ClassesRootDefault(const std::string& key) override {
    auto it = classesRoot.find(key);
    if (it == classesRoot.end()) return std::nullopt;
    return it->second;
  }
  bool FileExists(const std::string& path) override { return existing.count(path) != 0; }
  bool IsFolder(const std::string& path) override { return fs && fs->folders.count(path); }
  std::string ErrorText(uint32_t code) override { return "error " + std::to_string(code) + "\r\n"; }
  bool DelayedMove(const std::string& source, const std::optional<std::string>& target) override {
    if (!delayedMoveWorks) return false;
    delayedMoves.emplace_back(source, target);
    return true;
  }
  bool Japanese() override { return japanese; }
};

}  // namespace setup::testing
