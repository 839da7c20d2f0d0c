// Command-line parsing of the launcher: every option with its value checked here, so that
// a bad command line stops with one line before the palmtop is even built.
#include "host/options.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include <CLI/CLI.hpp>

#include "common/help_text.h"
#include "common/input_file.h"
#include "lxsim/keyscript.h"

namespace host
{

namespace
{

// The positional's name for CLI11 and its key in kHandlers. Apply matches it against what get_name
// returns, so both places have to use this same constant.
const char kFileArgument[] = "FILE";

// What the handlers share: each writes its value straight into result.options, or leaves an error
// in result through Fail. ParseOptions returns this result.
struct Parser {
    ParseResult result;

    // Returns false so that a handler can end with "return p.Fail(...)". A second call would
    // replace the first message, which is why ParseOptions stops at the first handler that returns
    // false.
    bool Fail(std::string message)
    {
        result.ok = false;
        result.error = std::move(message);
        return false;
    }
};

// A whole decimal number or nothing; a minus sign is accepted, so the callers check the range
// themselves.
std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    // from_chars skips no blanks and takes no plus sign. For "95x" it reads 95 and leaves end at
    // the x, so the comparison below refuses the text; an empty text or one too big for an int
    // comes back as an error in ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A hot key as the palmtop writes it: four hex digits at most, optionally after 0x.
std::optional<uint16_t> ParseHotKey(std::string text)
{
    // More than two characters are asked for, so a bare "0x" keeps its prefix and fails below,
    // where the x is left unread.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.substr(2);
    // A trailing h is accepted too, even along with the prefix: "0xA400h" becomes "A400". A lone
    // "h" becomes empty and is refused by the check below.
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.pop_back();
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length limit is what makes the cast to 16 bits lossless: four hex digits reach FFFF at
    // most. It counts leading zeros as well, so "0A400" is refused although its value would fit.
    // Zero is no hot key.
    if (text.empty() || text.size() > 4 || ec != std::errc() || end != text.data() + text.size() ||
        value == 0)
        return std::nullopt;
    return (uint16_t)value;
}

// 16 MiB in bytes (16777216). The help text of --keys-file states the same limit, so the two
// change together.
constexpr size_t KEYS_FILE_LIMIT = 16 << 20;

// A keys file is read only when it is a regular file of a sane size: a FIFO or a device
// (/dev/zero) would block or never end, and a folder is no empty script. '-' is the
// standard input.
bool ReadKeysFile(const std::string& path, std::string& text, std::string& error)
{
    // On failure the reader's reason stays in error for the caller's message, and text is left as
    // it was.
    std::optional<std::string> bytes = common::ReadInputFile(path, KEYS_FILE_LIMIT, error);
    if (bytes)
        text = std::move(*bytes);
    return bytes.has_value();
}

// Shared by --keys and --keys-file. where goes into the error line after "bad key script": empty
// for a script on the command line, " in " and the path for a file.
bool AddScript(Parser& p, const std::string& script, const std::string& where)
{
    lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(script);
    if (!parsed.ok)
        return p.Fail("bad key script" + where + ": " + parsed.error);
    p.result.options.hasScript = true;
    // Appended, not assigned: several --keys and --keys-file options add up to one script, in the
    // order of the command line.
    p.result.options.keys.insert(p.result.options.keys.end(), parsed.keys.begin(),
                                 parsed.keys.end());
    p.result.options.script.insert(p.result.options.script.end(), parsed.events.begin(),
                                   parsed.events.end());
    // Or-ed in, so that a later script without pointer words does not clear what an earlier one
    // set.
    p.result.options.scriptHasPointer |= parsed.hasPointer;
    return true;
}

// Each option's check and effect, given its long name as it stood (arg) and what followed
// it (value; empty for a flag). A false return has set the error line.
using OptionHandler = bool (*)(Parser& p, const std::string& arg, const std::string& value);

// The value of an option naming a file or folder: an empty one would name nothing.
bool TakePath(Parser& p, const std::string& arg, const std::string& value,
              std::optional<std::filesystem::path>& out, const char* what)
{
    // The path is checked only for being non-empty, not for existing. When the option is repeated,
    // the last one replaces the earlier path.
    if (value.empty())
        return p.Fail(arg + " needs " + what);
    out = std::filesystem::path(value);
    return true;
}

// The flags that set one field of the options each, and the value they set.
struct FlagOption {
    const char* name;
    // A pointer to the member, so that one handler can serve fields that have nothing else in
    // common.
    bool LaunchOptions::*field;
    bool value;
};
// The --no-... rows store false because their fields start out true in LaunchOptions.
const FlagOption kFlagOptions[] = {
    {"--help", &LaunchOptions::help, true},
    {"--quiet", &LaunchOptions::quiet, true},
    {"--version", &LaunchOptions::version, true},
    {"--no-gfx-service", &LaunchOptions::graphicsService, false},
    {"--no-mouse", &LaunchOptions::mouse, false},
};

// A flag without a row in kFlagOptions would pass here without any effect. A new flag of this kind
// therefore needs its row there, one in kHandlers and, to be recognised by CLI11, one in kOptions.
bool ApplyFlag(Parser& p, const std::string& arg, const std::string&)
{
    for (const FlagOption& flag : kFlagOptions)
        if (arg == flag.name)
            p.result.options.*flag.field = flag.value;
    return true;
}

bool ApplyFrontEnd(Parser& p, const std::string& arg, const std::string&)
{
    LaunchOptions& o = p.result.options;
    FrontEnd wanted = arg == "--window" ? FrontEnd::Window : FrontEnd::Headless;
    // Auto means that neither flag has been seen yet. Repeating the same flag is accepted; only
    // the opposite one is an error, whichever came first.
    if (o.frontEnd != FrontEnd::Auto && o.frontEnd != wanted)
        return p.Fail("--window and --headless exclude each other");
    o.frontEnd = wanted;
    return true;
}

bool ApplyDriveC(Parser& p, const std::string&, const std::string& v)
{
    // With an error_code the query does not throw: a folder that cannot be examined counts as no
    // folder and gets the ordinary error line.
    std::error_code ec;
    if (v.empty() || !std::filesystem::is_directory(v, ec))
        return p.Fail("--drive-c: " + v + " is not a folder");
    // ApplyFile makes the mirrored check. Options are applied in command-line order, so whichever
    // of the two comes second finds the other already set.
    if (p.result.options.openFile)
        return p.Fail("--drive-c and FILE exclude each other");
    p.result.options.driveC = std::filesystem::path(v);
    return true;
}

bool ApplyFile(Parser& p, const std::string&, const std::string& v)
{
    // As in ApplyDriveC, a failing query returns false instead of throwing. Files and folders both
    // pass here; telling them apart is left to whoever opens openFile.
    std::error_code ec;
    if (v.empty() || !std::filesystem::exists(v, ec))
        return p.Fail(v + ": there is no such file or folder");
    if (p.result.options.driveC)
        return p.Fail("--drive-c and FILE exclude each other");
    p.result.options.openFile = std::filesystem::path(v);
    return true;
}

bool ApplyModel(Parser& p, const std::string&, const std::string& v)
{
    std::optional<int> model = ParseInt(v);
    // ParseInt must have succeeded before the value is read, hence the test of model first.
    if (!model || (*model != 0 && *model != 95 && *model != 100 && *model != 200))
        return p.Fail("--model: " + v + " is not one of 0, 95, 100, 200");
    p.result.options.model = *model;
    return true;
}

bool ApplyKeys(Parser& p, const std::string&, const std::string& v)
{
    return AddScript(p, v, "");
}

bool ApplyKeysFile(Parser& p, const std::string&, const std::string& v)
{
    // Two steps that can fail with different lines: reading the file is reported here, a bad word
    // in it by AddScript, which then names the file.
    std::string text, error;
    if (!ReadKeysFile(v, text, error))
        return p.Fail("--keys-file: cannot read " + v + ": " + error);
    return AddScript(p, text, " in " + v);
}

bool ApplyShots(Parser& p, const std::string& arg, const std::string& v)
{
    return TakePath(p, arg, v, p.result.options.shotsDir, "a folder");
}

bool ApplyShotFormat(Parser& p, const std::string&, const std::string& v)
{
    // The comparison is exact, so "PNG" in capitals is refused.
    if (v == "png")
        p.result.options.shotFormat = ShotFormat::Png;
    else if (v == "pbm")
        p.result.options.shotFormat = ShotFormat::Pbm;
    else
        return p.Fail("--shot-format: " + v + " is not png or pbm");
    return true;
}

bool ApplyScreenshot(Parser& p, const std::string& arg, const std::string& v)
{
    return TakePath(p, arg, v, p.result.options.screenshot, "a file name");
}

bool ApplyStats(Parser& p, const std::string& arg, const std::string& v)
{
    return TakePath(p, arg, v, p.result.options.statsFile, "a file name");
}

bool ApplyEnv(Parser& p, const std::string&, const std::string& v)
{
    // The cut is at the first '=', so a value may contain more of them: "A=B=C" sets A to "B=C".
    // "A=" sets an empty value, while "=B" has no name and is refused.
    size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0)
        return p.Fail("--env: " + v + " is not NAME=VALUE");
    // Repeated names are all kept here, in order; MachineConfigFor lets the last one win.
    p.result.options.environment.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    return true;
}

bool ApplyTask(Parser& p, const std::string&, const std::string& v)
{
    std::optional<uint16_t> hotKey = ParseHotKey(v);
    if (!hotKey)
        return p.Fail("--task: " + v + " is not a hot key in hex, such as A400");
    p.result.options.taskHotKeys.push_back(*hotKey);
    return true;
}

bool ApplyClipboard(Parser& p, const std::string&, const std::string& v)
{
    // An empty text is still a value: the optional is then set and holds "", which differs from
    // the option being absent.
    p.result.options.clipboardText = v;
    return true;
}

bool ApplyFailAlloc(Parser& p, const std::string& arg, const std::string& v)
{
    LaunchOptions& o = p.result.options;
    // Read as 64 bits but capped at INT64_MAX, because MachineConfigFor casts the number to
    // int64_t. Zero is refused since requests are counted from 1.
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n == 0 ||
        n > (uint64_t)INT64_MAX)
        return p.Fail(arg + ": " + v + " is not a request number (1 is the first)");
    // Both options fill the same field, so a second one is refused even if it repeats the first.
    if (o.failAlloc)
        return p.Fail("--fail-alloc and --fail-alloc-once are given once, one of them");
    o.failAlloc = n;
    o.failAllocOnce = arg == "--fail-alloc-once";
    return true;
}

