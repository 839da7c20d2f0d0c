// The icon editor as the launcher runs it: the FILE named on the command line checked on the
// host before anything starts, its folder made a drive of the emulated palmtop with the DOS
// path the editor is given, and the line after the run on what was saved where.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glyfkeep/file_launch.h"
#include "glyfkeep/run_report.h"
#include "lxsim/machine.h"

namespace glyfkeep
{

// FILE checked: an icon file (200 bytes, the icon header) or no file yet in a folder that
// exists. Null and a one-line reason naming the file when it is anything else, which is then
// left as it was.
std::optional<FileOnDrive> CheckEditorFile(const std::filesystem::path& file, std::string& error);

// The editor's account of its run: the facts it reported (editor/editor.h), in the machine's
// record of the run, as they stand now.
struct EditorRun : FileRun {
    bool unreadable = false; // the run was refused: the file is there but unreadable
};
EditorRun EditorRunOf(const lxsim::Machine& machine);

// The command words that start the editor on a file dropped on a window of the glyfkeep
// command: {"edit"} for an icon file (.ICN, any case), none for what the picker opens.
std::vector<std::string> DropCommandFor(const std::filesystem::path& file);

// The line after an editor run, without the program name; empty when there is nothing to say.
std::string EditorOutcome(const lxsim::Machine& machine, host::RunEnd end,
                          const std::optional<std::filesystem::path>& screenshot = {});
// True when the editor's last save failed: the run's status is EXIT_SAVE_FAILED.
bool EditorSaveFailed(const lxsim::Machine& machine);
// Lines for after the outcome: each temporary of a save left in FILE's folder by an earlier,
// interrupted run, named so that the user can remove it.
std::vector<std::string> EditorNotes(const lxsim::Machine& machine);

} // namespace glyfkeep
