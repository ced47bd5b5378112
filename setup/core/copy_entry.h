// One [CopyFile] entry: flag characters "!", "&", "?", "*" (in this order,
// each at most once) followed by a path text.
#pragma once

#include <string>
#include <string_view>

namespace setup {

struct CopyEntry {
  bool log = true;             // cleared by "!"
  bool keepNewer = false;      // "&"
  bool overwriteNewer = false; // "?"
  bool ignoreFailure = false;  // "*"
  bool skip = false;           // the path begins with "%del%"
  std::string path;
};

CopyEntry ParseCopyEntry(std::string_view text);

}  // namespace setup