bool ApplyHeap(Parser& p, const std::string&, const std::string& v)
{
    std::optional<int> kib = ParseInt(v);
    // The shift binds tighter than the comparison: the limit is 1048576 KiB, which is 1 GiB, and
    // still fits a 32-bit size_t once MachineConfigFor turns it into bytes.
    if (!kib || *kib < 1 || *kib > 1 << 20)
        return p.Fail("--heap: " + v + " is not a size in KiB from 1 to 1048576");
    p.result.options.heapKiB = (size_t)*kib;
    return true;
}

bool ApplyTimeout(Parser& p, const std::string&, const std::string& v)
{
    double seconds = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // Written as !(seconds > 0) because from_chars also reads "nan", for which each comparison is
    // false; "seconds <= 0" would let it through. The upper limit is seven days (604800 seconds)
    // and also stops "inf".
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !(seconds > 0) ||
        seconds > 86400 * 7)
        return p.Fail("--timeout: " + v + " is not a number of seconds above 0");
    p.result.options.timeoutSeconds = seconds;
    return true;
}

bool ApplyScale(Parser& p, const std::string&, const std::string& v)
{
    std::optional<int> scale = ParseInt(v);
    // The same bounds stand in the help text of --scale.
    if (!scale || *scale < 1 || *scale > 8)
        return p.Fail("--scale: " + v + " is not a whole number from 1 to 8");
    p.result.options.scale = *scale;
    return true;
}

