// A program of the glyfkeep command on one FILE (glyfkeep WORD [OPTIONS] [FILE]), as the
// editor and the application list are: what the launcher is told of it that each such program
// shares (its name, version, usage, sample drive, FILE checked and made drive D:), and its
// command line, which refuses a FILE the program may not open before anything runs.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glyfkeep/file_launch.h"
#include "host/launcher.h"

namespace glyfkeep
{

// FILE checked on the host: its place on drive D:, else null and a one-line reason naming
// the file (which is left as it was).
using FileCheck = std::optional<FileOnDrive> (*)(const std::filesystem::path& file,
                                                 std::string& error);

// What such a program says of its own; FileProgram fills the rest of its Program.
struct FileProgramParts {
    std::string word; // the command word: "edit"
    int (*entry)(int argc, char** argv) = nullptr;
    FileCheck check = nullptr;
    std::string exampleKeys; // the headless example's key script: "Right Down"
    std::string description, footer;
    // The hooks each such program has, as host::Program names them: the line after the run
    // (what was saved where), the close button's keys (the program's own leave question),
    // and the recovery of unsaved work on SIGTERM and SIGHUP (its file's host path noted at
    // each wait, the work kept from the signal handler).
    std::function<host::RunVerdict(const host::RunEnding& ending)> outcome;
    std::function<std::vector<uint16_t>(const lxsim::Machine& machine)> closeKeys;
    std::function<void(const lxsim::Machine& machine)> onWait;
    void (*keepWork)(int signal) = nullptr;
};

// The Program of glyfkeep WORD on the launcher: FILE (the one argument) checked again before
// the machine is built (it may have changed since FileCommand looked), its folder made drive
// D: and the program given its DOS path there.
host::Program FileProgram(const FileProgramParts& parts);

// glyfkeep WORD's whole command line (argv[0] WORD): FILE checked on the host first, so that
// one the program may not open is refused with its reason and status 1 before anything runs;
// then the launcher with program.
int FileCommand(int argc, char** argv, FileCheck check, const host::Program& program);

} // namespace glyfkeep
