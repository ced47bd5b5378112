/*
 * Works out where an installation goes and whether it may go there. ProposeFolder turns the
 * script's root name into a path, and FolderOfUninstallString reads a folder back from a command
 * such as MakeUninstallString writes. InstallFolderRefusal is the gate: it joins the absolute-path
 * test and the protected-folder test, which judges against a list like the one SystemFolders
 * builds.
 */
#include "core/install_folder.h"

#include <algorithm>
#include <cctype>

#include "core/messages.h"
#include "core/paths.h"

#include "core/text.h"

namespace setup {

std::string ProposeFolder(SystemInfo& sys, std::string_view rootName) {
  if (rootName.size() > 1 && rootName[0] == '%') {
    size_t close = rootName.find('%', 1);
    if (close != std::string_view::npos) {
      std::string_view name = rootName.substr(1, close - 1);
      std::optional<std::string> folder;
      if (EqualsNoCase(name, "system")) folder = sys.SystemFolder();
      if (EqualsNoCase(name, "windows")) folder = sys.WindowsFolder();
      if (EqualsNoCase(name, "desktop")) folder = sys.DesktopFolder();
      // Without a known program folder the Windows folder stands in.
      if (EqualsNoCase(name, "programs")) folder = sys.ProgramFilesDir().value_or(sys.WindowsFolder());
      if (folder) {
        std::string_view rest = rootName.substr(close + 1);
        // A folder that is a drive root already ends in a backslash: "C:\" and "\App" must give
        // "C:\App", not two backslashes.
        if (!folder->empty() && folder->back() == '\\' && !rest.empty() && rest[0] == '\\')
          rest.remove_prefix(1);
        return *folder + std::string(rest);
      }
    }
  }
  // Plain names and unknown variables land on the system drive: "App" with "C:\Windows\System32"
  // gives "C:\App".
  std::string system = sys.SystemFolder();
  size_t slash = system.find('\\');
  std::string root = slash == std::string::npos ? system + "\\" : system.substr(0, slash + 1);
  return root + std::string(rootName);
}

std::string AppendNameUnlessPresent(std::string_view chosen, std::string_view name) {
  size_t at = FindNoCase(chosen, name);
  if (!name.empty() && at != std::string_view::npos && at + name.size() == chosen.size())
    return std::string(chosen);
  return JoinPath(chosen, name);
}

std::string FolderOfUninstallString(std::string_view command) {
  std::string_view path = command;
  if (!path.empty() && path[0] == '"') {
    path.remove_prefix(1);
    // Without a closing quote, find gives npos and the whole remainder is kept.
    path = path.substr(0, path.find('"'));
  }
  return ParentOf(path);
}

bool IsAbsoluteFolder(std::string_view folder) {
  if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
      folder[2] == '\\')
    return true;
  if (folder.size() < 5 || folder.substr(0, 2) != "\\\\") return false;
  // Both names must be non-empty: "\\server\share" passes, "\\server\" does not.
  size_t share = folder.find('\\', 2);
  return share != std::string_view::npos && share > 2 && share + 1 < folder.size();
}

std::vector<std::string> SystemFolders(SystemInfo& sys, Desktop& desktop) {
  std::vector<std::string> system = {sys.WindowsFolder(), sys.SystemFolder(), sys.DesktopFolder()};
  if (auto pf = sys.ProgramFilesDir()) system.push_back(*pf);
  for (const char* name : {"Programs", "Desktop", "Startup", "SendTo"})
    if (auto f = desktop.ShellFolder(name)) system.push_back(*f);
  return system;
}

bool ProtectedFolder(std::string_view folder, const std::vector<std::string>& systemFolders) {
  // A path whose dots cannot be resolved counts as protected. In a network path "\\server\share"
  // has 3 backslashes and is refused, while "\\server\share\App" has 4 and goes on to the next
  // test.
  auto resolved = ResolveDots(folder);
  if (!resolved || LastComponent(*resolved).empty() || resolved->find('\\') == std::string::npos) return true;
  // "\\server\share" names a whole share.
  if (resolved->rfind("\\\\", 0) == 0 && std::count(resolved->begin(), resolved->end(), '\\') < 4) return true;
  // The question is whether the system folder lies in the chosen one, so a subfolder of Program
  // Files stays allowed.
  for (const std::string& s : systemFolders)
    if (!s.empty() && IsWithin(s, *resolved)) return true;
  return false;
}

std::optional<std::string> InstallFolderRefusal(std::string_view folder, bool hasRootName,
                                                const std::vector<std::string>& systemFolders, bool japanese) {
  if (!hasRootName) return Text(Msg::NoInstallRoot, japanese);
  if (!IsAbsoluteFolder(folder)) return Text(Msg::FolderNotAbsolute, japanese);
  if (ProtectedFolder(folder, systemFolders)) return Text(Msg::FolderProtected, japanese) + std::string(folder);
  return std::nullopt;
}

std::string MakeUninstallString(std::string_view rootNamed, bool uninstallWord) {
  // Quoted: an unquoted path with blanks would let the system try shorter
  // program names first.
  std::string command = "\"" + JoinPath(rootNamed, "Setup.exe") + "\"";
  if (uninstallWord) command += " uninstall";
  return command;
}

}  // namespace setup
