// The installer core's platform interfaces over the Win32 API (W calls only).
#pragma once

#include <windows.h>

#include "core/platform.h"

namespace setup::win {

class WinFileSystem : public FileSystem {
 public:
  WinFileSystem() = default;
  WinFileSystem(const WinFileSystem&) = delete;
  WinFileSystem& operator=(const WinFileSystem&) = delete;
  ~WinFileSystem() override { CloseAppendHandle(); }

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool AppendFile(const std::string& path, const std::string& bytes) override;
  std::string AnsiToUtf8(const std::string& bytes) override;
  std::string Utf8ToAnsi(const std::string& text) override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  std::optional<int64_t> ReadableWriteTime(const std::string& path) override;
  uint32_t CopyOver(const std::string& source, const std::string& destination) override;
  void SetNormalAttributes(const std::string& path) override;
  std::optional<std::string> MakeTempFile(const std::string& folder,
                                          const std::string& prefix) override;
  std::string ShortPath(const std::string& path) override;

 private:
  void CloseAppendHandle();
  // The file last appended to stays open: a log grows by one line per copied
  // file, and opening it for every line costs as much as the copy.
  HANDLE append_ = INVALID_HANDLE_VALUE;
  std::string appendPath_;
};

class WinSystem : public SystemInfo {
 public:
  std::string SystemFolder() override;
  std::string WindowsFolder() override;
  std::string DesktopFolder() override;
  std::optional<std::string> ProgramFilesDir() override;
  std::string ProgramForFile(const std::string& file, const std::string& folder) override;
  std::optional<std::string> ClassesRootDefault(const std::string& key) override;
  bool FileExists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  std::string ErrorText(uint32_t code) override;
  bool DelayedMove(const std::string& source, const std::optional<std::string>& target) override;
  bool Japanese() override;
};

// String value of a registry key; nullopt when the key or value is missing.
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& value);

// The running program's path and folder ("" when unknown).
std::string ProgramPath();
std::string CurrentFolder();

}  // namespace setup::win