struct OptionHandlerEntry {
    const char* name;
    OptionHandler apply;
};
// Searched from the top by Apply. Each name in kOptions needs a row here, as do --help and FILE,
// which Define adds on its own.
const OptionHandlerEntry kHandlers[] = {
    {"--help", ApplyFlag},
    {"--quiet", ApplyFlag},
    {"--version", ApplyFlag},
    {"--window", ApplyFrontEnd},
    {"--headless", ApplyFrontEnd},
    {"--no-gfx-service", ApplyFlag},
    {"--no-mouse", ApplyFlag},
    {"--drive-c", ApplyDriveC},
    {kFileArgument, ApplyFile},
    {"--model", ApplyModel},
    {"--keys", ApplyKeys},
    {"--keys-file", ApplyKeysFile},
    {"--shots", ApplyShots},
    {"--shot-format", ApplyShotFormat},
    {"--screenshot", ApplyScreenshot},
    {"--stats", ApplyStats},
    {"--env", ApplyEnv},
    {"--task", ApplyTask},
    {"--clipboard", ApplyClipboard},
    {"--fail-alloc", ApplyFailAlloc},
    {"--fail-alloc-once", ApplyFailAlloc},
    {"--heap", ApplyHeap},
    {"--timeout", ApplyTimeout},
    {"--scale", ApplyScale},
};

