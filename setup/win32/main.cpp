// Program start of the installer: command-line modes, the background window
// and its message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "core/command_line.h"
#include "core/messages.h"
#include "core/page_items.h"
#include "core/script.h"
#include "core/self_check.h"
#include "core/resource_ids.h"
#include "core/text.h"
#include "win32/main_dialog.h"
#include "win32/page_surface.h"
#include "win32/restart.h"
#include "win32/win_platform.h"
#include "win32/win_text.h"

namespace {

constexpr UINT_PTR kStartTimer = 1;
// The wait between creating the background window and opening the main dialog, which
// BackgroundProc starts when the timer fires.
constexpr UINT kStartDelayMs = 2000;

// Filled in wWinMain before the window exists; the timer handler adds the background handle.
// MainDialog keeps a reference to it, so it must outlive the dialog.
setup::win::StartContext g_context;
// Null when the script asks for no picture. BackgroundProc then neither resizes nor shows the
// window here and leaves painting to the default dialog handling.
std::unique_ptr<setup::win::PagePicture> g_background;

// The [Back] items painted once into a screen-sized picture.
void PaintBackground(const std::string& scriptPath) {
  setup::win::WinFileSystem fs;
  setup::win::WinSystem sys;
  setup::Script script(fs, scriptPath);
  // Both conditions are needed: a nonzero Do in [Back] and an item numbered 0.
  if (script.ReadInt("Back", "Do", 0) == 0 || !script.Has("Back", "0")) return;
  g_background = std::make_unique<setup::win::PagePicture>(GetSystemMetrics(SM_CXSCREEN),
                                                           GetSystemMetrics(SM_CYSCREEN));
  setup::win::PaintPicture(*g_background, {fs, sys, script.ReadString("Root", "Named")},
                           script.ReadList("Back"));
}

INT_PTR CALLBACK BackgroundProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetTimer(window, kStartTimer, kStartDelayMs, nullptr);
      if (g_background)
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, g_background->Rect().right, g_background->Rect().bottom,
                     SWP_SHOWWINDOW);
      return TRUE;
    case WM_ERASEBKGND:
      if (!g_background) break;
      // A dialog procedure hands back a message result through DWLP_MSGRESULT, as its return value
      // only says whether the message was handled. The 1 means erased, so the default brush does
      // not flash before the picture.
      SetWindowLongPtrW(window, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT: {
      if (!g_background) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      g_background->CopyTo(dc, ps.rcPaint);
      EndPaint(window, &ps);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam != kStartTimer) break;
      // Stopped before the modal dialog opens, because that dialog dispatches timer messages too
      // and another tick would open a second one.
      KillTimer(window, kStartTimer);
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      g_context.background = window;
      // Blocks until the main dialog has closed. The quit message posted by its WM_DESTROY then
      // ends the loop in wWinMain.
      setup::win::RunMainDialog(g_context);
      return TRUE;
  }
  return FALSE;
}

// A damaged download or an infected file shows itself here before it
// installs anything; the user decides what to do with the warning.
void WarnIfChanged(const std::string& programPath) {
  setup::win::WinFileSystem fs;
  auto image = fs.ReadFile(programPath);
  // Only an image that was read and is not reported as Changed passes silently; an unreadable file
  // gets the same warning.
  if (image && setup::CheckImage(*image) != setup::SelfCheck::Changed) return;
  bool japanese = setup::win::WinSystem().Japanese();
  MessageBoxW(nullptr, setup::win::Wide(setup::Text(setup::Msg::ProgramChanged, japanese)).c_str(),
              L"Setup", MB_OK | MB_ICONWARNING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  g_context.programPath = setup::win::ProgramPath();
  if (g_context.programPath.empty()) return 1;
  WarnIfChanged(g_context.programPath);
  g_context.scriptPath = setup::JoinPath(setup::ParentOf(g_context.programPath), "Setup.ini");
  g_context.commandLine = setup::ParseCommandLine(setup::win::Utf8(commandLine));

  switch (g_context.commandLine.mode) {
    case setup::StartMode::Reboot:
      return setup::win::RunRebootInstance(g_context.scriptPath);
    // Leaves before the script check below, because RunMainDialog recycles Setup.ini before it
    // starts the second process with "remove".
    case setup::StartMode::Remove:
      return setup::win::RunRemoveInstance(g_context.programPath);
    case setup::StartMode::Normal:
      break;
  }
  // Without a script there is nothing to install; going on would install
  // into the drive root and register it.
  // A script that does not decode is never written, so the installer stops
  // before its first write.
  setup::win::WinFileSystem fs;
  auto bytes = fs.ReadFile(g_context.scriptPath);
  auto text = bytes ? setup::DecodeScript(fs, *bytes).text : std::nullopt;
  if (!bytes || !text || setup::Trim(*text).empty()) {
    bool japanese = setup::win::WinSystem().Japanese();
    // Bytes without decoded text give ScriptUndecodable; an unreadable file and one that is blank
    // after trimming both give ScriptMissing.
    setup::Msg problem = bytes && !text ? setup::Msg::ScriptUndecodable : setup::Msg::ScriptMissing;
    MessageBoxW(nullptr, setup::win::Wide(setup::Text(problem, japanese) + g_context.scriptPath).c_str(),
                L"Setup", MB_OK | MB_ICONERROR);
    return 1;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  PaintBackground(g_context.scriptPath);
  HWND background = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_BACKGROUND), nullptr,
                                       BackgroundProc, 0);
  if (background) {
    MSG msg;
    // GetMessageW returns 0 for the quit message and -1 on an error, so testing for above zero
    // ends the loop in both cases.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (IsDialogMessageW(background, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DestroyWindow(background);
  }
  // Released only after the window is destroyed, since WM_PAINT copies from this picture.
  g_background.reset();
  CoUninitialize();
  return 0;
}
