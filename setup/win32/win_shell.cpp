/*
 * Carries out the core's registry and desktop requests. Registry methods open the key for a single
 * call, mostly through Key, whose destructor closes it; the three setters share SetValue, and
 * changes to values are flushed before the method returns. Shortcuts and opened files each run
 * inside their own ComScope, which must outlast the interfaces used in it. WinDesktop's dialogs
 * and shell calls take owner_ as their parent window.
 */
#include "win32/win_shell.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "core/text.h"
#include "win32/win_platform.h"
#include "win32/win_text.h"

namespace setup::win {

namespace {

HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::Users: return HKEY_USERS;
    case RegRoot::PerformanceData: return HKEY_PERFORMANCE_DATA;
    case RegRoot::DynData: return HKEY_DYN_DATA;
    // LocalMachine leaves the switch for the final return, which also catches a value outside the
    // enumeration.
    case RegRoot::LocalMachine: break;
  }
  return HKEY_LOCAL_MACHINE;
}

// An open key, closed when it goes out of scope; the root itself for "".
class Key {
 public:
  Key(RegRoot root, const std::string& path, REGSAM access) {
    if (path.empty()) {
      // The predefined roots are always open and not ours to close, so owned_ is cleared. The
      // access argument plays no part here.
      key_ = RootKey(root);
      owned_ = false;
    } else if (RegOpenKeyExW(RootKey(root), Wide(path).c_str(), 0, access, &key_) != ERROR_SUCCESS) {
      // Null is the one sign of failure that operator bool tests, so it is set again whatever the
      // failed call left behind.
      key_ = nullptr;
    }
  }
  ~Key() {
    if (key_ && owned_) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  bool owned_ = true;
};

bool SetValue(RegRoot root, const std::string& path, const std::string& name, DWORD type,
              const void* data, size_t size) {
  // Opens an existing key and does not create one, so CreateKey has to come before the first
  // value. The size is in bytes and, for REG_SZ, includes the final zero.
  Key key(root, path, KEY_SET_VALUE);
  if (!key) return false;
  bool ok = RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                           static_cast<DWORD>(size)) == ERROR_SUCCESS;
  // Writes the change to disk now rather than at the system's leisure, which costs time per value.
  // Its result does not affect ok.
  RegFlushKey(key.get());
  return ok;
}

int ShowCommand(WindowState state) {
  switch (state) {
    case WindowState::Hidden: return SW_HIDE;
    case WindowState::Minimised: return SW_SHOWMINIMIZED;
    case WindowState::Maximised: return SW_SHOWMAXIMIZED;
    case WindowState::MinimisedNoActivate: return SW_SHOWMINNOACTIVE;
    case WindowState::Normal: break;
  }
  return SW_SHOWNORMAL;
}

// The component runtime is set up and released around each shell item, so a
// failure with one item leaves the next one a fresh start.
class ComScope {
 public:
  // S_FALSE, for a thread that is already set up, counts as success and needs its own
  // CoUninitialize. A failure such as a different threading model must not be balanced, which is
  // why ok_ is kept.
  ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (ok_) CoUninitialize();
  }

 private:
  bool ok_;
};

}  // namespace

