// In-memory file system and system services for the installer core tests.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/registry.h"

namespace setup::testing {

// Stands in for the disk with plain containers that a test fills and inspects directly. Files and
// folders are kept apart: a file can be present although its folder is not in folders, so a test
// that depends on a folder has to insert it as well.
class FakeFileSystem : public FileSystem {
 public:
  struct File {
    std::string bytes;
    // A File built without a time has 0, while Put supplies 100 unless the test passes another
    // value.
    int64_t time = 0;
  };

  // Paths compare as written; tests use one spelling.
  std::map<std::string, File> files;
  // FakeSystem::IsFolder looks here too, once its fs pointer is set.
  std::set<std::string> folders;
  std::set<std::string> locked;        // neither read nor written
  std::set<std::string> readOnlyFolders;  // no folder can be created inside
  std::set<std::string> readOnlyFiles;    // cannot be deleted until the attributes are cleared
  int tempCounter = 0;
  int wholeWrites = 0;
  int appends = 0;
  // Empty until a test assigns it. Calling an empty std::function throws, so it has to be tested
  // before use.
  std::function<void(const std::string& destination)> beforeCopy;

  // Writes straight into the map, past WriteFile and the locked set, so setting up a test changes
  // none of the counters. An existing file loses both its old bytes and its old time.
  void Put(const std::string& path, const std::string& bytes, int64_t time = 100) {
    files[path] = {bytes, time};
  }

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool AppendFile(const std::string& path, const std::string& bytes) override;
  // Both conversions return their input, so script bytes and decoded text can be compared
  // directly. Behaviour that depends on a code page cannot be tested through this fake.
  std::string AnsiToUtf8(const std::string& bytes) override { return bytes; }
  std::string Utf8ToAnsi(const std::string& text) override { return text; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  // erase returns the number of entries removed, 0 or 1, so removing a file that is not there
  // reports failure.
  bool RemoveFile(const std::string& path) override { return files.erase(path) != 0; }
  bool RemoveFolder(const std::string& path) override;
  std::optional<int64_t> ReadableWriteTime(const std::string& path) override;
  uint32_t CopyOver(const std::string& source, const std::string& destination) override;
  void SetNormalAttributes(const std::string& path) override { readOnlyFiles.erase(path); }
  std::optional<std::string> MakeTempFile(const std::string& folder,
                                          const std::string& prefix) override;
  std::string ShortPath(const std::string& path) override { return path; }
};

// Describes a machine with Windows on drive C. A test overwrites the public members to vary it,
// and the getters return whatever they hold at the time of the call.
class FakeSystem : public SystemInfo {
 public:
  std::string system = "C:\\WINDOWS\\system32";
  std::string windows = "C:\\WINDOWS";
  std::string desktop = "C:\\Users\\u\\Desktop";
  // Reset it to play a system that reports no such folder; callers then need a fallback.
  std::optional<std::string> programFiles = "C:\\Program Files";
  // Looked up by the exact spelling of the file, without regard to the folder passed to
  // ProgramForFile.
  std::map<std::string, std::string> executables;  // file -> program
  std::map<std::string, std::string> classesRoot;  // key -> default value
  // A list of its own for FileExists below. A file put into FakeFileSystem is not seen here, so a
  // test that needs both views has to fill both.
  std::set<std::string> existing;
  bool delayedMoveWorks = true;
  bool japanese = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> delayedMoves;
  // Not owned, and it must outlive this object's use. While it is null, IsFolder answers false for
  // every path.
  FakeFileSystem* fs = nullptr;  // folders for IsFolder

