// Joins the uninstall logs of two scripts.
#pragma once

#include <string_view>

#include "core/script.h"

namespace setup {

// Appends every entry 0 ... Count-1 of the section in from that to does not
// hold yet (compared case-insensitively), raising Count of to.
void MergeLogList(const Script& from, Script& to, std::string_view section);

}  // namespace setup