bool WinRegistry::CreateKey(RegRoot root, const std::string& path) {
  // The root itself is always there, so there is nothing to create.
  if (path.empty()) return true;
  HKEY key;
  // Missing keys along the path are created too, and a key that already exists is opened, so true
  // does not mean that the key is new.
  if (RegCreateKeyExW(RootKey(root), Wide(path).c_str(), 0, nullptr, 0, KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool WinRegistry::KeyExists(RegRoot root, const std::string& path) {
  return static_cast<bool>(Key(root, path, KEY_READ));
}

std::optional<Registry::KeyCounts> WinRegistry::CountKey(RegRoot root, const std::string& path) {
  Key key(root, path, KEY_READ);
  if (!key) return std::nullopt;
  DWORD subKeys = 0, values = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  // Only direct sub keys and values are counted, not those further down.
  return KeyCounts{subKeys, values};
}

std::optional<std::string> WinRegistry::FirstSubKey(RegRoot root, const std::string& path) {
  Key key(root, path, KEY_READ);
  if (!key) return std::nullopt;
  wchar_t name[256];
  // A key name has at most 255 characters, plus the final zero. Index 0 is asked for each time, so
  // once that sub key has been deleted the next call gives another one.
  DWORD size = 256;
  if (RegEnumKeyExW(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  return Utf8(name);
}

bool WinRegistry::SetString(RegRoot root, const std::string& path, const std::string& name,
                            const std::string& text) {
  std::wstring w = Wide(text);
  // The final zero belongs to the stored data: "abc" is written as 4 characters, 8 bytes.
  return SetValue(root, path, name, REG_SZ, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
}

bool WinRegistry::SetBinary(RegRoot root, const std::string& path, const std::string& name,
                            const std::string& bytes) {
  return SetValue(root, path, name, REG_BINARY, bytes.data(), bytes.size());
}

bool WinRegistry::SetNumber(RegRoot root, const std::string& path, const std::string& name,
                            uint32_t value) {
  DWORD v = value;
  return SetValue(root, path, name, REG_DWORD, &v, sizeof v);
}

std::optional<std::string> WinRegistry::ReadString(RegRoot root, const std::string& path,
                                                   const std::string& name) {
  return ReadRegistryString(RootKey(root), path, name);
}

bool WinRegistry::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
  Key key(root, path, KEY_SET_VALUE);
  if (!key) return false;
  // A value that was not there gives false, just like a refused deletion; HasValue tells the two
  // apart.
  bool ok = RegDeleteValueW(key.get(), Wide(name).c_str()) == ERROR_SUCCESS;
  RegFlushKey(key.get());
  return ok;
}

bool WinRegistry::HasValue(RegRoot root, const std::string& path, const std::string& name) {
  Key key(root, path, KEY_QUERY_VALUE);
  // With no buffer and no size the query only checks that the value exists, whatever its type.
  return key && RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool WinRegistry::DeleteKey(RegRoot root, const std::string& path) {
  // An empty path would name the root, which must not be deleted.
  if (path.empty()) return false;
  // RegDeleteKeyW refuses a key that still has sub keys, so a tree must be removed from the bottom
  // up.
  bool ok = RegDeleteKeyW(RootKey(root), Wide(path).c_str()) == ERROR_SUCCESS;
  // The deleted key can no longer be opened, so the flush goes through its parent.
  Key parent(root, ParentOf(path), KEY_READ);
  if (parent) RegFlushKey(parent.get());
  return ok;
}

std::optional<std::string> WinDesktop::ShellFolder(const std::string& name) {
  int id = 0;
  if (name == "Programs") id = CSIDL_PROGRAMS;
  else if (name == "Desktop") id = CSIDL_DESKTOPDIRECTORY;
  else if (name == "Startup") id = CSIDL_STARTUP;
  else if (name == "SendTo") id = CSIDL_SENDTO;
  else return std::nullopt;
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, buffer)) || !buffer[0])
    return std::nullopt;
  // Trailing backslashes are cut, but not from a drive root: "C:\Users\" becomes "C:\Users", while
  // "C:\" with its 3 characters stays whole, since "C:" would mean the current folder of that
  // drive.
  std::string folder = Utf8(buffer);
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool WinDesktop::WriteShortcut(const Shortcut& link) {
  // Declared first so that it is destroyed last; both interfaces are released by hand before the
  // runtime goes.
  ComScope com;
  IShellLinkW* shell = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shell))))
    return false;
  shell->SetShowCmd(ShowCommand(link.show));
  shell->SetArguments(Wide(link.arguments).c_str());
  if (link.hotKey) shell->SetHotkey(link.hotKey);
  shell->SetPath(Wide(link.target).c_str());
  // Without an icon location the shell shows the icon of the target.
  if (!link.iconFile.empty()) shell->SetIconLocation(Wide(link.iconFile).c_str(), link.iconIndex);
  shell->SetWorkingDirectory(Wide(link.workingFolder).c_str());
  IPersistFile* file = nullptr;
  // Saving is done through a second interface of the same object. It holds its own reference and
  // so needs its own Release.
  if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    file->Save(Wide(link.file).c_str(), TRUE);
    file->Release();
  }
  shell->Release();
  return true;
}

bool WinDesktop::Open(const std::string& file, const std::string& parameters, const std::string& folder,
                      WindowState state) {
  // Opening a file can run shell extensions that need COM. Because the scope ends on return,
  // SEE_MASK_NOASYNC makes the call wait until the launch has been handed over.
  ComScope com;
  // The structure holds only pointers, so these strings must live until ShellExecuteExW returns.
  std::wstring wFile = Wide(file), wParameters = Wide(parameters), wFolder = Wide(folder);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Our own message reports a failure; the shell's would be a second box.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.hwnd = owner_;
  info.lpFile = wFile.c_str();
  info.lpParameters = parameters.empty() ? nullptr : wParameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : wFolder.c_str();
  info.nShow = ShowCommand(state);
  return ShellExecuteExW(&info) != FALSE;
}

LibraryCall WinDesktop::CallLibrary(const std::string& path, const std::string& entry) {
  // A library that cannot be loaded goes into our own list; the system's
  // error box would come on top of it.
  UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryW(Wide(path).c_str());
  // The error mode applies to the whole process, so the old one is put back straight after the
  // load, before any result is looked at.
  SetErrorMode(errorMode);
  if (!library) return LibraryCall::NotLoaded;
  LibraryCall result = LibraryCall::Loaded;
  // An empty entry only tests whether the library and what it depends on can be loaded.
  if (!entry.empty()) {
    FARPROC function = GetProcAddress(library, entry.c_str());
    if (function) {
      // The function is called without arguments and its result is dropped, so Called says that it
      // ran, not that it succeeded.
      reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(function))();
      result = LibraryCall::Called;
    } else {
      result = LibraryCall::NoEntry;
    }
  }
  // Must follow the call, since freeing the library may unmap the function's code.
  FreeLibrary(library);
  return result;
}

std::optional<std::vector<FolderEntry>> WinDesktop::ListFolder(const std::string& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Wide(JoinPath(path, "*")).c_str(), &data);
  // nullopt means the search could not start. An ordinary empty folder still lists "." and "..",
  // so it gives an empty vector instead.
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<FolderEntry> out;
  do {
    std::wstring name = data.cFileName;
    // In a do loop, continue goes on to the condition, so FindNextFileW still advances past a
    // skipped entry.
    if (name == L"." || name == L"..") continue;
    // Links to other folders are not followed: one that points back up
    // would make the search endless.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    out.push_back({Utf8(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return out;
}

void WinDesktop::RecycleFile(const std::string& path) {
  // pFrom is a list of names and needs two zeros at its end: one is pushed below, the other comes
  // from c_str(). With one alone the shell would read on past the string.
  std::wstring from = Wide(path);
  from.push_back(L'\0');  // the list ends with an empty name
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner_;
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // FOF_ALLOWUNDO sends the file to the recycle bin and needs a full path to do so. The other
  // flags suppress questions, progress and error boxes.
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationW(&op);
}

void WinDesktop::ShowMessage(const std::string& text, const std::string& caption, Icon icon) {
  MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(),
              MB_OK | (icon == Icon::Warning ? MB_ICONWARNING : 0));
}

}  // namespace setup::win
