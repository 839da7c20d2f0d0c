// The launcher's command line: what the emulated palmtop is set up with, which front end
// runs it, and which screenshots are written. Parsing never touches the machine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "lxsim/machine.h"

namespace host
{

enum class FrontEnd { Auto, Window, Headless };
enum class ShotFormat { Png, Pbm };

struct LaunchOptions {
    std::optional<std::filesystem::path> driveC; // unset: the user's copy of the sample drive
    // glyfkeep FILE: an APPMGR.DAT or a drive folder to open (see DriveForFile); excludes
    // --drive-c.
    std::optional<std::filesystem::path> openFile;
    int model = 200;
    bool graphicsService = true;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<uint16_t> taskHotKeys;
    std::optional<std::string> clipboardText;
    // Drives besides C: (a letter D to Z and its host folder), which a program's prepare
    // may add: the editor's FILE folder is one.
    std::map<char, std::filesystem::path> otherDrives;

    bool hasScript = false;     // --keys or --keys-file was given (even an empty script)
    std::vector<uint16_t> keys; // the parsed script's keys, in typing order
    // The whole script, keys and pointer events in order; scriptHasPointer when a pointer
    // word is among them (refused with --no-mouse: that palmtop has no mouse to move).
    std::vector<lxsim::ScriptEvent> script;
    bool scriptHasPointer = false;
    bool mouse = true; // --no-mouse: a palmtop without a mouse driver

    std::optional<std::filesystem::path> shotsDir;
    ShotFormat shotFormat = ShotFormat::Png;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> statsFile; // --stats: per-key costs as JSON lines

    FrontEnd frontEnd = FrontEnd::Auto;
    int scale = 2;

    bool quiet = false; // no line on what came of the run

    // The emulated heap: its size in KiB, and its first refused request (1-based; with
    // failAllocOnce only that one, else every one from it on).
    size_t heapKiB = 640;
    std::optional<uint64_t> failAlloc;
    bool failAllocOnce = false;
    // --timeout: the run is ended after this many seconds (status 6).
    std::optional<double> timeoutSeconds;

    std::vector<std::string> programArgs; // what followed "--": the program's own arguments

    bool help = false;
    bool version = false;
};

struct ParseResult {
    bool ok = false;
    LaunchOptions options;
    std::string error; // one line, without the program name, when ok is false
};

// args without argv[0]. The program's own arguments follow "--"; with wordsAreArguments, the
// words that are neither options nor their values are its arguments too. Without
// programArguments (a program that takes none, such as the picker) "--" only ends the
// options, and a word is the FILE to open.
ParseResult ParseOptions(const std::vector<std::string>& args, bool wordsAreArguments = false,
                         bool programArguments = true);

// What --help says for one program: its name, its usage line (after "Usage: "), the text
// before the options and after them, and what its drive C: is without --drive-c. Without
// fileArgument the launcher's FILE is left out of the list (the program's words are its own).
struct HelpWords {
    std::string name, usage, description, footer, defaultDrive;
    bool fileArgument = true;
};
std::string HelpText(const HelpWords& words);

// A command line that asks for the same machine and window as options, for FILE instead of
// the drive options named (the window's start on a dropped file); no key script, no
// screenshots or statistics, which belonged to the first run.
std::vector<std::string> ArgumentsForFile(const LaunchOptions& options,
                                          const std::filesystem::path& file);

// The machine configuration the options ask for; the drive folder is given separately
// because finding the default one may copy the sample drive.
lxsim::MachineConfig MachineConfigFor(const LaunchOptions& options,
                                      const std::filesystem::path& driveC);

} // namespace host
