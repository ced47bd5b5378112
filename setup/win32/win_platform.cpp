/*
 * Carries out the core's file, system and registry requests by widening each string for the Win32
 * call and converting results back to UTF-8. Failures come back as false, nullopt, an empty string
 * or an error code rather than as exceptions of this code's own. Most file calls open and close
 * their own handle, but AppendFile keeps one open between calls. WriteFile and RemoveFile
 * therefore close that handle first when it belongs to the same path.
 */
#include "win32/win_platform.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "core/text.h"
#include "win32/win_text.h"

namespace setup::win {

namespace {

// A missing or unreachable path gives INVALID_FILE_ATTRIBUTES, which has all bits set, the
// directory bit too. Callers must test for it before they look at single bits.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

std::string FolderFrom(UINT(WINAPI* get)(LPWSTR, UINT)) {
  // Zeroed, so a call that fails without writing gives an empty string.
  wchar_t buffer[MAX_PATH] = {};
  get(buffer, MAX_PATH);
  return Utf8(buffer);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // At most 1 MiB goes out per call: 2.5 MiB takes writes of 1, 1 and 0.5 MiB. A short write is
    // continued from done, and a write of 0 bytes counts as failure because the loop would
    // otherwise not end. Empty input succeeds without a call.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

std::optional<std::string> WinFileSystem::ReadFile(const std::string& path) {
  // Sharing for writing is needed to read a file that is still open for appending, such as the one
  // behind append_.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  bool ok = true;
  // Success with 0 bytes read is the end of the file. An error part way drops what was read, so
  // callers get the whole content or nullopt; an empty file gives an empty string.
  while ((ok = ::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

void WinFileSystem::CloseAppendHandle() {
  // Handle and path are reset together, so an empty appendPath_ goes with no open handle and a
  // second call does nothing.
  if (append_ != INVALID_HANDLE_VALUE) CloseHandle(append_);
  append_ = INVALID_HANDLE_VALUE;
  appendPath_.clear();
}

bool WinFileSystem::WriteFile(const std::string& path, const std::string& bytes) {
  // The old file is replaced below; a handle kept open on it would append to
  // the replaced file.
  if (path == appendPath_) CloseAppendHandle();
  // Written beside and moved over the old file, so a failed write never
  // leaves half a script.
  std::wstring target = Wide(path);
  // In the same folder, so the move stays on one volume and is a rename; without
  // MOVEFILE_COPY_ALLOWED a move to another volume would fail. A leftover ".new" file is
  // overwritten.
  std::wstring temp = target + L".new";
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes);
  // CloseHandle stands first so that it runs even after a failed write. The file was opened
  // without sharing and must be closed before it can be moved or deleted.
  ok = CloseHandle(file) && ok;
  if (ok) ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

bool WinFileSystem::AppendFile(const std::string& path, const std::string& bytes) {
  if (path != appendPath_) {
    CloseAppendHandle();
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes each write land at the current end of the
    // file, even if another process has added to it meanwhile.
    append_ = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (append_ == INVALID_HANDLE_VALUE) return false;
    appendPath_ = path;
  }
  if (WriteAll(append_, bytes)) return true;
  // Dropping the handle after a failed write makes the next call open the file afresh.
  CloseAppendHandle();
  return false;
}

// The win:: prefix picks the free function; without it the method would call itself.
std::string WinFileSystem::AnsiToUtf8(const std::string& bytes) { return win::AnsiToUtf8(bytes); }
std::string WinFileSystem::Utf8ToAnsi(const std::string& text) { return win::Utf8ToAnsi(text); }

bool WinFileSystem::FileExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFileSystem::FolderExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFileSystem::CreateFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr);
}

bool WinFileSystem::RemoveFile(const std::string& path) {
  // The kept handle does not share deletion, so DeleteFileW would fail while it is open.
  if (path == appendPath_) CloseAppendHandle();
  return DeleteFileW(Wide(path).c_str());
}

bool WinFileSystem::RemoveFolder(const std::string& path) {
  return RemoveDirectoryW(Wide(path).c_str());
}

std::optional<int64_t> WinFileSystem::ReadableWriteTime(const std::string& path) {
  // Opening for reading is part of the test: a file that exists but cannot be read gives nullopt
  // as well.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  FILETIME written{};
  BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  // Joins the two halves into one count of 100-nanosecond steps: high 1 and low 5 give 4294967301.
  return (static_cast<int64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}

uint32_t WinFileSystem::CopyOver(const std::string& source, const std::string& destination) {
  if (CopyFileW(Wide(source).c_str(), Wide(destination).c_str(), FALSE)) return 0;
  DWORD error = GetLastError();
  // 0 means success to the caller, so a failure that left no error code is reported as
  // ERROR_GEN_FAILURE.
  return error ? error : ERROR_GEN_FAILURE;
}

void WinFileSystem::SetNormalAttributes(const std::string& path) {
  SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

std::optional<std::string> WinFileSystem::MakeTempFile(const std::string& folder,
                                                       const std::string& prefix) {
  wchar_t buffer[MAX_PATH] = {};
  // With 0 as the number, Windows picks a free name and creates the empty file to reserve it;
  // removing it is up to the caller.
  if (!GetTempFileNameW(Wide(folder).c_str(), Wide(prefix).c_str(), 0, buffer)) return std::nullopt;
  return Utf8(buffer);
}

std::string WinFileSystem::ShortPath(const std::string& path) {
  wchar_t buffer[MAX_PATH] = {};
  DWORD n = GetShortPathNameW(Wide(path).c_str(), buffer, MAX_PATH);
  // A buffer that is too small makes n the size needed, so n >= MAX_PATH means no usable text and
  // the long path is returned.
  return n == 0 || n >= MAX_PATH ? path : Utf8(buffer);
}

std::string WinSystem::SystemFolder() { return FolderFrom(GetSystemDirectoryW); }
std::string WinSystem::WindowsFolder() { return FolderFrom(GetWindowsDirectoryW); }

std::string WinSystem::DesktopFolder() {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return {};
  std::string folder = Utf8(buffer);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::optional<std::string> WinSystem::ProgramFilesDir() {
  auto value = ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                  "ProgramFilesDir");
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::string WinSystem::ProgramForFile(const std::string& file, const std::string& folder) {
  wchar_t buffer[MAX_PATH] = {};
  HINSTANCE r = FindExecutableW(Wide(file).c_str(), Wide(folder).c_str(), buffer);
  // FindExecutableW returns a value above 32 on success; lower values are error codes, not
  // handles.
  return reinterpret_cast<INT_PTR>(r) > 32 ? Utf8(buffer) : std::string();
}

std::optional<std::string> WinSystem::ClassesRootDefault(const std::string& key) {
  HKEY k;
  // Opened first to tell two cases apart that ReadRegistryString reports alike: a missing key
  // gives nullopt, a key without a default string gives "".
  if (key.empty() || RegOpenKeyExW(HKEY_CLASSES_ROOT, Wide(key).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
    return std::nullopt;
  RegCloseKey(k);
  return ReadRegistryString(HKEY_CLASSES_ROOT, key, "").value_or("");
}

bool WinSystem::FileExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinSystem::IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WinSystem::ErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  // A code the system has no text for, say 12345, becomes "Error 12345". The line break is added
  // below only when missing, so the result ends with exactly the break it needs.
  std::string out = n ? Utf8(text) : "Error " + std::to_string(code);
  if (text) LocalFree(text);
  if (out.empty() || out.back() != '\n') out += "\r\n";
  return out;
}

bool WinSystem::DelayedMove(const std::string& source, const std::optional<std::string>& target) {
  std::wstring to = target ? Wide(*target) : std::wstring();
  DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT | (target ? MOVEFILE_REPLACE_EXISTING : 0);
  // A null target asks Windows to delete source at the next start instead of moving it.
  return MoveFileExW(Wide(source).c_str(), target ? to.c_str() : nullptr, flags);
}

// 932 is the Japanese Shift-JIS code page. The OEM code page follows the system locale, not the
// language of the user interface.
bool WinSystem::Japanese() { return GetOEMCP() == 932; }

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& value) {
  HKEY k;
  if (RegOpenKeyExW(root, Wide(key).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
  std::wstring name = Wide(value);
  DWORD type = 0, size = 0;
  LONG r = RegQueryValueExW(k, name.c_str(), nullptr, &type, nullptr, &size);
  std::optional<std::string> out;
  if (r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // A stored string may lack its final zero, so one element is held back from the call and stays
    // zero. A size of 10 bytes gives 7 elements, of which 12 bytes are offered. A value that
    // outgrows this between the two queries gives nullopt. Variables in a REG_EXPAND_SZ value are
    // not expanded.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &bytes) == ERROR_SUCCESS)
      out = Utf8(buffer.data());
  }
  RegCloseKey(k);
  return out;
}

std::string ProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A cut-off path fills the whole buffer and returns its size, so only a smaller n is complete.
    // The buffer doubles from 260 to 520, 1040 and so on.
    if (n < buffer.size()) return Utf8(buffer.data());
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentFolder() {
  wchar_t buffer[MAX_PATH] = {};
  DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
  return n == 0 || n >= MAX_PATH ? std::string() : Utf8(buffer);
}

}  // namespace setup::win
