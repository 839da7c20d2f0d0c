// The emulated palmtop's DOS: files by DOS path on the machine's drive, the machine's
// own environment, programs started without a shell, and the exit that tells the front end.
#pragma once
#include "platform/dos.h"

namespace lxsim
{

// The table the Machine installs; every entry works on Machine::Current() and fails
// (null, -1) when no machine is installed.
const vor::DosOps& MachineDosOps();

} // namespace lxsim
