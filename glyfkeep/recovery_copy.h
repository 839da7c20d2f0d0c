// A program's unsaved work kept when a signal ends it without a question (SIGTERM, SIGHUP): a
// recovery copy beside the edited file under a name nothing has (FILE.save, else FILE.save.1,
// ...), as nano keeps its .save files, and a line on the standard error stream that says where.
// The editor and the application list each hold one RecoveryCopy.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>

#include "lxsim/machine.h"

namespace glyfkeep
{

// What the lines after a signal call the program and its work.
struct RecoveryWords {
    const char* program; // "the editor"
    const char* work;    // "icon": "the unsaved icon is kept in ..."
    const char* file;    // "the icon file": "rename it over the icon file to use it"
};

class RecoveryCopy
{
  public:
    // At a wait for a key: the host path of dosPath (the file being edited; null when there is
    // none), mapped only when it changed, made ready for Keep, which cannot map a DOS path.
    void Prepare(const lxsim::Machine& machine, const char* dosPath);

    // From the signal handler: writes size bytes to a new file beside the edited one and says
    // where (or that it could not). Only async-signal-safe calls; never replaces a file.
    void Keep(int signal, const uint8_t* bytes, size_t size, const RecoveryWords& words) const;

  private:
    bool CopyName(char* name, size_t room, int number) const;

    char editedDos_[256] = {};     // the DOS path hostFile_ was mapped from
    char hostFile_[PATH_MAX] = {}; // the file on the host; empty until a wait has mapped it
};

} // namespace glyfkeep
