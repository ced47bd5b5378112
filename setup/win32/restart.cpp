#include "win32/restart.h"

#include "core/script.h"
#include "win32/win_platform.h"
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

}  // namespace setup::win
