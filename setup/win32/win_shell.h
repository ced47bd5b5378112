// The registry, the shell and library calls for the installer core (W calls only).
#pragma once

#include <windows.h>

#include "core/platform.h"
#include "core/registry.h"

namespace setup::win {

// Holds no data members, so no key handle or error state is carried between calls: each method
// names its root and path afresh. The optional results let a caller tell "no answer" apart from an
// empty string or a zero count.
class WinRegistry : public Registry {
 public:
  bool CreateKey(RegRoot root, const std::string& path) override;
  bool KeyExists(RegRoot root, const std::string& path) override;
  std::optional<KeyCounts> CountKey(RegRoot root, const std::string& path) override;
  std::optional<std::string> FirstSubKey(RegRoot root, const std::string& path) override;
  bool SetString(RegRoot root, const std::string& path, const std::string& name,
                 const std::string& text) override;
  bool SetBinary(RegRoot root, const std::string& path, const std::string& name,
                 const std::string& bytes) override;
  bool SetNumber(RegRoot root, const std::string& path, const std::string& name, uint32_t value) override;
  std::optional<std::string> ReadString(RegRoot root, const std::string& path,
                                        const std::string& name) override;
  bool DeleteValue(RegRoot root, const std::string& path, const std::string& name) override;
  bool HasValue(RegRoot root, const std::string& path, const std::string& name) override;
  bool DeleteKey(RegRoot root, const std::string& path) override;
};

// Its one piece of state is the owner window; the folder, shortcut, launch and library calls take
// what they work on as arguments.
class WinDesktop : public Desktop {
 public:
  // Message boxes are owned by owner.
  explicit WinDesktop(HWND owner = nullptr) : owner_(owner) {}
  // Lets the object be built before a window exists and be given one later, or be set back to
  // null.
  void SetOwner(HWND owner) { owner_ = owner; }

  std::optional<std::string> ShellFolder(const std::string& name) override;
  bool WriteShortcut(const Shortcut& link) override;
  bool Open(const std::string& file, const std::string& parameters, const std::string& folder,
            WindowState state) override;
  LibraryCall CallLibrary(const std::string& path, const std::string& entry) override;
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) override;
  void RecycleFile(const std::string& path) override;
  // Blocks the calling thread, so a window on that thread handles no messages meanwhile. The value
  // must not be negative: -1 cast to DWORD is INFINITE.
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;

 private:
  // Borrowed handle; the class declares no destructor that would destroy it.
  HWND owner_;
};

}  // namespace setup::win