// One option as it stood on the command line (arg its long name; value what followed it,
// absent for a flag), checked and taken into the options.
bool Apply(Parser& p, const std::string& arg, const std::optional<std::string>& given)
{
    // A flag has no value, and its handler gets an empty string instead. The handler's result goes
    // back unchanged, with the error line already set when it is false.
    for (const OptionHandlerEntry& handler : kHandlers)
        if (arg == handler.name)
            return handler.apply(p, arg, given.value_or(""));
    // CLI11 rejects words it does not know before this point, so this is reached by an option that
    // was defined but has no row in kHandlers.
    return p.Fail("unknown option " + arg + " (see --help)");
}

// The picker's options as CLI11 knows them: names, values, what --help says. Their values
// are checked by Apply, in the order they were given.
struct OptionText {
    const char* name;
    const char* value; // null: a flag
    const char* help;
};
// Read twice: Define makes the CLI11 options and the help from it, and SplitArguments learns from
// value which options take the next word. DEFAULT_DRIVE in a help text is replaced by Define.
const OptionText kOptions[] = {
    {"--drive-c", "DIR", "the host folder that stands for drive C:; default: DEFAULT_DRIVE"},
    {"--model", "0|95|100|200",
     "the palmtop model identification reports (0 is a PC; default 200)"},
    {"--keys", "SCRIPT",
     "run headless and type these keys: blank-separated names (Enter, Esc, "
     "Tab, ShiftTab, Space, Backspace, Home, End, PgUp, PgDn, Up, Down, Left, "
     "Right, ShiftUp, ShiftDown, ShiftLeft, ShiftRight, Ins, Del, F1..F10, "
     "Alt+X, Ctrl+X, Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down), single "
     "characters (l, U, ...), \"quoted text\" or codes such as 0xA400; and the "
     "pointer in the screen's pixels: Click@X,Y, DoubleClick@X,Y, "
     "RightClick@X,Y, Press@X,Y, Move@X,Y, Release@X,Y, RightPress@X,Y, "
     "RightRelease@X,Y"},
    {"--keys-file", "FILE",
     "the same, with the script read from FILE (a regular file of at "
     "most 16 MiB)"},
    {"--shots", "DIR",
     "write the screen each time the program waits for a key, as "
     "DIR/000.png, DIR/001.png, ..."},
    {"--shot-format", "png|pbm", "of the --shots files: png (default) or pbm (binary P4)"},
    {"--screenshot", "FILE",
     "write the screen at the last wait for a key (PBM when FILE ends "
     "in .pbm, else PNG)"},
    {"--stats", "FILE",
     "write what each key costs to FILE, one JSON line per key read from "
     "the keyboard and per pointer event: graphics-service calls (in all and per function), pixels "
     "written, pixels changed, scrolls, heap in use and its peak, and the "
     "host's time; a first \"startup\" line and a last \"total\" line"},
    {"--no-gfx-service", nullptr,
     "start as a PC without the graphics service (see --env "
     "CGAGRAPH=...)"},
    {"--no-mouse", nullptr, "a palmtop without a mouse driver: the programs work by keys alone"},
    {"--env", "NAME=VALUE", "set a variable of the emulated environment (repeatable)"},
    {"--task", "HOTKEY", "an active task with this hot key, in hex such as A400 (repeatable)"},
    {"--clipboard", "TEXT", "start with TEXT on the clipboard"},
    {"--window", nullptr, "open the window (keys of a script are typed first)"},
    {"--headless", nullptr, "run without a window"},
    {"--scale", "N", "window scale, 1 to 8 (default 2), cut to what the display holds"},
    {"--heap", "KIB",
     "the emulated heap's size in KiB (default 640, the palmtop's memory): a request that "
     "would pass it is refused, and the toolkit's out-of-memory end follows"},
    {"--fail-alloc", "N",
     "refuse the program's Nth heap request (1 is the first) and every later one, to reach "
     "its out-of-memory paths"},
    {"--fail-alloc-once", "N", "refuse the program's Nth heap request only"},
    {"--timeout", "SECONDS",
     "end the run after SECONDS (a decimal number) with status 6, for a headless run whose "
     "program never waits for a key"},
    {"--quiet", nullptr,
     "leave out the line that says what came of the run (the exit status tells the end), all but a "
     "save whose folder would not sync"},
    {"--version", nullptr, "print the version and exit"},
};

