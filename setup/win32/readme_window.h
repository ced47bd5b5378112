// The readme window (resource 102): a plain text, the same text as an
// agreement, or the painted pages of "ReadMe.Special".
#pragma once

#include <windows.h>

#include "core/script.h"

namespace setup::win {

// Runs the window modally. Returns 1 when it was closed or agreed to, 0 when
// the agreement was declined.
int RunReadmeWindow(HWND owner, const Script& script, int pageId);

}  // namespace setup::win
