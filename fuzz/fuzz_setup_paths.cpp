// Path texts of [CopyFile], [Del], [Go2] and shortcuts: expansion with
// variables, drive forms and "..", and the confinement that keeps a copy
// inside the folder its text names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/actions.h"
#include "core/copy_entry.h"
#include "core/paths.h"
#include "core/text.h"
#include "fuzz_setup_doubles.h"

namespace {

bool HasDotDot(const std::string& path) {
  const std::string p = "\\" + path + "\\";
  return p.find("\\..\\") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::NoSystem sys;
  const std::string base = "C:\\Program Files\\Kel";
  (void)setup::ExpandPath(sys, text, base, true);
  (void)setup::ExpandVariables(sys, text, std::string(base));
  (void)setup::StartsWithUnknownVariable(text);
  const setup::ActionLine action = setup::ParseActionLine(text);
  (void)setup::SplitProgramCommand(action.target);
  (void)setup::ParseShowWord(action.show);

  const setup::CopyEntry entry = setup::ParseCopyEntry(text);
  const std::string destination = setup::ExpandPath(sys, entry.path, base, false);
  const std::string anchor = setup::PathAnchor(sys, entry.path, base);
  if (auto resolved = setup::ResolveDots(destination); resolved && HasDotDot(*resolved)) __builtin_trap();
  if (setup::IsWithin(destination, anchor)) {
    auto d = setup::ResolveDots(destination), a = setup::ResolveDots(anchor);
    if (!d || !a || !setup::StartsWithNoCase(*d, *a)) __builtin_trap();
  }
  // A plain text never leaves the install folder unnoticed.
  if (!entry.path.empty() && entry.path[0] != '%' && entry.path[0] != '!' && setup::IsWithin(destination, base) &&
      !setup::StartsWithNoCase(*setup::ResolveDots(destination), base))
    __builtin_trap();
  return 0;
}