// What FILE does is the launcher's, for every program; the picker's help says where its icon
// goes. NAME is the program's name, the folder of its data.
const char kFileHelp[] =
    "an APPMGR.DAT or a drive folder to open instead of the default drive; an APPMGR.DAT in "
    "a folder _DAT is used where it is (the folder above is drive C:), any other file is "
    "copied to a folder of the run's own in $XDG_DATA_HOME/NAME/opened/";

// CLI11's help with the program's own usage line in place of the one CLI11 makes of the
// launcher's options, which would name the launcher, not the program.
class ProgramUsage : public CLI::Formatter
{
  public:
    explicit ProgramUsage(std::string usage) : usage_(std::move(usage)) {}
    // Both parameters are ignored: the usage line was fixed when the formatter was made.
    std::string make_usage(const CLI::App*, std::string) const override
    {
        return "Usage: " + usage_ + "\n";
    }

  private:
    std::string usage_;
};

std::string FileHelp(const std::string& programName)
{
    std::string help = kFileHelp;
    // Replaces the first NAME only. The text has to contain it, since replace throws when handed
    // the npos of a failed find.
    help.replace(help.find("NAME"), 4, programName);
    return help;
}

// Sets up the app for parsing and for help alike, so that ParseOptions and HelpText work from the
// same set of options.
void Define(CLI::App& app, const HelpWords& words)
{
    // A program's own texts too stay within the terminal's columns.
    app.description(common::WrappedLines(words.description));
    app.footer(common::WrappedLines(words.footer));
    app.set_help_flag("-h,--help", "print this help and exit");
    // Without a usage line CLI11's own formatter stays, as it does when ParseOptions passes
    // default words.
    if (!words.usage.empty())
        app.formatter(std::make_shared<ProgramUsage>(words.usage));
    // After the choice of formatter above: the width is stored in the formatter, and replacing
    // that afterwards would lose it.
    app.get_formatter()->column_width(common::kHelpColumn);
    CLI::Option* file = app.add_option(kFileArgument)
                            ->description(common::OptionHelp(FileHelp(words.name)))
                            ->allow_extra_args(false);
    if (!words.fileArgument)
        file->group(""); // parsed still, but not in the help
    for (const OptionText& option : kOptions) {
        std::string help = option.help;
        // 13 is the length of "DEFAULT_DRIVE".
        if (size_t at = help.find("DEFAULT_DRIVE"); at != std::string::npos)
            help.replace(at, 13, words.defaultDrive);
        // TakeAll keeps the value of each repetition, which ParseOptions then hands out one by
        // one. Without extra arguments an occurrence takes a single value: in "--env A=1 B=2" the
        // second word is left over and does not become another variable.
        if (option.value)
            app.add_option(option.name)
                ->description(common::OptionHelp(help))
                ->type_name(option.value)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                ->allow_extra_args(false);
        else
            app.add_flag(option.name)
                ->description(common::OptionHelp(help))
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
}

// CLI11's account of a bad command line, as one line of ours.
std::string UsageError(const CLI::ParseError& error)
{
    std::string text = error.what();
    // ParseResult promises an error of one line, so line breaks become blanks; those left at the
    // end are cut off below.
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text + " (see --help)";
}

// The command line cut into the launcher's options and the program's own arguments: what
// follows the first "--" that is not the value of an option, and with words, every word
// before it that is neither an option nor an option's value.
void SplitArguments(const std::vector<std::string>& given, bool words,
                    std::vector<std::string>& launcher, std::vector<std::string>& program)
{
    // With words set, "--scale 3 notes.txt --quiet -- -x" gives the launcher "--scale 3 --quiet"
    // and the program "notes.txt -x". The "--" itself goes to neither.
    std::vector<std::string> afterDashes;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& arg = given[i];
        if (arg == "--") {
            afterDashes.assign(given.begin() + (long)i + 1, given.end());
            break;
        }
        // An empty word counts as a plain word, and testing for it first keeps arg[0] meaningful.
        // A lone "-" starts with a dash and goes to the launcher. Without words, plain words stay
        // with the launcher, where they are the FILE.
        if (words && (arg.empty() || arg[0] != '-')) {
            program.push_back(arg);
            continue;
        }
        launcher.push_back(arg);
        // Only the separate form needs this: "--scale=3" equals no name in the table and carries
        // its value along. An option that stands last without its value is passed on as it is, for
        // CLI11 to report.
        for (const OptionText& option : kOptions)
            if (option.value && arg == option.name && i + 1 < given.size()) {
                // Stepping over the value here is what keeps "--clipboard --" from ending the
                // options.
                launcher.push_back(given[++i]); // its value, whatever it is
                break;
            }
    }
    program.insert(program.end(), afterDashes.begin(), afterDashes.end());
}

} // namespace

