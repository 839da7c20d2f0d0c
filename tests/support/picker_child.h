// One picker run (or another program's) in a forked child of the test process: a fresh emulated
// palmtop on a given drive, a key list, an optional heap request that fails and file faults
// injected into the machine's DOS. The parent gets the exit status, both output streams and what
// the child saw at the end (screen mode, key waits, heap requests, when the save began).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lxsim/machine.h"

namespace reliability
{

// Faults of the file layer that sits between the toolkit and the machine's own DOS.
struct FileFaults {
    bool refuseWrites = false;      // opens for writing, renames, removes: a write-protected drive
    bool saveFolderMissing = false; // writes into \_DAT go to a folder that does not exist
    long writeStopsAfter = -1;      // a write stores this many bytes, then reports failure
    bool flushFails = false;
    bool closeFails = false; // the file is closed, the close reports failure
    bool renameFails = false;
};

struct PickerRun {
    std::filesystem::path drive;
    std::map<char, std::filesystem::path> otherDrives; // further drives: letter and folder
    // The program's entry routine; null runs the picker.
    std::function<int()> program;
    std::vector<uint16_t> keys;
    int model = 200;
    int64_t failRequest = -1; // the heap request (1-based) that is refused; -1 none
    FileFaults faults;
    // Runs inside the first wait for a typed key, while the picker's dialog is up.
    std::function<void(lxsim::Machine&)> onFirstWait;
    // Nonzero: the child drops to this user and group (no others) before it starts, so that a
    // test under root sees the host's permission bits as any user does; status 126 when the
    // child cannot.
    unsigned runAsUser = 0;
};

struct PickerOutcome {
    bool exited = false; // ended by exit (not a signal, not killed for taking too long)
    int status = -1;
    int signal = 0;
    bool timedOut = false;
    std::string stdErr;
    std::string stdOut;

    bool reported = false;     // the child reached an end and described it
    bool returned = false;     // the entry routine returned (rather than the DOS exit)
    bool scriptRanOut = false; // the program waited for a key after the last one
    bool graphicsAtEnd = false;
    int waits = 0;    // reads that waited for a typed key
    int keysRead = 0; // keys of the list that the program took
    uint64_t heapRequests = 0;
    int64_t requestsBeforeSave = -1; // heap requests made before the save opened a file
    uint64_t bytesHeldAtEnd = 0;
    uint64_t heapPeak = 0; // the most bytes in use at once
    lxsim::Lcd screen;     // the screen at the end
};

PickerOutcome RunPicker(const PickerRun& run, int timeoutSeconds = 30);

std::vector<uint16_t> Keys(const std::string& script); // a key script, which must parse

} // namespace reliability
