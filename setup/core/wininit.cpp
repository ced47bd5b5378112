/*
 * Leaves a move or deletion to the next system start. The system call is tried first; only when it
 * refuses is a line built and merged into the old text of "WinInit.Ini", which is then written
 * back whole.
 */
#include "core/wininit.h"

#include <vector>

#include "core/text.h"

namespace setup {

std::string MakeRenameLine(std::string_view target, std::string_view source) {
  return std::string(target) + "=" + std::string(source) + "\r\n";
}

std::string AddRenameLine(std::string_view winInit, std::string_view renameLine) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < winInit.size()) {
    size_t end = winInit.find('\n', start);
    lines.push_back(winInit.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                       : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  std::string out;
  bool inRename = false, written = false;
  for (std::string_view line : lines) {
    if (line.empty() || line == "\r") continue;
    // The first header after [Rename] marks the section's end, so the new line goes in before it:
    // "[Rename]", "A=B", "[X]" becomes "[Rename]", "A=B", new line, "[X]".
    if (inRename && !written && line[0] == '[') {
      out += renameLine;
      written = true;
    }
    out += line;
    out += '\n';
    // A file with CR LF line ends must still find its section.
    std::string_view bare = line;
    if (bare.back() == '\r') bare.remove_suffix(1);
    if (EqualsNoCase(Trim(bare), "[Rename]")) inRename = true;
  }
  // inRename is never reset, so this means no such section was seen. If it was the last section,
  // only the line is still due.
  if (!inRename) out += "[Rename]\r\n";
  if (!written) out += renameLine;
  return out;
}

bool ScheduleAtRestart(FileSystem& fs, SystemInfo& sys, const std::string& source,
                       const std::optional<std::string>& target) {
  if (sys.DelayedMove(source, target)) return true;

  // Without a target the line names a null device instead, and a folder needs a different one from
  // a file.
  std::string to = target ? fs.ShortPath(*target) : (sys.IsFolder(source) ? "DIRNUL" : "NUL");
  std::string line = MakeRenameLine(fs.Utf8ToAnsi(to), fs.Utf8ToAnsi(fs.ShortPath(source)));
  std::string file = JoinPath(sys.WindowsFolder(), "WinInit.Ini");
  std::string old = fs.ReadFile(file).value_or("");
  return fs.WriteFile(file, AddRenameLine(old, line));
}

}  // namespace setup