// Works in three passes: SplitArguments sets the program's own words aside, CLI11 cuts the rest
// into options and values, and Apply checks each and stores it. On a failure the options may be
// partly filled, so the caller has to look at ok first.
ParseResult ParseOptions(const std::vector<std::string>& given, bool wordsAreArguments,
                         bool programArguments)
{
    Parser p;
    // ParseResult starts out as failed; from here on only Fail turns it back.
    p.result.ok = true;
    std::vector<std::string> args;
    if (programArguments)
        SplitArguments(given, wordsAreArguments, args, p.result.options.programArgs);
    else
        args = given; // "--" only ends the options: a FILE after it is still the FILE
    CLI::App app("", "glyfkeep");
    // Default words will do, since no help is printed from this app.
    Define(app, HelpWords{});
    try {
        // CLI11's parse for a vector takes the words from its back, so it expects them in reverse.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first. The return comes
        // before any Apply: "--help --scale 99" is a good command line that asks for help.
        p.result.options.help = true;
        return p.result;
    } catch (const CLI::ParseError& error) {
        p.Fail(UsageError(error));
        return p.result;
    }
    // In the order given, so that key scripts are typed in that order and the first bad
    // value is the one named.
    std::map<const CLI::Option*, size_t> taken;
    // parse_order names an option once for each time it was given, while results holds all its
    // values together; taken counts how many were used. For "--keys a --scale 3 --keys b" the
    // second --keys finds a count of 1 and gets "b".
    for (const CLI::Option* option : app.parse_order()) {
        std::optional<std::string> value;
        // Flags expect no value, so theirs stays absent.
        if (option->get_expected_min() > 0 || option->get_positional()) {
            const auto& results = option->results();
            size_t& next = taken[option];
            // If there are fewer results than occurrences, an empty string stands in, and the
            // handler decides whether that is an error.
            value = next < results.size() ? results[next] : std::string();
            ++next;
        }
        if (!Apply(p, option->get_name(), value))
            return p.result;
    }
    // Checked after the loop because --no-mouse may stand before or after the script it conflicts
    // with.
    if (!p.result.options.mouse && p.result.options.scriptHasPointer)
        p.Fail("bad key script: it moves the pointer, and --no-mouse runs the palmtop "
               "without a mouse (leave out the pointer words or --no-mouse)");
    return p.result;
}

