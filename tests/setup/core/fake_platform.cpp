#include "core/fake_platform.h"

#include "core/text.h"

#include <cctype>

namespace setup::testing {

namespace {
// These are the Windows error codes, because the copy engine prints the number in its failure
// list, as in "error 3".
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kFileNotFound = 2;
}  // namespace

// A locked file looks the same as a missing one: both give no value.
std::optional<std::string> FakeFileSystem::ReadFile(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end() || locked.count(path)) return std::nullopt;
  return it->second.bytes;
}

// Creates the file if needed without asking whether its folder exists. Only the bytes change, so
// an existing file keeps its time. The counter rises for successful writes only, which lets a test
// tell whole writes from appends.
bool FakeFileSystem::WriteFile(const std::string& path, const std::string& bytes) {
  if (locked.count(path)) return false;
  files[path].bytes = bytes;
  ++wholeWrites;
  return true;
}

bool FakeFileSystem::AppendFile(const std::string& path, const std::string& bytes) {
  if (locked.count(path)) return false;
  files[path].bytes += bytes;
  ++appends;
  return true;
}

bool FakeFileSystem::FolderExists(const std::string& path) {
  // A bare drive such as "C:" exists without being listed, so walking up through parents comes to
  // an end there.
  return folders.count(path) != 0 || (path.size() == 2 && path[1] == ':');
}

// Creates one level only: the parent must exist already, so callers have to work from the top
// down. An existing folder is a failure too.
bool FakeFileSystem::CreateFolder(const std::string& path) {
  std::string parent = ParentOf(path);
  if (FolderExists(path) || !FolderExists(parent) || readOnlyFolders.count(parent)) return false;
  folders.insert(path);
  return true;
}

bool FakeFileSystem::RemoveFolder(const std::string& path) {
  if (!folders.count(path)) return false;
  // The added backslash keeps a neighbour apart: "C:\Kel2" starts with "C:\Kel" but not with
  // "C:\Kel\". Anything inside, file or folder, blocks the removal.
  const std::string inside = path + "\\";
  for (const auto& [file, _] : files)
    if (file.rfind(inside, 0) == 0) return false;
  for (const auto& folder : folders)
    if (folder.rfind(inside, 0) == 0) return false;
  folders.erase(path);
  return true;
}

// A locked file yields no time, so a caller can't compare its age and has to find out by trying to
// copy.
std::optional<int64_t> FakeFileSystem::ReadableWriteTime(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end() || locked.count(path)) return std::nullopt;
  return it->second.time;
}

uint32_t FakeFileSystem::CopyOver(const std::string& source, const std::string& destination) {
  auto it = files.find(source);
  // Runs before the checks, so the hook also sees copies that are about to fail. The source was
  // looked up already, so the hook must not remove it.
  if (beforeCopy) beforeCopy(destination);
  if (it == files.end() || locked.count(source)) return kFileNotFound;
  if (locked.count(destination)) return kSharingViolation;
  if (!FolderExists(ParentOf(destination))) return kPathNotFound;
  // Copies the whole entry, so the destination takes over the source's time along with its bytes.
  files[destination] = it->second;
  return 0;
}

std::optional<std::string> FakeFileSystem::MakeTempFile(const std::string& folder,
                                                        const std::string& prefix) {
  if (!FolderExists(folder)) return std::nullopt;
  // Names follow from a running counter, so tests can predict them: prefix "RBT" gives RBT1.tmp
  // first. A missing folder uses up no number.
  std::string path = JoinPath(folder, prefix + std::to_string(++tempCounter) + ".tmp");
  files[path] = {};
  return path;
}

