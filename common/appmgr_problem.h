// Why an APPMGR.DAT cannot be loaded, in words for the user: the host path tried and what
// is wrong with it. The picker's report after a fatal end and the workshop both say it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "lxsim/machine.h"

namespace common
{

// Why APPMGR.DAT could not be loaded, seen from the host: the path tried and the reason
// (missing, a folder, not a regular file, unreadable, or a length that is not accepted).
std::string AppmgrProblem(const lxsim::Machine& machine);
// The same for a host file named as such.
std::string AppmgrProblemAt(const std::filesystem::path& file);
// Empty when an APPMGR.DAT of this length can be loaded, else what is wrong with it and
// which lengths are accepted.
std::string AppmgrLengthProblem(uintmax_t length);

} // namespace common
