// Test driver for the installer under Wine: finds its windows by title and a
// control id, clicks buttons, reads controls and message boxes, and holds
// files open the way another program would.
//
//   setup_driver wait  TITLE ID [SECONDS]   wait for a window ("*": any title) holding control ID
//   setup_driver gone  TITLE ID [SECONDS]   wait until no such window is left
//   setup_driver click TITLE ID BUTTON [SECONDS]
//   setup_driver dump  TITLE ID [SECONDS]   the window and every control (its style in decimal), one line each
//   setup_driver set   TITLE ID TEXT        set the text of control ID
//   setup_driver shot  TITLE ID FILE.bmp    the window as it is on the screen, 24-bit
//   setup_driver key   TITLE ID VK          press and release a virtual key (decimal) where the window's focus is
//   setup_driver hold  PATH RELEASE         keep PATH open, unshared, until RELEASE exists
//   setup_driver link  PATH.lnk             a shortcut's properties, read through the shell's link object
//                                           (the show command from the file's header)
//   setup_driver ini   PATH SECTION KEY     a profile value through the system's own reader; exit 1 when missing
//   setup_driver folder NAME                a shell folder: Programs, Desktop, Startup or SendTo
//   setup_driver erase SCRIPT LINE          the installer's own eraser of a registry line, on the real
//                                           registry, with the registry log of SCRIPT
//
// Only visible top-level windows of the dialog class count: the installer's
// dialogs, its message boxes and the folder browser all are.
// Exit code 0 on success, 2 on a timeout, 3 on bad arguments.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cwchar>
#include <string>
#include <vector>

#include "core/registry.h"
#include "win32/win_platform.h"
#include "win32/win_shell.h"
#include "win32/win_text.h"

namespace {

void Print(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n,
                      nullptr, nullptr);
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
}

std::wstring Escape(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') out += L"\\r";
    else if (c == L'\n') out += L"\\n";
    else if (c == L'\t') out += L"\\t";
    else if (c == L'\\') out += L"\\\\";
    else out += c;
  }
  return out;
}

struct Query {
  std::wstring title;
  int id;
  HWND found = nullptr;
};

std::wstring TitleOf(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

BOOL CALLBACK Match(HWND window, LPARAM data) {
  auto* q = reinterpret_cast<Query*>(data);
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  if (std::wstring(cls) != L"#32770") return TRUE;
  if (q->title != L"*" && TitleOf(window) != q->title) return TRUE;
  if (q->id != 0 && !GetDlgItem(window, q->id)) return TRUE;
  q->found = window;
  return FALSE;
}

HWND Find(const std::wstring& title, int id) {
  Query q{title, id};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

HWND WaitFor(const std::wstring& title, int id, double seconds) {
  DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (HWND w = Find(title, id)) return w;
    if (static_cast<LONG>(GetTickCount() - end) > 0) return nullptr;
    Sleep(100);
  }
}

std::wstring ControlText(HWND control) {
  wchar_t cls[64] = {};
  GetClassNameW(control, cls, 64);
  if (_wcsicmp(cls, L"Edit") == 0) {
    std::vector<wchar_t> buffer(65536);
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                            SMTO_ABORTIFHUNG, 3000, &copied))
      return buffer.data();
  }
  return TitleOf(control);
}

struct DumpState {
  HWND parent;
};

BOOL CALLBACK DumpChild(HWND control, LPARAM data) {
  auto* d = reinterpret_cast<DumpState*>(data);
  if (GetParent(control) != d->parent) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(control, cls, 64);
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, d->parent, reinterpret_cast<POINT*>(&r), 2);
  DWORD_PTR check = 0;
  std::wstring checked = L"-";
  if (_wcsicmp(cls, L"Button") == 0 &&
      SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 3000, &check))
    checked = std::to_wstring(check);
  wchar_t line[512];
  swprintf(line, 512, L"control %d %ls visible=%d enabled=%d checked=%ls x=%ld y=%ld w=%ld h=%ld style=%lu text=",
           GetDlgCtrlID(control), cls, IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0,
           checked.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top,
           static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)));
  Print(line + Escape(ControlText(control)) + L"\n");
  return TRUE;
}

void Dump(HWND window) {
  RECT w, c;
  GetWindowRect(window, &w);
  GetClientRect(window, &c);
  wchar_t line[256];
  swprintf(line, 256, L"window w=%ld h=%ld client_w=%ld client_h=%ld title=", w.right - w.left,
           w.bottom - w.top, c.right, c.bottom);
  Print(line + Escape(TitleOf(window)) + L"\n");
  DumpState d{window};
  EnumChildWindows(window, DumpChild, reinterpret_cast<LPARAM>(&d));
}

