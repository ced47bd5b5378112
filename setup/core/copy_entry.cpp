/*
 * Splits an entry into its leading flag characters and the path text that follows them.
 */
#include "core/copy_entry.h"

#include "core/text.h"

namespace setup {

CopyEntry ParseCopyEntry(std::string_view text) {
  CopyEntry e;
  auto take = [&text](char flag) {
    if (text.empty() || text[0] != flag) return false;
    text.remove_prefix(1);
    return true;
  };
  // A flag out of this order stays in the path.
  e.log = !take('!');
  e.keepNewer = take('&');
  e.overwriteNewer = take('?');
  e.ignoreFailure = take('*');
  e.path = std::string(text);
  e.skip = StartsWithNoCase(text, "%del%");
  return e;
}

}  // namespace setup
