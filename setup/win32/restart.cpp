#include "win32/restart.h"

#include <memory>

#include "core/script.h"
#include "core/text.h"
#include "core/uninstall.h"
#include "core/wininit.h"
#include "win32/win_platform.h"
#include "win32/win_shell.h"
#include "win32/win_text.h"

namespace setup::win {

bool StartSecondProcess(const std::string& program, const std::string& word, int showState) {
  // Quoted, so a folder with blanks cannot start a different program.
  std::wstring command = L"\"" + Wide(program) + L"\" " + Wide(word);
  std::wstring folder = Wide(CurrentFolder().substr(0, 3));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showState);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | IDLE_PRIORITY_CLASS, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi))
    return false;
  SetThreadPriority(pi.hThread, THREAD_PRIORITY_IDLE);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

namespace {

void RestartSystem() {
  HANDLE token;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
  }
  // Never forced: programs with unsaved work may refuse.
  ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION |
                                SHTDN_REASON_FLAG_PLANNED);
}

}  // namespace

void AskRestart(Msg question, const std::string& caption, bool japanese) {
  int answer = MessageBoxW(nullptr, Wide(Text(question, japanese)).c_str(), Wide(caption).c_str(),
                           MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
  if (answer == IDYES) RestartSystem();
}

int RunRebootInstance(const std::string& scriptPath) {
  Sleep(5000);
  WinFileSystem fs;
  WinSystem sys;
  Script script(fs, scriptPath);
  AskRestart(Msg::RestartAfterCopy, script.ReadString("Setup", "Name"), sys.Japanese());
  return 0;
}

namespace {

// The batch file in the console's code page; nullopt when a character has no
// exact form there, since cmd would then read another path.
std::optional<std::string> OemBytes(const std::string& text) {
  std::wstring wide = Wide(text);
  if (wide.empty()) return std::string();
  BOOL lossy = FALSE;
  int size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()),
                                 nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) return std::nullopt;
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), out.data(),
                      size, nullptr, &lossy);
  return out;
}

}  // namespace

int RunRemoveInstance(const std::string& programPath) {
  Sleep(5000);
  WinFileSystem fs;
  WinSystem sys;
  // The uninstall sends its script away before it starts this process; a
  // script still beside the program means this is no finished uninstall.
  if (fs.FileExists(JoinPath(ParentOf(programPath), "Setup.ini"))) return 0;
  WinDesktop desktop;
  const std::vector<std::string> system = SystemFolders(sys, desktop);
  std::vector<std::string> parents;
  wchar_t buffer[4096] = {};
  DWORD length = GetEnvironmentVariableW(kParentsVariable, buffer, 4096);
  std::string list = length > 0 && length < 4096 ? Utf8(buffer) : std::string();
  for (size_t start = 0, end; (end = list.find('|', start)) != std::string::npos; start = end + 1)
    if (std::string folder = list.substr(start, end - start); !ProtectedFolder(folder, system))
      parents.push_back(folder);
  auto text = SelfRemovalBatch(programPath, parents);
  auto bytes = text ? OemBytes(*text) : std::nullopt;
  const std::string drive = CurrentFolder().substr(0, 2);
  const std::string batch = drive + "\\delus.bat";
  if (bytes && drive.size() == 2 && drive[1] == ':' && fs.WriteFile(batch, *bytes) &&
      StartSecondProcess(JoinPath(sys.SystemFolder(), "cmd.exe"), "/d /c \"" + batch + "\"", SW_HIDE))
    return 0;
  // A path cmd would not take literally, or no batch file: the system
  // removes both at the next start instead.
  ScheduleAtRestart(fs, sys, programPath, std::nullopt);
  if (!ProtectedFolder(ParentOf(programPath), system)) ScheduleAtRestart(fs, sys, ParentOf(programPath), std::nullopt);
  return 0;
}

}  // namespace setup::win
