// Taking an installation away again: the product's registry keys, the files
// and folders its log names, what was left behind, and the batch file that
// removes the installer itself once it has ended.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/install_folder.h"
#include "core/platform.h"
#include "core/registry.h"
#include "core/script.h"

namespace setup {

struct UninstallContext {
  const Script& script;
  FileSystem& fs;
  SystemInfo& sys;
  Desktop& desktop;
  // The running installer; its folder goes last, through the batch file.
  std::string program;
};



// The uninstall entry, then the [Registry] Company/Name keys under the
// current user and the local machine; the company key goes when empty.
// Returns the keys left because they are shared, not the product's own.
std::vector<std::string> RemoveProductKeys(Registry& reg, const Script& script);

// The folders the installation made: the install folder, the menu group and
// the [MakedDirectory] entries, less any that holds a system folder.
class RemovalScope {
 public:
  explicit RemovalScope(UninstallContext& c);
  // A logged file may be deleted: it lies inside a made folder or is a
  // destination the script copies to, and it was not there before.
  bool Allows(const std::string& file) const;
  // A [Del] match may be deleted: it lies inside a made folder and is
  // neither the running installer nor its script.
  bool AllowsPattern(const std::string& file) const;
  // The file was there before the installation replaced it.
  bool Replaced(const std::string& file) const;
  bool Protected(const std::string& folder) const { return ProtectedFolder(folder, system_); }

 private:
  // Paths resolved and folded, so that a long log is looked up, not scanned.
  static std::string Key(const std::string& path);
  std::vector<std::string> system_;
  std::vector<std::string> folders_;
  std::unordered_set<std::string> destinations_;
  std::unordered_set<std::string> replaced_;
  std::unordered_set<std::string> running_;
};

// Files matching the wildcards ("*", "?") of the last component, in
// listing order; folders never match.
std::vector<std::string> MatchingFiles(Desktop& desktop, const std::string& pattern);
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// [Del] patterns, [CopiedFile] last to first, [DirRemove], [MakedDirectory]
// down to entry 0; the installer's folder and the made folders above it
// stay for the batch file.
void DeleteInstalledFiles(UninstallContext& c, const RemovalScope& scope);

// What is still there after the deletion. A logged file outside the scope
// was never touched and is never scheduled.
struct Leftovers {
  std::vector<std::string> removable;
  std::vector<std::string> outside;  // also replaced files, shared folders and registry keys
  // The length of the list text: each path and its line end.
  size_t Length() const;
};
Leftovers FindLeftovers(UninstallContext& c, const RemovalScope& scope);

// The message for the leftovers: the restart heading over what is scheduled
// (or the not-deleted heading), then the outside entries under the
// not-deleted heading.
std::string LeftoverMessage(const Leftovers& left, bool atRestart, bool japanese);

// The made folders above the installer's folder, deepest first: the batch
// file removes them after the installer's folder, each only when empty.
std::vector<std::string> MadeFoldersAbove(const Script& script, const std::string& installer);

// "\delus.bat": deletes the installer until it is gone, removes its folder,
// then each of the parents that is empty, and itself. nullopt when a path
// cannot be written so that cmd takes it literally.
std::optional<std::string> SelfRemovalBatch(const std::string& installer,
                                            const std::vector<std::string>& parents = {});

}  // namespace setup
