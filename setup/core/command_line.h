// The installer's command-line words, compared exactly.
#pragma once

#include <string_view>

namespace setup {

enum class StartMode { Normal, Remove, Reboot };

struct CommandLine {
  StartMode mode = StartMode::Normal;
  bool uninstallWord = false;
};

// arguments: the command line without the program path.
CommandLine ParseCommandLine(std::string_view arguments);

}  // namespace setup
