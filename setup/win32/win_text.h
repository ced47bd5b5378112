// Conversions at the Win32 boundary: UTF-8 inside, UTF-16 for W calls, the
// ANSI code page for the script file.
#pragma once

#include <windows.h>

#include <string>

namespace setup::win {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string Utf8(const wchar_t* wide);

std::string AnsiToUtf8(const std::string& bytes);
std::string Utf8ToAnsi(const std::string& text);

// Text of a window or dialog control.
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& text);

}  // namespace setup::win