bool Shot(HWND window, const std::wstring& file) {
  SetForegroundWindow(window);
  Sleep(500);
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  DWORD stride = ((w * 3 + 3) / 4) * 4, size = stride * h;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + size;
  HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  bool ok = out != INVALID_HANDLE_VALUE;
  if (ok) {
    DWORD written;
    WriteFile(out, &header, sizeof header, &written, nullptr);
    WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
    WriteFile(out, bits, size, &written, nullptr);
    CloseHandle(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

int Hold(const std::wstring& path, const std::wstring& release) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Print(L"cannot open\n");
    return 1;
  }
  Print(L"holding\n");
  while (GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(100);
  CloseHandle(file);
  return 0;
}

int Link(const std::wstring& path) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  int status = 1;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
    wchar_t target[MAX_PATH] = {}, arguments[1024] = {}, work[MAX_PATH] = {}, icon[MAX_PATH] = {};
    int index = 0, show = 0;
    WORD hotKey = 0;
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(arguments, 1024);
    link->GetWorkingDirectory(work, MAX_PATH);
    link->GetIconLocation(icon, MAX_PATH, &index);
    // Wine's link object does not give the show command back after loading:
    // it is read from the file's header (a 32-bit value at 0x3C) instead.
    HANDLE raw = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (raw != INVALID_HANDLE_VALUE) {
      unsigned char header[0x40] = {};
      DWORD read = 0;
      if (ReadFile(raw, header, sizeof header, &read, nullptr) && read == sizeof header)
        show = header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | header[0x3F] << 24;
      CloseHandle(raw);
    }
    link->GetHotkey(&hotKey);
    Print(L"target=" + std::wstring(target) + L"\nargs=" + arguments + L"\nwork=" + work + L"\nicon=" + icon +
          L"\nindex=" + std::to_wstring(index) + L"\nshow=" + std::to_wstring(show) +
          L"\nhotkey=" + std::to_wstring(hotKey) + L"\n");
    status = 0;
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return status;
}

int Ini(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
  const wchar_t* missing = L"\x01missing";
  std::vector<wchar_t> buffer(65536);
  GetPrivateProfileStringW(section.c_str(), key.c_str(), missing, buffer.data(),
                           static_cast<DWORD>(buffer.size()), path.c_str());
  if (std::wstring(buffer.data()) == missing) return 1;
  Print(buffer.data());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 3;
  std::wstring command = argv[1];
  if (command == L"hold" && argc == 4) return Hold(argv[2], argv[3]);
  if (command == L"link" && argc == 3) return Link(argv[2]);
  if (command == L"folder" && argc == 3) {
    auto folder = setup::win::WinDesktop().ShellFolder(setup::win::Utf8(argv[2]));
    if (!folder) return 1;
    Print(setup::win::Wide(*folder));
    return 0;
  }
  if (command == L"erase" && argc == 4) {
    setup::win::WinRegistry registry;
    setup::win::WinFileSystem fs;
    const setup::Script script(fs, setup::win::Utf8(argv[2]));
    return setup::EraseRegistryLine(registry, setup::RegistryLog(script), setup::win::Utf8(argv[3])) ? 0 : 1;
  }
  if (command == L"ini" && argc == 5) return Ini(argv[2], argv[3], argv[4]);
  if (argc < 4) return 3;
  std::wstring title = argv[2];
  int id = _wtoi(argv[3]);
  int timeoutArg = command == L"click" || command == L"shot" || command == L"set" || command == L"key" ? 5 : 4;
  double seconds = argc > timeoutArg ? _wtof(argv[timeoutArg]) : 30;

  if (command == L"gone") {
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    while (Find(title, id)) {
      if (static_cast<LONG>(GetTickCount() - end) > 0) return 2;
      Sleep(100);
    }
    return 0;
  }
  HWND window = WaitFor(title, id, seconds);
  if (!window) return 2;
  if (command == L"wait") return 0;
  if (command == L"dump") {
    Dump(window);
    return 0;
  }
  if (command == L"set" && argc >= 5) {
    DWORD_PTR r;
    return SendMessageTimeoutW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]),
                               SMTO_ABORTIFHUNG, 5000, &r) ? 0 : 1;
  }
  if (command == L"shot" && argc >= 5) return Shot(window, argv[4]) ? 0 : 1;
  if (command == L"key" && argc >= 5) {
    GUITHREADINFO info{sizeof info};
    HWND control = window;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus &&
        (info.hwndFocus == window || IsChild(window, info.hwndFocus)))
      control = info.hwndFocus;
    UINT vk = _wtoi(argv[4]);
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(control, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(control, WM_KEYUP, vk, scan | 1 | (3u << 30));
    return 0;
  }
  if (command == L"click" && argc >= 5) {
    HWND button = GetDlgItem(window, _wtoi(argv[4]));
    if (!button) return 3;
    PostMessageW(button, BM_CLICK, 0, 0);
    return 0;
  }
  return 3;
}
