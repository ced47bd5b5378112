// End-to-end harness: every test gets its own Wine prefix (a copy of one
// template made per test run), a package folder C:\pkg and helpers to start
// the installer, drive its windows and read what it left behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace setup::wine {

// Button ids of message boxes.
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

struct CommandResult {
  int status = -1;  // exit code, or -1 when it could not run
  std::string out;
};

// The Windows build the tests run: the 32-bit one where this machine can run
// 32-bit code, else the 64-bit one in a 64-bit prefix. Full path of a file
// of that build ("setup.exe", "setup_driver.exe" ...).
std::string WindowsBinary(const std::string& name);
// The bytes of such a file.
std::string WindowsBinaryBytes(const std::string& name);

// The display and template shared by all tests of this process.
void StartDisplay();
void StopDisplay();
int MakeTemplate();

class WineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Unix path of a Windows path on drive C.
  std::string Unix(const std::string& windowsPath) const;
  void WriteFile(const std::string& windowsPath, const std::string& bytes) const;
  std::optional<std::string> ReadFile(const std::string& windowsPath) const;
  bool Exists(const std::string& windowsPath) const;
  // Sets the modification time seconds from now.
  void Touch(const std::string& windowsPath, long secondsFromNow) const;
  std::vector<std::string> List(const std::string& windowsFolder) const;
  // Every file and folder of drive C but the package, as relative Unix paths.
  std::set<std::string> DriveC() const;
  // Waits until the path is gone; false when it is still there.
  bool GoneWithin(const std::string& windowsPath, int seconds) const;

  // C:\pkg with Setup.exe, the script (CR LF added per line) and the files.
  void MakePackage(const std::string& script, const std::map<std::string, std::string>& files = {});
  // A value of a script on drive C.
  std::optional<std::string> Ini(const std::string& windowsPath, const std::string& section,
                                 const std::string& key) const;

  // Starts "wine Setup.exe args" in C:\pkg (or another folder) without waiting.
  void StartSetup(const std::string& args = "", const std::string& folder = "C:\\pkg");
  // Waits for the installer to end; false on timeout.
  bool WaitSetup(int seconds = 60);
  // Ends the installer at once, as a crash or a power cut would.
  void KillSetup();

  // Runs the test driver: wait / gone / click / dump.
  CommandResult Driver(const std::vector<std::string>& args);
  // Dump of a window as lines; empty when it did not come.
  std::string Dump(const std::string& title, int id, int seconds = 30);
  bool Click(const std::string& title, int id, int button, int seconds = 30);
  bool WaitWindow(const std::string& title, int id, int seconds = 30);
  // True once no such window is left.
  bool Gone(const std::string& title, int id, int seconds = 15);

  // Holds a file open, unshared, from a Windows process until Release.
  void Hold(const std::string& windowsPath);
  void Release();

  // A registry string value read through the prefix's reg tool.
  std::optional<std::string> RegQuery(const std::string& key, const std::string& value);
  // Type and data as the reg tool prints them ("REG_DWORD 0x10"); "" when missing.
  std::string RegTyped(const std::string& key, const std::string& value);
  bool RegKeyExists(const std::string& key);
  // The lines of a key's export (keys, values and data), for comparing the
  // registry before and after.
  std::set<std::string> RegSnapshot(const std::string& key);

  // A shortcut read back through the shell's link object: target, args, work,
  // icon, index, hotkey, and show from the file's header. Empty when it
  // cannot be loaded.
  std::map<std::string, std::string> Link(const std::string& windowsPath);
  // A profile value read by the system's own profile functions.
  std::optional<std::string> SystemIni(const std::string& windowsPath, const std::string& section,
                                       const std::string& key);
  // A shell folder of the prefix's user.
  std::string ShellFolder(const std::string& name);

  // Ends every process of the prefix and waits for it.
  void StopWine();
  CommandResult Wine(const std::vector<std::string>& args, const std::string& cwd = "");

  std::string locale_ = "C.UTF-8";
  std::string prefix_;

 private:
  std::map<std::string, std::string> Env() const;
  pid_t setup_ = -1;
  std::vector<pid_t> holders_;
  std::string releaseFile_;
};

// UTF-8 text in the Japanese system code page, as a script on such a system is written.
std::string Utf8ToCp932(const std::string& text);

// Line of a dump for the control id, or "".
std::string ControlLine(const std::string& dump, int id);
// A field ("visible", "y", "text" ...) of a dump line.
std::string Field(const std::string& line, const std::string& name);
int IntField(const std::string& line, const std::string& name);
bool Visible(const std::string& dump, int id);
// Text of the message in a message box dump (its static control).
std::string MessageText(const std::string& dump);

}  // namespace setup::wine
