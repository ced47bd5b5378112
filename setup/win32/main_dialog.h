// The main dialog (resource 101): options, folder, and the install sequence.
#pragma once

#include <windows.h>

#include <string>

#include "core/command_line.h"

namespace setup::win {

struct StartContext {
  std::string programPath;
  std::string scriptPath;
  CommandLine commandLine;
  HWND background = nullptr;
};

// Runs the dialog modally, owned by the background window. Returns SetupMode.
int RunMainDialog(const StartContext& context);

}  // namespace setup::win
