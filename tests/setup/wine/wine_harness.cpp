/*
 * Gives each test a Wine prefix of its own, runs the installer and helper programs in it, and
 * reads the outcome from the Unix side, through Wine's reg or through a driver program inside the
 * prefix. MakeTemplate builds one prefix beforehand; SetUp copies it under /tmp, and TearDown
 * stops Wine and deletes the copy. StartDisplay has to set DISPLAY before a test begins.
 * RunCommand waits and collects output, while the installer and the file holders run in the
 * background, with their process ids in setup_ and holders_. ControlLine and Field pick apart the
 * driver's window dumps.
 */
#include "wine/wine_harness.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>


extern char** environ;

namespace setup::wine {

namespace fs = std::filesystem;

namespace {

// Stays -1 until Xvfb has reported its display number, so StopDisplay does nothing after a failed
// start.
pid_t g_display = -1;

// The three values belong together: the loader, the WINEARCH of the prefix and the folder of test
// programs must agree on 32 or 64 bits.
struct WineHost {
  std::string wine;
  std::string arch;
  std::string binaries;
};

// Callers fill this by position, argv, env, cwd, so the order of the fields matters. env is added
// to the inherited environment and doesn't replace it; an empty cwd keeps the current folder.
struct Spawn {
  std::vector<std::string> argv;
  std::map<std::string, std::string> env;
  std::string cwd;
  int stdoutFd = -1;  // -1: /dev/null
  int stderrFd = -1;  // -1: /dev/null
};

// Returns the child's id at once, or -1 if fork fails. The child never returns from here: it
// becomes the program, or exits with 126 if the folder can't be entered and 127 if the program
// can't be run.
pid_t Start(const Spawn& s) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // A group of its own lets a timeout kill the program together with the children that stay in its
  // group, through kill(-pid).
  setpgid(0, 0);
  // Debian's 64-bit Wine loader has no preloader. It sits at 0x7d000000, and the kernel starts its
  // heap anywhere in the gigabyte above. About one start in 1,700 the heap covers 0x7ffe0000,
  // where Wine must map its shared user data, and the program dies before it runs. An
  // unrandomised layout puts the heap right after the loader, every time.
  personality(personality(0xffffffff) | ADDR_NO_RANDOMIZE);
  for (const auto& [k, v] : s.env) setenv(k.c_str(), v.c_str(), 1);
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run or be written twice.
  if (!s.cwd.empty() && chdir(s.cwd.c_str()) != 0) _exit(126);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(s.stdoutFd >= 0 ? s.stdoutFd : null, 1);
  dup2(s.stderrFd >= 0 ? s.stderrFd : null, 2);
  std::vector<char*> argv;
  for (const auto& a : s.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Waits for a child; kills its group after the timeout. Exit code or -1.
int WaitChild(pid_t pid, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // A death by signal gives -1 just like a timeout; callers can't tell the two apart.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > end) {
      kill(-pid, SIGKILL);
      // Collects the killed child, so that it doesn't remain as a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Takes the Spawn by value because it puts its own pipe in stdoutFd. Standard error still goes
// where the caller set it, by default to /dev/null. A timeout or a death by signal gives status
// -1, with the output read so far kept.
CommandResult RunCommand(Spawn s, int seconds) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  s.stdoutFd = fds[1];
  pid_t pid = Start(s);
  close(fds[1]);
  // Without this, drain would block on an empty pipe, and neither the end of the child nor the
  // timeout would be noticed.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  // Wine servers started by the command inherit the pipe, so the end of
  // output is the end of the command, not the end of the pipe.
  CommandResult result;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buffer[4096];
  auto drain = [&] {
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  };
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, 1, 50);
    drain();
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      // Fetches what the command wrote between the previous drain and its end.
      drain();
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (r < 0 || std::chrono::steady_clock::now() > end) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.status = -1;
      break;
    }
  }
  close(fds[0]);
  return result;
}

// Declared ahead because BaseEnv needs the host. The host test runs its command without BaseEnv,
// so setting up the static in Host doesn't call Host again.
const WineHost& Host();