  std::string SystemFolder() override { return system; }
  std::string WindowsFolder() override { return windows; }
  std::string DesktopFolder() override { return desktop; }
  std::optional<std::string> ProgramFilesDir() override { return programFiles; }
  // An unknown file gives an empty string, not an error.
  std::string ProgramForFile(const std::string& file, const std::string&) override {
    auto it = executables.find(file);
    return it == executables.end() ? "" : it->second;
  }
  // Keeps a missing key (nullopt) apart from a key whose default value is an empty string.
  std::optional<std::string> ClassesRootDefault(const std::string& key) override {
    auto it = classesRoot.find(key);
    if (it == classesRoot.end()) return std::nullopt;
    return it->second;
  }
  bool FileExists(const std::string& path) override { return existing.count(path) != 0; }
  bool IsFolder(const std::string& path) override { return fs && fs->folders.count(path); }
  // Ends in a line break as Windows system messages do, so callers meet the same tail in tests:
  // code 5 gives "error 5\r\n".
  std::string ErrorText(uint32_t code) override { return "error " + std::to_string(code) + "\r\n"; }
  // A refused move is not recorded, so delayedMoves lists accepted requests in call order. A
  // missing target is stored as nullopt and stays distinct from an empty path.
  bool DelayedMove(const std::string& source, const std::optional<std::string>& target) override {
    if (!delayedMoveWorks) return false;
    delayedMoves.emplace_back(source, target);
    return true;
  }
  bool Japanese() override { return japanese; }
};

// Keys compare case-insensitively; a key path is the root's number, a
// backslash and the path in small letters.
class FakeRegistry : public Registry {
 public:
  // Equality covers all three members, so the string "1" and the number 1 are different values,
  // and so are a string and a binary value with the same bytes.
  struct Value {
    char type;  // 's' string, 'b' bytes, 'd' number
    std::string data;
    uint32_t number = 0;
    bool operator==(const Value&) const = default;
  };
  // The outer key is a string in the form Key() builds, the inner one a value name. A test that
  // reads the map directly should go through Key() to get the root number and the small letters
  // right.
  std::map<std::string, std::map<std::string, Value>> keys;
  std::set<std::string> undeletable;  // as returned by Key()

  static std::string Key(RegRoot root, const std::string& path);
  const Value* Find(RegRoot root, const std::string& path, const std::string& name) const;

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
  // Whatever Find returns other than null counts, so the type of the value plays no part.
  bool HasValue(RegRoot root, const std::string& path, const std::string& name) override {
    return Find(root, path, name) != nullptr;
  }
  bool DeleteKey(RegRoot root, const std::string& path) override;

 private:
  bool Set(RegRoot root, const std::string& path, const std::string& name, Value value);
  std::vector<std::string> SubKeys(const std::string& key) const;
};

// Records what the installer asks of the shell; shortcuts land in the fake
// file system as files holding their target.
class FakeDesktop : public Desktop {
 public:
  struct Opened {
    std::string file, parameters, folder;
    WindowState state;
  };
  struct Message {
    std::string text, caption;
    Icon icon;
  };
  // Not owned; a test has to point it at its file system before using calls that create or list
  // files.
  FakeFileSystem* fs = nullptr;
  std::map<std::string, std::string> shellFolders;
  std::map<std::string, Shortcut> shortcuts;
  bool linksAvailable = true;
  std::set<std::string> unstartable;
  // Library path -> exported names; a missing path does not load.
  std::map<std::string, std::set<std::string>> libraries;
  std::set<std::string> unlistable;
  std::vector<Opened> opened;
  std::vector<std::pair<std::string, std::string>> calls;  // library, entry
  std::vector<Message> messages;
  std::vector<std::string> recycled;
  int pausedMs = 0;

  std::optional<std::string> ShellFolder(const std::string& name) override;
  bool WriteShortcut(const Shortcut& link) override;
  bool Open(const std::string& file, const std::string& parameters, const std::string& folder,
            WindowState state) override;
  LibraryCall CallLibrary(const std::string& path, const std::string& entry) override;
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) override;
  void RecycleFile(const std::string& path) override;
  // Adds up instead of sleeping: pauses of 300 and 200 return at once and leave pausedMs at 500.
  void Pause(int milliseconds) override { pausedMs += milliseconds; }
  // Returns immediately, so code under test cannot block on a dialog; the messages stay in the
  // order shown.
  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override {
    messages.push_back({text, caption, icon});
  }
};

}  // namespace setup::testing
