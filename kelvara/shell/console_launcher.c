/* kelvara.com, beside kelvara.exe on Windows. Typed as "kelvara" in cmd.exe or PowerShell it is found
   before the window program (.COM comes first in PATHEXT); it runs kelvara.exe on this console with
   the same words and hands back its exit code, which the shell would not wait for from a window
   program. */
#include <windows.h>

#include <wchar.h>

int main(void)
{
    wchar_t program[32768];
    const DWORD length = GetModuleFileNameW(NULL, program, 32768 - 1);
    if (length < 4 || length >= 32768 - 1) return 1;
    wcscpy(program + length - 4, L".exe");

    /* The words after this program's own name, as typed. */
    const wchar_t *rest = GetCommandLineW();
    if (*rest == L'"') {
        ++rest;
        while (*rest && *rest != L'"') ++rest;
        if (*rest) ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t') ++rest;
    }
    static wchar_t line[32768 + 32768 + 3];
    if (wcslen(program) + wcslen(rest) + 3 > sizeof line / sizeof line[0]) return 1;
    line[0] = L'"';
    wcscpy(line + 1, program);
    wcscat(line, L"\"");
    wcscat(line, rest);

    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(program, line, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process)) return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)code;
}
