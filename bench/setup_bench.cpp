// Cost of the installer's own work per script entry: reading a long script,
// expanding and checking every [CopyFile] entry and writing the log, with a
// file system that copies nothing. The time per entry must not grow with
// the number of entries.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "core/copy_engine.h"
#include "core/script.h"

namespace {

// Keeps only the script file; every copy succeeds at once.
class NullFileSystem : public setup::FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> ReadFile(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteFile(const std::string& path, const std::string& bytes) override {
    files[path] = bytes;
    return true;
  }
  bool AppendFile(const std::string& path, const std::string& bytes) override {
    files[path] += bytes;
    return true;
  }
  std::string AnsiToUtf8(const std::string& bytes) override { return bytes; }
  std::string Utf8ToAnsi(const std::string& text) override { return text; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string&) override { return true; }
  bool CreateFolder(const std::string&) override { return true; }
  bool RemoveFile(const std::string& path) override { return files.erase(path) != 0; }
  bool RemoveFolder(const std::string&) override { return true; }
  std::optional<int64_t> ReadableWriteTime(const std::string&) override { return std::nullopt; }
  uint32_t CopyOver(const std::string&, const std::string&) override { return 0; }
  void SetNormalAttributes(const std::string&) override {}
  std::optional<std::string> MakeTempFile(const std::string&, const std::string&) override { return std::nullopt; }
  std::string ShortPath(const std::string& path) override { return path; }
};

class PlainSystem : public setup::SystemInfo {
 public:
  std::string SystemFolder() override { return "C:\\WINDOWS\\system32"; }
  std::string WindowsFolder() override { return "C:\\WINDOWS"; }
  std::string DesktopFolder() override { return "C:\\Users\\u\\Desktop"; }
  std::optional<std::string> ProgramFilesDir() override { return "C:\\Program Files"; }
  std::string ProgramForFile(const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> ClassesRootDefault(const std::string&) override { return std::nullopt; }
  bool FileExists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  std::string ErrorText(uint32_t) override { return {}; }
  bool DelayedMove(const std::string&, const std::optional<std::string>&) override { return true; }
  bool Japanese() override { return false; }
};

class NoQuestions : public setup::CopyUi {
 public:
  bool AskOverwrite(const std::string&, const std::string&, bool) override { return true; }
  setup::FailureAnswer AskFailure(const std::string&, const std::string&) override {
    return setup::FailureAnswer::GiveUp;
  }
  void ShowFailureList(const std::string&, const std::string&) override {}
  void ShowError(const std::string&, const std::string&) override {}
  void RepaintBackground() override {}
};

std::string LongScript(int64_t entries) {
  std::string text = "[Setup]\r\nName=Bench\r\nAuto=1\r\n[Root]\r\nName=%programs%\\Bench\r\n[CopyFile]\r\n";
  for (int64_t i = 0; i < entries; ++i)
    text += std::to_string(i) + "=files\\f" + std::to_string(i) + ".bin\r\n";
  return text;
}

// The whole copy step of an installation: the script read from its file,
// every entry expanded, confined and "copied", the log written line by line.
void BM_CopyStep(benchmark::State& state) {
  const std::string script = LongScript(state.range(0));
  for (auto _ : state) {
    NullFileSystem fs;
    PlainSystem sys;
    NoQuestions ui;
    fs.files["C:\\pkg\\Setup.ini"] = script;
    setup::Script s(fs, "C:\\pkg\\Setup.ini");
    setup::CopyFileEngine engine(s, fs, sys, ui);
    engine.Run("C:\\Program Files\\Bench", "C:\\pkg", false, false);
    benchmark::DoNotOptimize(fs.files);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyStep)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
