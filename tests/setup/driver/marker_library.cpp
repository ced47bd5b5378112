// Stand-in for a library the installer calls: Mark() creates
// "<own path>.called". Built a second time without the export.
#include <windows.h>

#include <string>

#ifdef WITH_MARK
namespace {
HMODULE g_self;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_self = self;
  return TRUE;
}

extern "C" __declspec(dllexport) void Mark() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_self, path, MAX_PATH);
  HANDLE file = CreateFileW((std::wstring(path) + L".called").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}
#else
extern "C" __declspec(dllexport) void Other() {}
#endif
