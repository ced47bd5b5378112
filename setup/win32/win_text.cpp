/*
 * Converts text by way of UTF-16: the public functions choose a code page and two private helpers
 * measure, allocate and convert. Nothing is kept between calls.
 */
#include "win32/win_text.h"

#include <vector>

namespace setup::win {

namespace {

// The first call returns the size, the second fills the string. Passing the byte count keeps
// embedded zeros and adds no terminator.
std::wstring ToWide(UINT codePage, const std::string& bytes) {
  // Needed because the API rejects a length of 0.
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Wide(const std::string& utf8) { return ToWide(CP_UTF8, utf8); }
std::string Utf8(const std::wstring& wide) { return FromWide(CP_UTF8, wide); }
// Null gives an empty string; otherwise reading stops at the first zero.
std::string Utf8(const wchar_t* wide) { return wide ? Utf8(std::wstring(wide)) : std::string(); }

std::string AnsiToUtf8(const std::string& bytes) { return Utf8(ToWide(CP_ACP, bytes)); }
std::string Utf8ToAnsi(const std::string& text) { return FromWide(CP_ACP, Wide(text)); }

std::string WindowText(HWND window) {
  int n = GetWindowTextLengthW(window);
  // One extra element for the terminator, so an untitled window still has a valid buffer.
  std::vector<wchar_t> buffer(n + 1);
  GetWindowTextW(window, buffer.data(), n + 1);
  return Utf8(buffer.data());
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
  SetWindowTextW(window, Wide(text).c_str());
}

}  // namespace setup::win
