// What the installer core needs from the operating system. The Win32 adapters
// implement these; the unit tests use in-memory doubles. Paths and texts are
// UTF-8; "ANSI" is the system code page the script file is written in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  // Removes an empty folder; false when it is not empty or cannot go.
  virtual bool RemoveFolder(const std::string& path) = 0;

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

// Window state of a started program or a shortcut.
enum class WindowState { Normal, Hidden, Minimised, Maximised, MinimisedNoActivate };

// A shell link (".lnk") and what it starts.
struct Shortcut {
  std::string file;
  WindowState show = WindowState::Normal;
  std::string arguments;
  // Low byte key code, high byte modifiers (1 Shift, 2 Ctrl, 4 Alt); 0: none.
  uint16_t hotKey = 0;
  std::string target;
  std::string iconFile;
  int iconIndex = 0;
  std::string workingFolder;
};

struct FolderEntry {
  std::string name;
  bool folder = false;
};

// What a library call came to.
enum class LibraryCall { NotLoaded, Loaded, Called, NoEntry };

// The desktop shell and starting outside code.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // A per-user shell folder: "Programs", "Desktop", "Startup" or "SendTo";
  // nullopt when it cannot be found.
  virtual std::optional<std::string> ShellFolder(const std::string& name) = 0;
  // Writes the link; false when the shell's link object is not available.
  virtual bool WriteShortcut(const Shortcut& link) = 0;
  // Opens a program, document or link through the shell's default verb,
  // without waiting; false when it could not be started.
  virtual bool Open(const std::string& file, const std::string& parameters, const std::string& folder,
                    WindowState state) = 0;
  // Loads the library and, unless entry is empty, calls the exported
  // function of that name without arguments; unloads it again.
  virtual LibraryCall CallLibrary(const std::string& path, const std::string& entry) = 0;
  // Entries of a folder in listing order ("." and ".." left out); nullopt
  // when it cannot be listed.
  virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) = 0;
  // Moves a file to the recycle bin (deletes it where there is none).
  virtual void RecycleFile(const std::string& path) = 0;
  virtual void Pause(int milliseconds) = 0;
  enum class Icon { None, Warning };
  virtual void ShowMessage(const std::string& text, const std::string& caption, Icon icon) = 0;
};

}  // namespace setup
