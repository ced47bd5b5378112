#include "core/fake_platform.h"

#include "core/text.h"

namespace setup::testing {

namespace {
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kFileNotFound = 2;
}  // namespace

std::optional<std::string> FakeFileSystem::ReadFile(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end() || locked.count(path)) return std::nullopt;
  return it->second.bytes;
}

bool FakeFileSystem::WriteFile(const std::string& path, const std::string& bytes) {
  if (locked.count(path)) return false;
  files[path].bytes = bytes;
  return true;
}

bool FakeFileSystem::AppendFile(const std::string& path, const std::string& bytes) {
  if (locked.count(path)) return false;
  files[path].bytes += bytes;
  return true;
}

bool FakeFileSystem::FolderExists(const std::string& path) {
  return folders.count(path) != 0 || (path.size() == 2 && path[1] == ':');
}

bool FakeFileSystem::CreateFolder(const std::string& path) {
  std::string parent = ParentOf(path);
  if (FolderExists(path) || !FolderExists(parent) || readOnlyFolders.count(parent)) return false;
  folders.insert(path);
  return true;
}

std::optional<int64_t> FakeFileSystem::ReadableWriteTime(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end() || locked.count(path)) return std::nullopt;
  return it->second.time;
}

uint32_t FakeFileSystem::CopyOver(const std::string& source, const std::string& destination) {
  auto it = files.find(source);
  if (it == files.end() || locked.count(source)) return kFileNotFound;
  if (locked.count(destination)) return kSharingViolation;
  if (!FolderExists(ParentOf(destination))) return kPathNotFound;
  files[destination] = it->second;
  return 0;
}

std::optional<std::string> FakeFileSystem::MakeTempFile(const std::string& folder,
                                                        const std::string& prefix) {
  if (!FolderExists(folder)) return std::nullopt;
  std::string path = JoinPath(folder, prefix + std::to_string(++tempCounter) + ".tmp");
  files[path] = {};
  return path;
}

}  // namespace setup::testing