std::string HelpText(const HelpWords& words)
{
    // This app is never asked to parse; it exists for the help text that Define gives it.
    CLI::App app("", words.name);
    Define(app, words);
    return app.help();
}

std::vector<std::string> ArgumentsForFile(const LaunchOptions& options,
                                          const std::filesystem::path& file)
{
    // The file ends up behind "--", so the list reads back as intended through ParseOptions
    // without programArguments; with them, the file would become an argument of the program.
    std::vector<std::string> args{"--model", std::to_string(options.model)};
    if (!options.graphicsService)
        args.push_back("--no-gfx-service");
    if (!options.mouse)
        args.push_back("--no-mouse");
    // Joining is the reverse of ApplyEnv's cut: a name it accepted has no '=' in it, so the pair
    // comes back the same. The order is kept, so the last of several equal names still wins.
    for (const auto& [name, value] : options.environment)
        args.insert(args.end(), {"--env", name + "=" + value});
    for (uint16_t hotKey : options.taskHotKeys) {
        char hex[8];
        // Padded to four digits, the most ParseHotKey accepts: 0x3B becomes "003B". With the
        // terminator that fits hex easily.
        std::snprintf(hex, sizeof hex, "%04X", hotKey);
        args.insert(args.end(), {"--task", hex});
    }
    // Tests whether a text was given, not whether it is empty, so an empty clipboard text is
    // passed on too.
    if (options.clipboardText)
        args.insert(args.end(), {"--clipboard", *options.clipboardText});
    // The window is asked for outright, whatever front end the first run had.
    args.insert(args.end(), {"--window", "--scale", std::to_string(options.scale)});
    if (options.quiet)
        args.push_back("--quiet");
    // After "--", so that a file named like an option is still the file.
    args.insert(args.end(), {"--", file.string()});
    return args;
}

lxsim::MachineConfig MachineConfigFor(const LaunchOptions& options,
                                      const std::filesystem::path& driveC)
{
    lxsim::MachineConfig config;
    config.model = options.model;
    config.graphicsService = options.graphicsService;
    config.mouse = options.mouse;
    // From the parameter, not from options.driveC, which is unset when the default drive or a FILE
    // is used.
    config.driveC = driveC;
    // Assignment by name: of several --env for one variable, the last one counts.
    for (const auto& [name, value] : options.environment)
        config.environment[name] = value;
    for (uint16_t hotKey : options.taskHotKeys)
        config.tasks.push_back(lxsim::Task{hotKey, 1});
    config.clipboardText = options.clipboardText;
    config.otherDrives = options.otherDrives;
    // KiB to bytes: the default of 640 becomes 655360.
    config.heapLimit = options.heapKiB * 1024;
    // Without either option both fields keep the defaults of MachineConfig.
    if (options.failAlloc) {
        config.heapFailAt = (int64_t)*options.failAlloc;
        // True for --fail-alloc, which refuses the later requests as well; false for
        // --fail-alloc-once.
        config.heapFailAfter = !options.failAllocOnce;
    }
    return config;
}

} // namespace host
