/*
 * Matches the whole argument text at once, so an added blank or second word leaves the defaults.
 */
#include "core/command_line.h"

namespace setup {

CommandLine ParseCommandLine(std::string_view arguments) {
  CommandLine c;
  if (arguments == "remove") c.mode = StartMode::Remove;
  if (arguments == "reboot") c.mode = StartMode::Reboot;
  c.uninstallWord = arguments == "uninstall";
  return c;
}

}  // namespace setup
