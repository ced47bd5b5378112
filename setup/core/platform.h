// What the installer core needs from the operating system. The Win32 adapters
// implement these; the unit tests use in-memory doubles. Paths and texts are
// UTF-8; "ANSI" is the system code page the script file is written in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace setup {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whole file as bytes; nullopt when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Replaces the file with the bytes; false on failure.
  virtual bool WriteFile(const std::string& path, const std::string& bytes) = 0;
  // Appends, creating the file when missing.
  virtual bool AppendFile(const std::string& path, const std::string& bytes) = 0;

  virtual std::string AnsiToUtf8(const std::string& bytes) = 0;
  virtual std::string Utf8ToAnsi(const std::string& text) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  virtual bool CreateFolder(const std::string& path) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;

  // Last-write time, or nullopt when the file cannot be opened for reading.
  virtual std::optional<int64_t> ReadableWriteTime(const std::string& path) = 0;
  // Copies over an existing destination; 0 or the system's error code.
  virtual uint32_t CopyOver(const std::string& source, const std::string& destination) = 0;
  virtual void SetNormalAttributes(const std::string& path) = 0;
  // Creates a uniquely named empty file in the folder; its path or nullopt.
  virtual std::optional<std::string> MakeTempFile(const std::string& folder,
                                                  const std::string& prefix) = 0;
  // The short (8.3) form, or the path itself when there is none.
  virtual std::string ShortPath(const std::string& path) = 0;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  virtual std::string SystemFolder() = 0;
  virtual std::string WindowsFolder() = 0;
  // Without trailing backslash.
  virtual std::string DesktopFolder() = 0;
  // ProgramFilesDir of the system; nullopt when missing or empty.
  virtual std::optional<std::string> ProgramFilesDir() = 0;

  // The program the shell would open the file with ("" when none).
  virtual std::string ProgramForFile(const std::string& file, const std::string& folder) = 0;
  // Default value of a key under the classes root; nullopt when the key is missing.
  virtual std::optional<std::string> ClassesRootDefault(const std::string& key) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;

  // Description of a system error code in the user's language.
  virtual std::string ErrorText(uint32_t code) = 0;
  // Asks the system to move (or, without target, delete) at the next start.
  virtual bool DelayedMove(const std::string& source, const std::optional<std::string>& target) = 0;
  // True when messages are to be shown in Japanese.
  virtual bool Japanese() = 0;
};

}  // namespace setup
