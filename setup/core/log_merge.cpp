#include "core/log_merge.h"

#include "core/text.h"

namespace setup {

void MergeLogList(const Script& from, Script& to, std::string_view section) {
  int count = from.ReadInt(section, "Count", 0);
  for (int i = 0; i < count; ++i) {
    std::string key = std::to_string(i);
    if (!from.Has(section, key)) continue;
    std::string entry = from.ReadString(section, key);
    int toCount = to.ReadInt(section, "Count", 0);
    bool present = false;
    for (int j = 0; j < toCount && !present; ++j)
      present = EqualsNoCase(to.ReadString(section, std::to_string(j)), entry);
    if (present) continue;
    to.Write(section, std::to_string(toCount), entry);
    to.WriteInt(section, "Count", toCount + 1);
  }
  to.Flush();
}

}  // namespace setup
