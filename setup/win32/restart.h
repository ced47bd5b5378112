// Second processes of the installer and the restart after files were
// scheduled for the next system start.
#pragma once

#include <windows.h>

#include <string>

#include "core/messages.h"

namespace setup::win {

// Starts program with the word as a process that runs after the caller: it is
// created suspended at idle priority while the caller raises its own.
bool StartSecondProcess(const std::string& program, const std::string& word, int showState);

// Asks the system-modal restart question; Yes restarts politely.
void AskRestart(Msg question, const std::string& caption, bool japanese);

// The process started with the word "reboot": waits, then asks.
int RunRebootInstance(const std::string& scriptPath);

// The environment variable through which the uninstall hands the made
// folders above the installer's own ("|" after each) to the "remove" process.
inline constexpr wchar_t kParentsVariable[] = L"SetupMadeParents";

// The process started with the word "remove": waits, then has a hidden batch
// file delete the installer and its folder, and the empty made folders above
// it, once the installer has ended.
int RunRemoveInstance(const std::string& programPath);

}  // namespace setup::win
