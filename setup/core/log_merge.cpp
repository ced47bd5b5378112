/*
 * Carries uninstall log entries from one script to another, renumbering them at the end of the
 * target's list and flushing the target once at the end.
 */
#include "core/log_merge.h"

#include "core/text.h"

#include <unordered_set>

namespace setup {

void MergeLogList(const Script& from, Script& to, std::string_view section) {
  int count = from.ReadInt(section, "Count", 0);
  // What "to" holds, read once: a long log is merged in one pass.
  std::unordered_set<std::string> present;
  for (int j = 0, toCount = to.ReadInt(section, "Count", 0); j < toCount; ++j)
    present.insert(FoldCase(to.ReadString(section, std::to_string(j))));
  for (int i = 0; i < count; ++i) {
    std::string key = std::to_string(i);
    // Gaps in the numbering are skipped, not copied as empty entries.
    if (!from.Has(section, key)) continue;
    std::string entry = from.ReadString(section, key);
    int toCount = to.ReadInt(section, "Count", 0);
    // The insert fails for entries already in the target and for repeats within the source.
    if (!present.insert(FoldCase(entry)).second) continue;
    to.Write(section, std::to_string(toCount), entry);
    to.WriteInt(section, "Count", toCount + 1);
  }
  to.Flush();
}

}  // namespace setup
