// The emulated palmtop's DOS: files by DOS path on the machine's drive, the machine's
// own environment, programs started without a shell, and the exit that tells the front end.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "seam/dos.h"

namespace lxsim
{

class Machine;

// The table the Machine installs, with itself as the context: every entry works on the
// machine it is handed.
const vor::DosOps& MachineDosOps();
// The machine that an entry of that table is handed as its context.
Machine& MachineOf(void* context);

// What the front end learns of the DOS calls, since the program itself reports no reasons:
// the host file that the last rename made or replaced, and the last call that failed.
struct DosFailure {
    std::filesystem::path hostPath; // empty when the DOS path mapped to no host path
    int error = 0;                  // errno
};
struct DosRecord {
    std::optional<std::filesystem::path> lastReplaced;
    std::optional<DosFailure> lastFailure;
    // The last rename whose folder could not be synced: the file is in place, but its new
    // name may not survive a power loss.
    std::optional<DosFailure> unsyncedRename;
    // The files (device and inode) the program opened to read: a save through a symbolic link
    // never replaces one of them, so that a link to the program's own input (SAVED.ICN to
    // APPMGR.DAT) cannot turn a save into the loss of that file.
    std::vector<std::pair<unsigned long, unsigned long>> filesRead;
};

// The temporaries that createTemp makes are named "~PPPPPNN.$$$": the process id and a
// counter in base 36. The name of the one of that process and counter:
std::string TemporaryName(long pid, int counter);
// The regular files of that name in the host folder that no other running process owns: what
// a killed save left (or a user's file that looks like one). Only named, never removed: a
// run removes nothing it did not make.
std::vector<std::filesystem::path> LeftTemporaries(const std::filesystem::path& folder);

// Unlinks the temporaries this process has made and not yet renamed or removed; safe in a
// signal handler. The DOS layer calls it itself when SIGINT, SIGTERM or SIGHUP ends the
// process, unless a handler of the front end's own was there first: such a handler that
// ends the process calls it.
void RemoveSaveTemporaries();

} // namespace lxsim