// Joins the root's number and the path in lower case, since registry names ignore case: root 1
// with "Software\Kel" becomes "1\software\kel". An empty path gives the number alone.
std::string FakeRegistry::Key(RegRoot root, const std::string& path) {
  std::string out = std::to_string(static_cast<int>(root));
  if (!path.empty()) out += "\\" + path;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The pointer refers into the stored values, so it holds only until that value or its key is
// deleted.
const FakeRegistry::Value* FakeRegistry::Find(RegRoot root, const std::string& path,
                                              const std::string& name) const {
  auto key = keys.find(Key(root, path));
  if (key == keys.end()) return nullptr;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto value = key->second.find(lower);
  return value == key->second.end() ? nullptr : &value->second;
}

// Takes a name already built by Key and returns direct children only. For "1\a" it finds "1\a\b"
// but not "1\a\b\c", which has a further backslash. The names come back in lower case.
std::vector<std::string> FakeRegistry::SubKeys(const std::string& key) const {
  std::vector<std::string> out;
  const std::string inside = key + "\\";
  for (const auto& [k, _] : keys)
    if (k.rfind(inside, 0) == 0 && k.find('\\', inside.size()) == std::string::npos)
      out.push_back(k.substr(inside.size()));
  return out;
}

bool FakeRegistry::CreateKey(RegRoot root, const std::string& path) {
  std::string key = Key(root, path);
  size_t first = key.find('\\');  // the root itself is no entry
  // Adds the missing parents as well: "1\software\kel\maps" first enters "1\software", then
  // "1\software\kel". Indexing leaves keys that already exist with their values.
  for (size_t at = key.find('\\', first + 1); first != std::string::npos && at != std::string::npos;
       at = key.find('\\', at + 1))
    keys[key.substr(0, at)];
  keys[key];
  return true;
}

bool FakeRegistry::KeyExists(RegRoot root, const std::string& path) {
  return path.empty() || keys.count(Key(root, path)) != 0;
}

// No value means the key is missing; an existing empty key gives two zeros.
std::optional<Registry::KeyCounts> FakeRegistry::CountKey(RegRoot root, const std::string& path) {
  auto key = keys.find(Key(root, path));
  if (key == keys.end()) return std::nullopt;
  return KeyCounts{SubKeys(key->first).size(), key->second.size()};
}

std::optional<std::string> FakeRegistry::FirstSubKey(RegRoot root, const std::string& path) {
  auto subs = SubKeys(Key(root, path));
  if (subs.empty()) return std::nullopt;
  return subs.front();
}

// Fails when the key is missing instead of creating it, so CreateKey must come first. The name is
// lowered in the same way as in Find, otherwise the value could not be read back.
bool FakeRegistry::Set(RegRoot root, const std::string& path, const std::string& name, Value value) {
  auto key = keys.find(Key(root, path));
  if (key == keys.end()) return false;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  key->second[lower] = std::move(value);
  return true;
}

bool FakeRegistry::SetString(RegRoot root, const std::string& path, const std::string& name,
                             const std::string& text) {
  return Set(root, path, name, {'s', text});
}

bool FakeRegistry::SetBinary(RegRoot root, const std::string& path, const std::string& name,
                             const std::string& bytes) {
  return Set(root, path, name, {'b', bytes});
}

bool FakeRegistry::SetNumber(RegRoot root, const std::string& path, const std::string& name,
                             uint32_t value) {
  return Set(root, path, name, {'d', "", value});
}

std::optional<std::string> FakeRegistry::ReadString(RegRoot root, const std::string& path,
                                                    const std::string& name) {
  const Value* v = Find(root, path, name);
  // A value of another type is reported as missing and not converted.
  if (!v || v->type != 's') return std::nullopt;
  return v->data;
}

bool FakeRegistry::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
  auto key = keys.find(Key(root, path));
  if (key == keys.end()) return false;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key->second.erase(lower) != 0;
}

bool FakeRegistry::DeleteKey(RegRoot root, const std::string& path) {
  std::string key = Key(root, path);
  // A key with subkeys is refused, so a tree has to be deleted from the bottom up. Entries in
  // undeletable must be in the form Key builds, in lower case with the root's number in front.
  if (path.empty() || !keys.count(key) || undeletable.count(key) || !SubKeys(key).empty()) return false;
  keys.erase(key);
  return true;
}

std::optional<std::string> FakeDesktop::ShellFolder(const std::string& name) {
  auto it = shellFolders.find(name);
  if (it == shellFolders.end()) return std::nullopt;
  return it->second;
}

// The result says only whether links are available at all. Whether one was saved shows in
// shortcuts, or as a file in fs.
bool FakeDesktop::WriteShortcut(const Shortcut& link) {
  if (!linksAvailable) return false;
  if (fs && !fs->FolderExists(ParentOf(link.file))) return true;  // the save fails silently
  shortcuts[link.file] = link;
  if (fs) fs->Put(link.file, link.target);
  return true;
}

bool FakeDesktop::Open(const std::string& file, const std::string& parameters, const std::string& folder,
                       WindowState state) {
  if (unstartable.count(file)) return false;
  opened.push_back({file, parameters, folder, state});
  return true;
}

// The checks run from library to entry. An empty entry asks only whether the library loads, and
// just the last case is recorded in calls.
LibraryCall FakeDesktop::CallLibrary(const std::string& path, const std::string& entry) {
  auto it = libraries.find(path);
  if (it == libraries.end()) return LibraryCall::NotLoaded;
  if (entry.empty()) return LibraryCall::Loaded;
  if (!it->second.count(entry)) return LibraryCall::NoEntry;
  calls.emplace_back(path, entry);
  return LibraryCall::Called;
}

// Lists direct children only, folders before files, and needs fs to be set. An empty folder gives
// an empty list, whereas no value means that it could not be listed.
std::optional<std::vector<FolderEntry>> FakeDesktop::ListFolder(const std::string& path) {
  if (unlistable.count(path) || !fs || !fs->FolderExists(path)) return std::nullopt;
  std::vector<FolderEntry> out;
  const std::string inside = path + "\\";
  for (const auto& folder : fs->folders)
    if (folder.rfind(inside, 0) == 0 && folder.find('\\', inside.size()) == std::string::npos)
      out.push_back({folder.substr(inside.size()), true});
  for (const auto& [file, _] : fs->files)
    if (file.rfind(inside, 0) == 0 && file.find('\\', inside.size()) == std::string::npos)
      out.push_back({file.substr(inside.size()), false});
  return out;
}

// The path is recorded even when a locked or read-only file stays in place, so recycled shows
// attempts and fs shows the outcome.
void FakeDesktop::RecycleFile(const std::string& path) {
  recycled.push_back(path);
  if (fs && !fs->locked.count(path) && !fs->readOnlyFiles.count(path)) fs->RemoveFile(path);
}

}  // namespace setup::testing
