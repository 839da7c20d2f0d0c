// A program as the launcher runs it: its name, its entry routine on the palmtop, and the few
// hooks by which it may adjust its run (its drive, its arguments) and word what came of it.
// LauncherMain is the launcher's whole command line; the launcher's main (host/launcher_main.cpp)
// calls it for a program's PalmtopMain.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/options.h"
#include "lxsim/machine.h"

namespace host
{

// Exit statuses of the launcher itself; any other status is the program's own.
enum : int {
    EXIT_USAGE = 2,         // bad command line, no display for the window, no drive
    EXIT_SCRIPT_ENDED = 3,  // the key script ran out while the program waits for a key
    EXIT_WINDOW_CLOSED = 4, // the window was closed: the run ends where the program was
    EXIT_TIMED_OUT = 6,     // --timeout ended the run
};

// How the run ended, as the launcher saw it.
enum class RunEnd {
    Returned,     // the program's entry routine returned
    Exited,       // the program ended through DOS (a fatal error among others)
    WindowClosed, // the user closed the window
    ScriptEnded,  // the key script ran out while the program waits for a key
};

// What a program may change before its machine is built: the options as parsed (the drive,
// the model, the environment, ...) and its own arguments, args[0] its name.
struct RunSetup {
    LaunchOptions& options;
    std::vector<std::string>& args;
};

// What the launcher knows when the run has ended.
struct RunEnding {
    const lxsim::Machine& machine;
    RunEnd end;
    int status; // the program's (Returned, Exited), else the launcher's 3 or 4
    const std::optional<std::filesystem::path>& screenshot; // --screenshot, when given
    const std::optional<std::string>& reported; // the program's last VorReportOutcome line
    // (machine.record.line), beside the facts it reported (machine.record)
};

// The line after the run (without the program's name; empty: none) and, when the program
// has a status of its own to give for how it went, that status; it goes before the
// launcher's status 2 for a screenshot or statistics file that could not be written.
struct RunVerdict {
    std::string line;
    std::optional<int> status;
    bool always = false;            // the line is printed under --quiet too
    std::vector<std::string> notes; // lines after it, left out under --quiet
};

struct Program {
    std::string name; // argv[0], the prefix of the launcher's lines
    int (*entry)(int argc, char** argv) = nullptr;
    std::string version;             // --version; empty: the launcher's own version
    std::string title;               // the window's; empty: the name
    std::string description, footer; // --help, before and after the options
    // --help's usage line after "Usage: " ("glyfkeep edit [OPTIONS] [FILE]"); empty: the name
    // and what the launcher takes for a program of this kind.
    std::string usage;
    // The command line the launcher offers when the window is asked for without a display
    // ("glyfkeep edit --keys ..."); empty: the name with a key script and a screenshot.
    std::string headlessExample;
    // The drive C: without --drive-c: a copy of this folder made once in the user's data
    // folder ($XDG_DATA_HOME/NAME/drive-c); unset: an empty folder there.
    std::optional<std::filesystem::path> sampleDrive;
    // True: the words of the command line that are not the launcher's options are the
    // program's arguments as well as what follows "--" ("editor FILE --keys ..."); false:
    // such a word is a usage error.
    bool wordsAreArguments = false;
    // False: the program takes no arguments, and "--" only ends the launcher's options
    // (glyfkeep -- FILE opens FILE).
    bool takesArguments = true;
    // Called after the command line is parsed and before anything is built; false and a
    // one-line error end the run as a usage error (status 2).
    std::function<bool(RunSetup& setup, std::string& error)> prepare;
    // At each wait in the window: a title that says what came of the run so far (a desktop
    // launch shows no standard error stream), empty while there is none; set when it changes.
    std::function<std::string(const lxsim::Machine& machine)> windowTitle;
    // A file dropped on the window: the command words that start another program of the
    // same command on it ({"edit"} for an icon file), empty for this program's own FILE.
    std::function<std::vector<std::string>(const std::filesystem::path& file)> dropCommand;
    // The window's close button (or an interrupt of the window) during the run: the keys by
    // which the program is asked to leave in its own way, as the editor's Esc asks about
    // unsaved work before it leaves; none: the run ends at once (status 4). Without the hook,
    // the keys the program itself gave vor::VorSetCloseKeys (none, unless it did).
    // A file dropped on the window is asked about by the same keys: the start on the file
    // waits until the program has left (a save first, or none, as the user answered).
    std::function<std::vector<uint16_t>(const lxsim::Machine& machine)> closeKeys;
    // True while the program waits for the answer to a question of its own (a message box
    // is up). A drop that asked by closeKeys is forgotten once every key is read and the
    // program waits without a question: the user went back to the work.
    std::function<bool(const lxsim::Machine& machine)> asksUser;
    // At each wait for a key, in either front end: the program's chance to make ready what
    // keepWork will need (the host path of the file it edits).
    std::function<void(const lxsim::Machine& machine)> onWait;
    // SIGTERM or SIGHUP ends the run, which cannot ask: called from the signal handler before
    // the signal ends the process, to keep the user's unsaved work. Only async-signal-safe
    // calls (open, write, fsync, close, ...).
    void (*keepWork)(int signal) = nullptr;
    // Words the outcome in place of the launcher's own line (RunOutcomeLine).
    std::function<RunVerdict(const RunEnding& ending)> outcome;
};

// The launcher's own line on how the run ended, with the program's reported line in it.
std::string RunOutcomeLine(const RunEnding& ending);

// The launcher's command line for this program (argv[0] the command, the program's own
// arguments after "--"): parses it, builds the emulated palmtop, runs the program headless
// or in a window, writes the screenshots and statistics asked for and says what came of the
// run. The status: the launcher's 2, 3 or 4, else the program's own.
int LauncherMain(int argc, char** argv, const Program& program);

// The program's name as the launcher's main gives it: argv[0] without its folder.
std::string ProgramNameOf(const char* argv0);

} // namespace host
