// The launcher's report of a run, built from the picker's own account of how far it got
// (the facts it reported, in the machine's record of the run) and the emulated DOS's record of the
// last file it replaced and the last call that failed.
#include "glyfkeep/run_report.h"

#include <cctype>
#include <cstring>

#include "picker/picker.h"
#include "appdata/apptable.h"
#include "appdata/bitmap.h"
#include "common/appmgr_problem.h"
#include "common/dos_text.h"
#include "common/input_file.h"
#include "lxsim/dos.h"

namespace glyfkeep
{

namespace fs = std::filesystem;

namespace
{

// The picker's fixed DOS path as a host path. When the drive maps it to nothing the DOS path
// itself is given, so that a message still names a place.
std::string SavedTo(const lxsim::Machine& machine)
{
    auto target = machine.drive.Map(picker::PickerIconPath);
    return target ? target->string() : std::string(picker::PickerIconPath);
}

std::string SavedLine(const lxsim::Machine& machine)
{
    PickerRun report = PickerRunOf(machine);
    // The file the emulated DOS recorded as replaced is preferred to the mapped path, since it
    // tells where the bytes went; the mapping only fills in when there is no such record.
    std::string path = machine.dosRecord.lastReplaced ? machine.dosRecord.lastReplaced->string()
                                                      : SavedTo(machine);
    // The error_code form does not throw: a file whose size cannot be read only loses the "(...
    // bytes)" part, not the whole line.
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    std::string bytes = ec ? "" : " (" + std::to_string(size) + " bytes)";
    return "saved the icon of " + common::PrintedName(report.name) + " to " + path + bytes +
           UnsyncedClause(machine);
}

std::string FailedLine(const lxsim::Machine& machine)
{
    const auto& failure = machine.dosRecord.lastFailure;
    // The reason is the system's text for the last failed DOS call on record; without a record a
    // general phrase takes its place, so the line never ends at the colon.
    std::string reason = failure ? std::strerror(failure->error) : "the file could not be written";
    return "the save failed: " + SavedTo(machine) + ": " + reason;
}

// Words a run that made no save. The order of the tests matters: a cancelled dialog is reported as
// such even when the list was empty, and a name is printed only when something was listed.
// Accepted with 12 applications and saveResult -1, for example, leaves only "has no icon".
std::string NothingLine(const PickerRun& report)
{
    if (!report.accepted)
        return "nothing saved: cancelled";
    if (report.appCount <= 0)
        return "nothing saved: the list of applications is empty";
    return "nothing saved: " + common::PrintedName(report.name) + " has no icon";
}

} // namespace

std::string UnsyncedClause(const lxsim::Machine& machine)
{
    const auto& unsynced = machine.dosRecord.unsyncedRename;
    if (!unsynced)
        return "";
    // Starts with a comma because SavedLine puts it straight after the path and size. The rename
    // was done by then, so this qualifies a saved line and does not turn it into a failure.
    return ", but its folder " + unsynced->hostPath.string() +
           " could not be synced to the disk (" + std::strerror(unsynced->error) +
           "): a power loss may yet lose the new icon";
}

host::RunVerdict SaveVerdict(const lxsim::Machine& machine, std::string line, bool saveFailed,
                             std::vector<std::string> notes)
{
    host::RunVerdict verdict;
    // Paths come from the user's folders: a control byte in one is shown, never obeyed.
    verdict.line = common::TerminalUtf8(line);
    if (saveFailed)
        verdict.status = EXIT_SAVE_FAILED;
    verdict.always = machine.dosRecord.unsyncedRename.has_value();
    // The notes hold host file names too, so they get the same treatment as the line.
    for (std::string& note : notes)
        verdict.notes.push_back(common::TerminalUtf8(note));
    return verdict;
}

PickerRun PickerRunOf(const lxsim::Machine& machine)
{
    const lxsim::RunRecord& record = machine.record;
    PickerRun run;
    run.stage = record.Number("stage", picker::PICKER_STARTING);
    run.appCount = record.Number("appCount");
    run.accepted = record.Number("accepted") != 0;
    // The default must be -1, not 0: SaveFailed and RunOutcome read 0 as a save that failed, so a
    // run that never got to saving would be reported as a failure.
    run.saveResult = record.Number("saveResult", -1);
    run.name = record.Text("name");
    return run;
}

bool SaveFailed(const lxsim::Machine& machine)
{
    return PickerRunOf(machine).saveResult == 0;
}

// Two sources make the line. A closed window or an ended script is answered in the switch from how
// the run ended; a return or an exit goes on to the picker's own account below, where its stage
// and saveResult decide.
std::string RunOutcome(const lxsim::Machine& machine, host::RunEnd end,
                       const std::optional<fs::path>& screenshot)
{
    PickerRun report = PickerRunOf(machine);
    bool saved = report.saveResult == 1;
    switch (end) {
    case host::RunEnd::WindowClosed:
        return std::string("the window was closed; ") +
               (saved ? SavedLine(machine) : "nothing was saved");
    case host::RunEnd::ScriptEnded:
        if (screenshot)
            return "the key script ended at a key wait, whose screen is in " +
                   screenshot->string() + (saved ? "; " + SavedLine(machine) : "");
        return std::string("the key script ended while the program waits for a key; ") +
               (saved ? SavedLine(machine) : "nothing was saved");
    // An exit while the picker was loading is put down to APPMGR.DAT and explained from the
    // machine; one while still starting has no line. An exit at a later stage is worded like a
    // normal return.
    case host::RunEnd::Exited:
        if (report.stage == picker::PICKER_LOADING)
            return common::AppmgrProblem(machine);
        if (report.stage == picker::PICKER_STARTING)
            return "";
        break;
    case host::RunEnd::Returned:
        break;
    }
    // The stages are compared by order, so PICKER_CLOSING must stay above those that come before
    // the dialog's end. Until then accepted and name are not final and nothing is said.
    if (report.stage < picker::PICKER_CLOSING)
        return "";
    if (saved)
        return SavedLine(machine);
    if (report.saveResult == 0)
        return FailedLine(machine);
    return NothingLine(report);
}

std::vector<std::string> RunNotes(const lxsim::Machine& machine)
{
    auto target = machine.drive.Map(picker::PickerIconPath);
    if (!target)
        return {};
    // Cuts after the last backslash and keeps it: C:\_DAT\SAVED.ICN gives C:\_DAT\. The path must
    // hold a backslash, as the result of strrchr is used unchecked.
    std::string dosFolder(picker::PickerIconPath, std::strrchr(picker::PickerIconPath, '\\') + 1);
    for (char& c : dosFolder)
        c = (char)std::toupper((unsigned char)c);
    return LeftTemporaryNotes(dosFolder, target->parent_path());
}

std::vector<std::string> LeftTemporaryNotes(const std::string& dosFolder,
                                            const fs::path& hostFolder)
{
    std::vector<std::string> notes;
    // The file name is joined to dosFolder with nothing between, hence the backslash it must end
    // in. The names are still raw here; SaveVerdict makes them printable.
    for (const fs::path& left : lxsim::LeftTemporaries(hostFolder))
        notes.push_back("note: " + dosFolder + left.filename().string() + " (" + left.string() +
                        ") looks left by an interrupted save; remove it unless it is yours");
    return notes;
}

} // namespace glyfkeep