// The empty override for mscoree and mshtml turns both off, so a new prefix doesn't stop to offer
// Mono or Gecko for download. WINEDEBUG silences Wine here; StartSetup replaces it for the
// installer.
std::map<std::string, std::string> BaseEnv(const std::string& prefix, const std::string& locale) {
  return {{"WINEPREFIX", prefix},  {"WINEARCH", Host().arch},
          {"WINEDEBUG", "-all"},
          // No menu entries or trash outside the prefix for the shortcuts the tests make.
          {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"},
          {"XDG_DATA_HOME", prefix + "/xdg"},
          {"LC_ALL", locale},       {"LANG", locale}};
}

// Decided once per process: can this machine start the 32-bit Wine loader?
const WineHost& Host() {
  static const WineHost host = [] {
    const char* loader32 = "/usr/lib/wine/wine";
    const char* loader64 = "/usr/lib/wine/wine64";
    // The 64-bit loader is taken only if it exists and the 32-bit one is missing or can't even
    // print its version. Otherwise "wine" from the PATH is used, also when neither file exists.
    bool only64 = fs::exists(loader64) &&
                  (!fs::exists(loader32) || RunCommand({{loader32, "--version"}}, 60).status != 0);
    if (only64) return WineHost{loader64, "win64", SETUP_WINDOWS64_DIR};
    return WineHost{"wine", "win32", SETUP_WINDOWS32_DIR};
  }();
  return host;
}

// Returns the input unchanged if iconv doesn't know the pair of encodings. Text that can't be
// converted ends the result at that point.
std::string Convert(const char* to, const char* from, const std::string& bytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  // Half-width katakana grow the most, from one CP932 byte to three in UTF-8. Ten bytes get 46,
  // and the resize at the end cuts the buffer to what was written.
  std::string out(bytes.size() * 3 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string Cp932ToUtf8(const std::string& bytes) { return Convert("UTF-8", "CP932", bytes); }

bool SameNoCase(const std::string& a, const std::string& b) {
  // The sizes are compared first, so std::equal can't read past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string TrimBlanks(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  // Text of nothing but blanks has no first position and gives an empty string. For " ab " b is 1
  // and e is 2, so two characters are taken.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The test's own reader of profile files, from the rules of the Windows
// profile functions, so that a fault in the installer's reader cannot hide
// itself: names without case, the first section and key win, values trimmed
// and one enclosing pair of quotes removed.
std::optional<std::string> ProfileValue(const std::string& text, const std::string& section,
                                        const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = TrimBlanks(line);
    if (!t.empty() && t[0] == '[') {
      // A new header after the wanted section ends the search, so a second section of the same
      // name is never looked at.
      if (inside) return std::nullopt;
      size_t close = t.find(']');
      // In "[Setup]" the bracket closes at 6, and five characters from position 1 give "Setup".
      // Without a closing bracket the rest of the line is the name.
      inside = SameNoCase(TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), section);
      continue;
    }
    size_t eq = t.find('=');
    if (!inside || eq == std::string::npos || !SameNoCase(TrimBlanks(t.substr(0, eq)), key)) continue;
    std::string value = TrimBlanks(t.substr(eq + 1));
    // The size check keeps a value that is one lone quote, which would otherwise count as both
    // ends of a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

// Expects bare line feeds; text that already has CR LF would get a second CR.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string WindowsBinary(const std::string& name) { return Host().binaries + "/" + name; }

std::string WindowsBinaryBytes(const std::string& name) {
  std::ifstream in(WindowsBinary(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void StartDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Xvfb picks a free display itself and writes the number to this descriptor, so test runs side
  // by side don't compete for one. The write end must therefore stay open in the child under the
  // same number.
  Spawn s{{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp"}};
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (auto& a : s.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  // With the parent's copy closed, an Xvfb that dies early ends the read at once instead of after
  // the 20 seconds of poll.
  close(fds[1]);
  std::string number;
  char c;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // No number means no display. DISPLAY isn't touched, and SetUp then reports it if it was not set
  // before.
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return;
  }
  g_display = pid;
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

void StopDisplay() {
  if (g_display <= 0) return;
  // SIGTERM lets Xvfb remove its lock file and socket; WaitChild kills it if it takes longer than
  // ten seconds.
  kill(g_display, SIGTERM);
  WaitChild(g_display, 10);
  g_display = -1;
}

// Returns 0 or 1, as for a process's exit code. Success needs a system.reg, a server that ended in
// time and real folders in place of the links; the status of wineboot is just printed.
int MakeTemplate() {
  fs::remove_all(WINE_TEMPLATE_DIR);
  auto env = BaseEnv(WINE_TEMPLATE_DIR, "C.UTF-8");
  CommandResult boot = RunCommand({{Host().wine, "wineboot", "-i"}, env}, 240);
  // The server writes the registry files by the time it ends, so waiting for it makes the check
  // for system.reg meaningful and the template complete to copy.
  CommandResult wait = RunCommand({{"wineserver", "-w"}, env}, 60);
  bool ok = fs::exists(fs::path(WINE_TEMPLATE_DIR) / "system.reg");
  if (!ok) fprintf(stderr, "wineboot did not create a prefix in %s (status %d)\n", WINE_TEMPLATE_DIR, boot.status);
  // wineboot links Desktop, Documents and the like to the Unix home. Every copy of the template would
  // then share one desktop, where tests side by side make and remove the same shortcuts; each prefix
  // keeps folders of its own instead.
  std::error_code error;
  for (const auto& user : fs::directory_iterator(fs::path(WINE_TEMPLATE_DIR) / "drive_c" / "users", error)) {
    for (const auto& entry : fs::directory_iterator(user.path(), error)) {
      if (!entry.is_symlink()) continue;
      // This removes the link itself and leaves its target in the home folder alone.
      fs::remove(entry.path(), error);
      fs::create_directory(entry.path(), error);
      if (error || fs::is_symlink(entry.path()) || !fs::is_directory(entry.path())) {
        fprintf(stderr, "cannot give the template its own %s\n", entry.path().c_str());
        ok = false;
      }
    }
  }
  return ok && wait.status == 0 ? 0 : 1;
}

void WineTest::SetUp() {
  ASSERT_TRUE(getenv("DISPLAY")) << "no X display (Xvfb missing?)";
  ASSERT_TRUE(fs::exists(fs::path(WINE_TEMPLATE_DIR) / "system.reg"))
      << "no Wine template prefix; run the test setup_wine.template first";
  char dir[] = "/tmp/setup-wine-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  // The prefix sits one level below the temporary folder, which leaves room beside it for
  // setup.log and the holders' logs. TearDown deletes the parent and so takes all of them.
  prefix_ = std::string(dir) + "/pfx";
  // cp -a keeps the links inside the prefix as links, including those in dosdevices that stand for
  // the drives.
  CommandResult copy = RunCommand({{"cp", "-a", WINE_TEMPLATE_DIR, prefix_}}, 120);
  ASSERT_EQ(copy.status, 0) << "cannot copy the template prefix";
  releaseFile_ = "C:\\release.flag";
}

void WineTest::TearDown() {
  // The order matters: holders get the chance to end by themselves, then the installer's group is
  // killed, then the server is stopped, and only then can the folder go without a process still
  // writing to it.
  if (!holders_.empty()) Release();
  if (setup_ > 0) {
    kill(-setup_, SIGKILL);
    WaitChild(setup_, 10);
    setup_ = -1;
  }
  StopWine();
  std::string dir = fs::path(prefix_).parent_path();
  if (HasFailure() && getenv("SETUP_WINE_KEEP")) {
    fprintf(stderr, "kept prefix %s\n", prefix_.c_str());
    return;
  }
  // If SetUp failed before it set prefix_, dir is empty; this check keeps remove_all to folders
  // made by mkdtemp above.
  if (dir.rfind("/tmp/setup-wine-", 0) == 0) fs::remove_all(dir);
}

std::map<std::string, std::string> WineTest::Env() const { return BaseEnv(prefix_, locale_); }

// Drops the first two characters without looking at them, so the path must begin with "C:".
// C:\Kel\keep.txt becomes drive_c/Kel/keep.txt under the prefix. Case has to match the name on
// disk, unlike in Wine.
std::string WineTest::Unix(const std::string& windowsPath) const {
  std::string rest = windowsPath.substr(2);  // "C:"
  for (char& c : rest)
    if (c == '\\') c = '/';
  return prefix_ + "/drive_c" + rest;
}

void WineTest::WriteFile(const std::string& windowsPath, const std::string& bytes) const {
  fs::path p = Unix(windowsPath);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::optional<std::string> WineTest::ReadFile(const std::string& windowsPath) const {
  std::ifstream in(Unix(windowsPath), std::ios::binary);
  // A missing file gives nullopt, an empty one an empty string.
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WineTest::Exists(const std::string& windowsPath) const { return fs::exists(Unix(windowsPath)); }

// Sets both the access and the modification time; a negative number puts them in the past.
void WineTest::Touch(const std::string& windowsPath, long secondsFromNow) const {
  timeval now;
  gettimeofday(&now, nullptr);
  timeval times[2] = {now, now};
  times[0].tv_sec += secondsFromNow;
  times[1].tv_sec += secondsFromNow;
  utimes(Unix(windowsPath).c_str(), times);
}

// Sorted, because the directory order isn't fixed. A missing folder gives the same empty list as
// an empty one.
std::vector<std::string> WineTest::List(const std::string& windowsFolder) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Unix(windowsFolder), ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> WineTest::DriveC() const {
  std::set<std::string> out;
  const fs::path root = Unix("C:\\");
  std::error_code ec;
  // Names are relative to the root of the drive. Whatever begins with "pkg" there is skipped,
  // which covers the package folder and its contents.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (std::string name = fs::relative(it->path(), root).string(); name.rfind("pkg", 0) != 0) out.insert(name);
  return out;
}

// Looks four times a second, so 20 seconds are 80 looks. With 0 it returns false without looking.
bool WineTest::GoneWithin(const std::string& windowsPath, int seconds) const {
  for (int i = 0; i < seconds * 4; ++i) {
    if (!Exists(windowsPath)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

// Keys in files are Windows paths relative to the package, such as data\top.txt. Files of an
// earlier package stay unless they are overwritten.
void WineTest::MakePackage(const std::string& script, const std::map<std::string, std::string>& files) {
  fs::create_directories(Unix("C:\\pkg"));
  fs::copy_file(WindowsBinary("setup.exe"), Unix("C:\\pkg\\Setup.exe"), fs::copy_options::overwrite_existing);
  WriteFile("C:\\pkg\\Setup.ini", WithCrLf(script));
  for (const auto& [name, bytes] : files) WriteFile("C:\\pkg\\" + name, bytes);
}

std::optional<std::string> WineTest::Ini(const std::string& windowsPath, const std::string& section,
                                         const std::string& key) const {
  auto bytes = ReadFile(windowsPath);
  if (!bytes) return std::nullopt;
  // In a Japanese locale the file is read as CP932, so section and key are given in UTF-8 in
  // either case.
  std::string text = locale_.rfind("ja_JP", 0) == 0 ? Cp932ToUtf8(*bytes) : *bytes;
  return ProfileValue(text, section, key);
}

// Returns without waiting; WaitSetup, KillSetup or TearDown must follow. Setup.exe is named
// without a path, so the folder decides which copy runs: the package or the installed one. args is
// passed as one argument, even if it holds blanks.
void WineTest::StartSetup(const std::string& args, const std::string& folder) {
  Spawn s{{Host().wine, "Setup.exe"}, Env(), Unix(folder)};
  if (!args.empty()) s.argv.push_back(args);
  // What Wine says about the installer is kept beside a failing test's prefix.
  s.env["WINEDEBUG"] = "err+all";
  std::string log = fs::path(prefix_).parent_path() / "setup.log";
  // Appending keeps the messages of the installation when the same test starts the uninstall
  // afterwards.
  s.stderrFd = open(log.c_str(), O_CREAT | O_WRONLY | O_APPEND, 0644);
  setup_ = Start(s);
  if (s.stderrFd >= 0) close(s.stderrFd);
}

// True means that the process ended by itself, whatever its exit code, or that none was running.
// After a timeout its group is already killed, so setup_ is cleared in both cases.
bool WineTest::WaitSetup(int seconds) {
  if (setup_ <= 0) return true;
  int status = WaitChild(setup_, seconds);
  bool ended = status != -1;
  setup_ = -1;
  return ended;
}

void WineTest::KillSetup() {
  if (setup_ <= 0) return;
  kill(-setup_, SIGKILL);
  WaitChild(setup_, 30);
  setup_ = -1;
}

CommandResult WineTest::Driver(const std::vector<std::string>& args) {
  Spawn s{{Host().wine, WindowsBinary("setup_driver.exe")}, Env()};
  s.argv.insert(s.argv.end(), args.begin(), args.end());
  // The 120 seconds cap the driver as a whole, so the waiting time handed to it must stay well
  // below that.
  return RunCommand(s, 120);
}

std::string WineTest::Dump(const std::string& title, int id, int seconds) {
  CommandResult r = Driver({"dump", title, std::to_string(id), std::to_string(seconds)});
  return r.status == 0 ? r.out : std::string();
}

bool WineTest::Click(const std::string& title, int id, int button, int seconds) {
  return Driver({"click", title, std::to_string(id), std::to_string(button), std::to_string(seconds)})
             .status == 0;
}

bool WineTest::Gone(const std::string& title, int id, int seconds) {
  return Driver({"gone", title, std::to_string(id), std::to_string(seconds)}).status == 0;
}

bool WineTest::WaitWindow(const std::string& title, int id, int seconds) {
  return Driver({"wait", title, std::to_string(id), std::to_string(seconds)}).status == 0;
}

void WineTest::Hold(const std::string& windowsPath) {
  std::string log = fs::path(prefix_).parent_path() / ("hold" + std::to_string(holders_.size()) + ".log");
  int fd = open(log.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  Spawn s{{Host().wine, WindowsBinary("setup_driver.exe"), "hold", windowsPath, releaseFile_}, Env()};
  s.stdoutFd = fd;
  // Recorded before the wait, so that TearDown releases the process even if it never reports
  // success.
  holders_.push_back(Start(s));
  close(fd);
  // Waits up to 20 seconds for the driver's first line. A test must not go on earlier, since the
  // file might not be held yet.
  for (int i = 0; i < 400; ++i) {
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    if (line.rfind("holding", 0) == 0) return;
    if (line.rfind("cannot", 0) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "could not hold " << windowsPath;
}

// The one flag file, whose path each holder got on its command line, releases them all. It is
// deleted after they have ended, so that it doesn't release a later holder at once.
void WineTest::Release() {
  WriteFile(releaseFile_, "");
  for (pid_t pid : holders_) WaitChild(pid, 30);
  holders_.clear();
  fs::remove(Unix(releaseFile_));
}

std::optional<std::string> WineTest::RegQuery(const std::string& key, const std::string& value) {
  CommandResult r = Wine({"reg", "query", key, "/v", value});
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // reg separates name, type and data by four blanks, as in "Left    REG_DWORD    0xa". The
    // search starts from the name and type, and what follows the next four blanks is returned,
    // here "0xa".
    size_t at = line.find(value + "    REG_");
    if (at == std::string::npos) continue;
    size_t data = line.find("    ", line.find("REG_", at));
    return data == std::string::npos ? std::string() : line.substr(data + 4);
  }
  return std::nullopt;
}

std::string WineTest::RegTyped(const std::string& key, const std::string& value) {
  CommandResult r = value.empty() ? Wine({"reg", "query", key, "/ve"}) : Wine({"reg", "query", key, "/v", value});
  std::istringstream lines(r.out);
  std::string line;
  // reg prints this name for the default value, which has none of its own. The text depends on the
  // language, so it matches English output.
  const std::string shown = value.empty() ? "(Default)" : value;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t at = line.find(shown + "    REG_");
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + shown.size() + 4);
    size_t gap = rest.find("    ");
    // Puts one blank between type and data: "REG_DWORD    0xa" becomes "REG_DWORD 0xa". A value
    // without data gives the type alone.
    return gap == std::string::npos ? rest : rest.substr(0, gap) + " " + rest.substr(gap + 4);
  }
  return {};
}

bool WineTest::RegKeyExists(const std::string& key) { return Wine({"reg", "query", key}).status == 0; }

std::set<std::string> WineTest::RegSnapshot(const std::string& key) {
  const std::string file = "C:\\snapshot.reg";
  std::set<std::string> lines;
  if (Wine({"reg", "export", key, file, "/y"}).status != 0) return lines;
  // The export is UTF-16; the names compared here are ASCII.
  std::string bytes = ReadFile(file).value_or(""), text;
  // Starts behind the two bytes of the byte order mark and keeps the low byte of each pair. A
  // character with a high byte other than zero becomes a question mark.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i + 1] == 0 ? bytes[i] : '?';
  fs::remove(Unix(file));
  std::istringstream in(text);
  std::string line, key_;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') key_ = line;
    // The key in front keeps values of the same name under different keys apart in the set.
    lines.insert(line[0] == '[' ? line : key_ + " " + line);
  }
  return lines;
}

std::map<std::string, std::string> WineTest::Link(const std::string& windowsPath) {
  CommandResult r = Driver({"link", windowsPath});
  std::map<std::string, std::string> out;
  if (r.status != 0) return out;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    // Splits at the first equals sign, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

std::optional<std::string> WineTest::SystemIni(const std::string& windowsPath, const std::string& section,
                                               const std::string& key) {
  CommandResult r = Driver({"ini", windowsPath, section, key});
  if (r.status != 0) return std::nullopt;
  return r.out;
}

std::string WineTest::ShellFolder(const std::string& name) {
  CommandResult r = Driver({"folder", name});
  return r.status == 0 ? r.out : std::string();
}

CommandResult WineTest::Wine(const std::vector<std::string>& args, const std::string& cwd) {
  Spawn s{{Host().wine}, Env(), cwd};
  s.argv.insert(s.argv.end(), args.begin(), args.end());
  return RunCommand(s, 120);
}

void WineTest::StopWine() {
  // An empty prefix_ means that SetUp failed before there was a prefix, so no server of this test
  // can be running.
  if (prefix_.empty()) return;
  RunCommand({{"wineserver", "-k"}, Env()}, 30);
  // -k only asks the server to end; the wait makes sure that its registry files are written before
  // anyone reads or deletes them.
  RunCommand({{"wineserver", "-w"}, Env()}, 30);
}

std::string Utf8ToCp932(const std::string& text) { return Convert("CP932", "UTF-8", text); }

std::string ControlLine(const std::string& dump, int id) {
  std::istringstream lines(dump);
  // The blank at the end keeps control 10 from matching the line of control 100.
  std::string line, want = "control " + std::to_string(id) + " ";
  while (std::getline(lines, line))
    if (line.rfind(want, 0) == 0) return line;
  return {};
}

std::string Field(const std::string& line, const std::string& name) {
  // The text may contain blanks, so it runs to the end of the line; the other fields end at the
  // next blank.
  if (name == "text") {
    size_t at = line.find(" text=");
    return at == std::string::npos ? std::string() : line.substr(at + 6);
  }
  size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  // The 2 stands for the blank and the equals sign. In "control 1 visible=1 text=Go" the match is
  // at 9, so the value starts at 9 + 7 + 2 = 18 and is one character long.
  size_t start = at + name.size() + 2;
  return line.substr(start, line.find(' ', start) - start);
}

int IntField(const std::string& line, const std::string& name) {
  // A missing field gives 0, the same as a field that is 0.
  return std::atoi(Field(line, name).c_str());
}

bool Visible(const std::string& dump, int id) { return Field(ControlLine(dump, id), "visible") == "1"; }

std::string MessageText(const std::string& dump) {
  std::string line = ControlLine(dump, 0xFFFF);
  // The second id is tried only if the dump has no control 65535. Without either, the text is
  // empty.
  if (line.empty()) line = ControlLine(dump, 100);
  return Field(line, "text");
}

}  // namespace setup::wine
