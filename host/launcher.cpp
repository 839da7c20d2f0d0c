// The launcher: builds the emulated palmtop from the command line, runs the program on it
// (on a stack of its own, host/program_fiber.h) and does the front end's work at each of
// its key waits: the window or the key script, the screenshots. Every way a run ends (the
// program returns, the DOS exit, the script runs out, the window closes) comes back here,
// writes the screenshots and statistics asked for and says what came of the run.
#include "host/launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "appdata/bitmap.h"
#include "appdata/apptable.h"
#include "common/dos_text.h"
#include "common/typed_input.h"
#include "common/user_drive.h"
#include "host/ending_signals.h"
#include "host/host_window.h"
#include "host/host_file_watch.h"
#include "host/keymap.h"
#include "host/program_fiber.h"
#include "host/run_timeout.h"
#include "host/screen_capture.h"
#include "host/stats.h"
#include "seam/leave.h"

namespace host
{

namespace
{

constexpr int16_t kWindowIcon = 20; // the floppy disk, our own drawing

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// argv as main has it on the palmtop: the strings live in args while it is used.
std::vector<char*> ArgvOf(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// A file dropped on the window: the drive it stands for is made, and the launcher starts
// again on it in place of this run, whose copy of an opened file goes (unless it holds a
// saved icon). Returns only when that could not be done, with why.
std::string StartOnDroppedFile(const Program& program, const LaunchOptions& options,
                               const std::string& path, const common::DriveResult& current)
{
    std::vector<std::string> command;
    if (program.dropCommand)
        command = program.dropCommand(path);
    if (command.empty()) { // the program's own FILE: its drive is checked before the start
        common::DriveResult drive = common::DriveForFile(path);
        if (!drive.folder)
            return drive.error;
        common::RemoveOpenedCopy(drive); // the check's; the new run makes its own
    }
    common::RemoveOpenedCopy(current);
    std::vector<std::string> args = ArgumentsForFile(options, path);
    args.insert(args.begin(), command.begin(), command.end());
    args.insert(args.begin(), program.name);
    std::vector<char*> argv = ArgvOf(args);
    std::fprintf(stderr, "%s: %s dropped on the window; starting on it\n", program.name.c_str(),
                 path.c_str());
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    return "cannot start again on " + path + ": " + std::strerror(errno);
}

std::string DefaultDriveWords(const Program& program)
{
    std::string where = "$XDG_DATA_HOME/" + program.name + "/drive-c (else ~/.local/share/" +
                        program.name + "/drive-c)";
    return program.sampleDrive ? "a copy of the bundled sample drive in " + where
                               : "an empty folder of its own, " + where;
}

std::string DefaultDescription(const Program& program)
{
    return program.name +
           ", a program on the Glyfkeep toolkit, on an emulated HP 95LX/100LX/200LX.\n" +
           (!program.takesArguments     ? ""
            : program.wordsAreArguments ? "Its own ARGUMENTS are the words that are no options.\n"
                                        : "Its own ARGUMENTS follow \"--\".\n") +
           "Without a key script it opens a window (a display is needed); with one it\n"
           "runs headless.";
}

// The usage line of --help: the program's own, else its name, [OPTIONS], the launcher's FILE
// unless the program's words are its own, and its ARGUMENTS where they go.
std::string UsageOf(const Program& program)
{
    if (!program.usage.empty())
        return program.usage;
    if (!program.takesArguments)
        return program.name + " [OPTIONS] [FILE]";
    if (program.wordsAreArguments)
        return program.name + " [OPTIONS] [ARGUMENTS]";
    return program.name + " [OPTIONS] [FILE] [-- ARGUMENTS]";
}

const char kDefaultFooter[] =
    R"(After the run one line on stderr says what came of it.

Exit status: the program's own after its run; 2 on a usage error, without a
display for the window, or when a --screenshot, --shots or --stats file could not
be written; 3 when the key script ran out while the program waits for a key (the
normal end of a run that takes a --screenshot); 4 when the window was closed; 6
when --timeout ended the run. When the program's own status is 2, 3 or 4, the
line after the run says so.)";

// The line after a run that ended with the program's own status 2, 3 or 4, which the
// launcher also gives for its own ends: it says whose the status is.
std::string ProgramsOwnStatus(const std::string& line, int status)
{
    std::string number = std::to_string(status);
    if (line.empty() || line == "ended with status " + number)
        return "ended with status " + number + ", the program's own (not the launcher's)";
    return line + " (status " + number + ": the program's own, not the launcher's)";
}

// The run itself, once the command line has been taken.
class Run
{
  public:
    Run(const Program& program, LaunchOptions& options) : program_(program), options_(options) {}
    ~Run() { common::RemoveOpenedCopy(opened_); } // unless the icon was saved beside it
    int Go();

  private:
    // How the program's turns came to an end, and its status or the launcher's.
    struct Ended {
        RunEnd end = RunEnd::Returned;
        int status = 0;
    };
    // The program's prepare hook on its arguments; false (the error said) ends the run.
    bool PrepareProgram(std::vector<std::string>& args);
    // Headless or in a window, as asked; false (said) when the window has no display.
    bool ChooseFrontEnd();
    // The folder of drive C:: --drive-c, the opened FILE's, else the user's own; 0, else the
    // status the run ends with (said).
    int ChooseDriveC(std::filesystem::path& driveC);
    // The screenshots, the window, the machine and the statistics; false (said) on a failure.
    bool BuildFrontEnd(const std::filesystem::path& driveC);
    bool OpenWindowIfAsked();
    WindowRequest WindowRequestFor() const;
    void ConnectWindow();
    void OnCloseButton();
    void OnDropped(const std::string& path);
    void Wire(ProgramFiber& fiber);
    // The program's turns and the front end's between them, until the run ends.
    Ended TakeTurns(ProgramFiber& fiber);
    // The front end's work at a key wait; false when the run ends here (end_ set).
    bool OnWait();
    bool OnEmpty();
    int Finish(RunEnd end, int status);
    // The launcher's start on a dropped file in this run's place; back only when it failed,
    // which the window's title and a line say.
    void StartOnDrop(const std::string& path);
    // The keys that ask the program to leave its own way (the close button, a drop); none
    // when it holds nothing to lose.
    std::vector<uint16_t> CloseKeys() const;
    void TypeKeys(const std::vector<uint16_t>& keys);

    const Program& program_;
    LaunchOptions& options_;
    bool headless_ = true;
    std::unique_ptr<HostWindow> window_;
    std::unique_ptr<lxsim::Machine> machine_;
    std::unique_ptr<ScreenCapture> capture_;
    std::unique_ptr<KeyStats> stats_;
    // Keys typed faster than the program reads them wait here and enter the palmtop's
    // 15-key buffer as it empties, so none is dropped.
    std::deque<lxsim::ScriptEvent> typed_; // keys and pointer events from the window
    common::DriveResult opened_; // the drive of an opened FILE, a copy of this run's own or not
    bool closed_ = false;        // the window was closed
    std::string programTitle_;   // the title the program last gave the window
    // A file dropped while the program asks whether to leave: started on once it has left.
    std::optional<std::string> droppedFile_;
};

WindowRequest Run::WindowRequestFor() const
{
    WindowRequest request;
    request.scale = options_.scale;
    request.title = program_.title.empty() ? program_.name : program_.title;
    if (options_.openFile) // which file the window shows, a dropped one among them
        request.title += " - " + options_.openFile->string();
    if (const vor::Bitmap* icon = vor::BuiltinIcon(kWindowIcon, 200)) {
        request.icon = vor::BitmapRows(icon);
        request.iconWidth = vor::BitmapWidth(icon);
        request.iconHeight = vor::BitmapHeight(icon);
    }
    return request;
}

bool Run::OpenWindowIfAsked()
{
    if (headless_)
        return true;
    std::string error, notice;
    window_ = OpenWindow(WindowRequestFor(), error, notice);
    if (!window_) {
        std::fprintf(stderr, "%s: cannot open the window: %s\n", program_.name.c_str(),
                     error.c_str());
        return false;
    }
    if (!notice.empty())
        std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), notice.c_str());
    ConnectWindow();
    return true;
}

void Run::ConnectWindow()
{
    window_->onClose = [this] { OnCloseButton(); };
    window_->onLost = [this] { closed_ = true; };
    window_->onDrop = [this](const std::string& path) { OnDropped(path); };
    window_->onKey = [this](int scancode, uint16_t modifiers) {
        if (uint16_t code = BiosKeyFor((SDL_Scancode)scancode, modifiers))
            typed_.push_back(lxsim::ScriptEvent{false, code, {}});
    };
    // Without a mouse the palmtop never learns of the host's.
    if (options_.mouse)
        window_->onPointer = [this](const lxsim::PointerEvent& event) {
            typed_.push_back(lxsim::ScriptEvent{true, 0, event});
        };
}

// A program that holds work is asked to leave its own way; the keys go after those typed
// before the close. The close is the question now, not a drop's.
void Run::OnCloseButton()
{
    droppedFile_.reset();
    std::vector<uint16_t> keys = CloseKeys();
    if (keys.empty())
        closed_ = true;
    TypeKeys(keys);
}

// A program that holds work is asked to leave first, as by the close button; the start on
// the file waits for the program to end (OnWait forgets it when the user goes back). A
// second drop while the question is up takes the first one's place.
void Run::OnDropped(const std::string& path)
{
    if (!droppedFile_) {
        std::vector<uint16_t> keys = CloseKeys();
        if (!keys.empty()) {
            droppedFile_ = path;
            TypeKeys(keys);
            return;
        }
    }
    if (droppedFile_) {
        droppedFile_ = path;
        return;
    }
    StartOnDrop(path);
}

void Run::TypeKeys(const std::vector<uint16_t>& keys)
{
    for (uint16_t key : keys)
        typed_.push_back(lxsim::ScriptEvent{false, key, {}});
}

std::vector<uint16_t> Run::CloseKeys() const
{
    // A program built on the package says its keys through the toolkit (VorSetCloseKeys);
    // the hook is for those of this command.
    if (program_.closeKeys)
        return machine_ ? program_.closeKeys(*machine_) : std::vector<uint16_t>{};
    uint16_t said[vor::CLOSE_KEYS_MAX];
    return std::vector<uint16_t>(said, said + vor::GetCloseKeys(said));
}

void Run::StartOnDrop(const std::string& path)
{
    std::string error = StartOnDroppedFile(program_, options_, path, opened_);
    if (window_)
        window_->SetTitle((program_.title.empty() ? program_.name : program_.title) + ": " + error);
    std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), error.c_str());
}

bool Run::OnWait()
{
    capture_->OnWait(machine_->lcd);
    if (program_.onWait)
        program_.onWait(*machine_);
    if (!window_)
        return true;
    // The keys of a drop's question all read, and the program back at a screen of its own
    // rather than its question: the user chose to stay, and the drop is forgotten.
    if (droppedFile_ && typed_.empty() && machine_->keyboard.Buffered() == 0 &&
        !(program_.asksUser && program_.asksUser(*machine_)))
        droppedFile_.reset();
    // Once the program has something to say of its run, the title says it, and follows it.
    if (program_.windowTitle) {
        std::string title = program_.windowTitle(*machine_);
        if (!title.empty() && title != programTitle_) {
            window_->SetTitle(title);
            programTitle_ = title;
        }
    }
    window_->Present(machine_->lcd.bits.data());
    window_->Pump(false); // keys typed ahead, and a close, count at once
    common::FeedTyped(typed_, *machine_);
    return !closed_;
}

bool Run::OnEmpty()
{
    if (!window_)
        return false; // the script ran out
    while (typed_.empty() && !closed_)
        window_->Pump(true);
    common::FeedTyped(typed_, *machine_);
    return !closed_;
}

// The program's side of the hooks: each stop hands the turn to the launcher's loop.
void Run::Wire(ProgramFiber& fiber)
{
    lxsim::Keyboard& keyboard = machine_->keyboard;
    keyboard.onWait = [&fiber] { fiber.Pause(ProgramFiber::Stop::Wait); };
    keyboard.onEmpty = [&fiber] { fiber.Pause(ProgramFiber::Stop::Empty); };
    machine_->onExit = [&fiber](int status) { fiber.End(status); };
    if (stats_)
        stats_->Attach(); // after the front end's hooks, which it chains onto
}

int Run::Finish(RunEnd end, int status)
{
    bool outputsWritten = capture_->Finish(machine_->lcd);
    if (stats_)
        outputsWritten = stats_->Finish() && outputsWritten;
    RunEnding ending{*machine_, end, status, options_.screenshot, machine_->record.line};
    RunVerdict verdict;
    if (program_.outcome)
        verdict = program_.outcome(ending);
    else
        verdict.line = RunOutcomeLine(ending);
    // A fatal error's status, else the program's own verdict, else the launcher's 2 for an
    // output that could not be written, else the program's status.
    int result = status == 1 && end == RunEnd::Exited ? status
                 : verdict.status                     ? *verdict.status
                 : !outputsWritten                    ? EXIT_USAGE
                                                      : status;
    bool programsStatus =
        (end == RunEnd::Returned || end == RunEnd::Exited) && !verdict.status && outputsWritten;
    if (programsStatus && result >= EXIT_USAGE && result <= EXIT_WINDOW_CLOSED)
        verdict.line = ProgramsOwnStatus(verdict.line, status);
    // --quiet leaves the line out, the exit status telling each end apart, unless the
    // program's verdict says only the line tells (a save that may not last).
    if (!verdict.line.empty() && (verdict.always || !options_.quiet))
        std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), verdict.line.c_str());
    if (!options_.quiet)
        for (const std::string& note : verdict.notes)
            std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), note.c_str());
    std::fflush(stderr);
    return result;
}

bool Run::PrepareProgram(std::vector<std::string>& args)
{
    if (!program_.prepare)
        return true;
    RunSetup setup{options_, args};
    std::string error;
    if (program_.prepare(setup, error))
        return true;
    std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), error.c_str());
    return false;
}

bool Run::ChooseFrontEnd()
{
    headless_ = options_.frontEnd == FrontEnd::Headless ||
                (options_.frontEnd == FrontEnd::Auto && options_.hasScript);
    if (headless_ || HasDisplay())
        return true;
    // The example starts the program that was asked for, not another one of the name.
    std::string example = program_.headlessExample.empty()
                              ? program_.name + " --keys \"Enter\" --screenshot shot.png"
                              : program_.headlessExample;
    std::fprintf(stderr, "%s: no display for the window; run headless instead, e.g. %s\n",
                 program_.name.c_str(), example.c_str());
    return false;
}

int Run::ChooseDriveC(std::filesystem::path& driveC)
{
    if (options_.driveC) {
        driveC = *options_.driveC;
        return 0;
    }
    if (options_.openFile) {
        opened_ = common::DriveForFile(*options_.openFile);
        if (!opened_.folder) {
            std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), opened_.error.c_str());
            return 1; // the file is refused, as the picker refuses a bad APPMGR.DAT
        }
        driveC = *opened_.folder;
        return 0;
    }
    common::DriveResult drive = common::PrepareUserDrive(program_.sampleDrive, program_.name);
    if (!drive.folder) {
        std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), drive.error.c_str());
        return EXIT_USAGE;
    }
    driveC = *drive.folder;
    return 0;
}

bool Run::BuildFrontEnd(const std::filesystem::path& driveC)
{
    capture_ = std::make_unique<ScreenCapture>(program_.name, options_.shotsDir,
                                               options_.shotFormat, options_.screenshot);
    if (!capture_->Prepare() || !OpenWindowIfAsked())
        return false;
    machine_ = std::make_unique<lxsim::Machine>(MachineConfigFor(options_, driveC));
    machine_->keyboard.ScriptEvents(options_.script);
    if (window_) {
        machine_->clock.FollowHostTime(); // double clicks by the user's own timing
        machine_->mouse.onShow = [this](bool shown) { window_->SetPointerShown(shown); };
    }
    if (!options_.statsFile)
        return true;
    std::string error;
    stats_ = KeyStats::Open(*machine_, *options_.statsFile, program_.name, error);
    if (stats_)
        return true;
    std::fprintf(stderr, "%s: %s\n", program_.name.c_str(), error.c_str());
    return false;
}

Run::Ended Run::TakeTurns(ProgramFiber& fiber)
{
    Ended ended;
    if (options_.timeoutSeconds)
        ArmRunTimeout(program_.name, *options_.timeoutSeconds);
    for (;;) {
        // Only the program's own opens are looked at, not the launcher's between its turns.
        WatchHostFileNames(true, program_.name);
        ProgramFiber::Report report = fiber.Resume();
        WatchHostFileNames(false);
        if (report.stop == ProgramFiber::Stop::Returned ||
            report.stop == ProgramFiber::Stop::Exited) {
            ended.end =
                report.stop == ProgramFiber::Stop::Returned ? RunEnd::Returned : RunEnd::Exited;
            ended.status = report.status;
            break;
        }
        bool goesOn = report.stop == ProgramFiber::Stop::Wait ? OnWait() : OnEmpty();
        if (!goesOn) {
            ended.end = closed_ ? RunEnd::WindowClosed : RunEnd::ScriptEnded;
            ended.status = closed_ ? EXIT_WINDOW_CLOSED : EXIT_SCRIPT_ENDED;
            break;
        }
    }
    if (options_.timeoutSeconds)
        DisarmRunTimeout();
    return ended;
}

int Run::Go()
{
    std::vector<std::string> args{program_.name};
    args.insert(args.end(), options_.programArgs.begin(), options_.programArgs.end());
    if (!PrepareProgram(args) || !ChooseFrontEnd())
        return EXIT_USAGE;
    std::filesystem::path driveC;
    if (int refused = ChooseDriveC(driveC))
        return refused;
    // Before the window: SDL takes SIGTERM (as it takes SIGINT) only when nobody has it.
    std::optional<EndingSignals> endingSignals;
    if (program_.keepWork)
        endingSignals.emplace(program_.keepWork);
    if (!BuildFrontEnd(driveC))
        return EXIT_USAGE;

    std::vector<char*> argv = ArgvOf(args); // the strings live in args for the whole run
    int (*entry)(int, char**) = program_.entry;
    auto fiber = std::make_unique<ProgramFiber>(
        [entry, &argv] { return entry((int)argv.size() - 1, argv.data()); });
    Wire(*fiber);
    vor::LeaveReset(); // a run's close keys are its own, not a program's before it
    Ended ended = TakeTurns(*fiber);
    int result = Finish(ended.end, ended.status);
    // The program left after a drop's question (saved or not, as the user answered): its
    // line is said, and the dropped file opened in its place.
    if (droppedFile_ && ended.end == RunEnd::Returned)
        StartOnDrop(*droppedFile_);
    // A program stopped in the middle stays parked for good and touches nothing again, so
    // the machine goes as after any run.
    ProgramFiber::Abandon(std::move(fiber));
    return result;
}

// --help's and --version's text must reach its place: a full disk or a closed pipe under it
// is a failure, told in one line, status 1.
int PrintedText(const std::string& name, const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", name.c_str(),
                 std::strerror(errno));
    std::clearerr(stdout);
    return 1;
}

} // namespace

std::string ProgramNameOf(const char* argv0)
{
    std::string name = argv0 && *argv0 ? std::filesystem::path(argv0).filename().string() : "";
    return name.empty() ? "program" : name;
}

std::string RunOutcomeLine(const RunEnding& ending)
{
    // The line is the palmtop's text: code page 437, its control bytes escaped.
    std::string own = ending.reported ? common::TerminalText(*ending.reported) : "";
    std::string then = own.empty() ? "" : "; " + own;
    switch (ending.end) {
    case RunEnd::WindowClosed:
        return "the window was closed" + then;
    case RunEnd::ScriptEnded:
        if (ending.screenshot)
            return "the key script ended at a key wait, whose screen is in " +
                   ending.screenshot->string() + then;
        return "the key script ended while the program waits for a key" + then;
    case RunEnd::Exited:
    case RunEnd::Returned:
        break;
    }
    if (!own.empty())
        return own;
    return "ended with status " + std::to_string(ending.status);
}

int LauncherMain(int argc, char** argv, const Program& program)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args, program.wordsAreArguments, program.takesArguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), parsed.error.c_str());
        return EXIT_USAGE;
    }
    if (parsed.options.help) {
        HelpWords words{program.name,
                        UsageOf(program),
                        program.description.empty() ? DefaultDescription(program)
                                                    : program.description,
                        program.footer.empty() ? kDefaultFooter : program.footer,
                        DefaultDriveWords(program),
                        !(program.takesArguments && program.wordsAreArguments)};
        return PrintedText(program.name, HelpText(words));
    }
    if (parsed.options.version)
        return PrintedText(program.name,
                           program.name +
                               (program.version.empty()
                                    ? std::string(" (Glyfkeep launcher ") + GLYFKEEP_VERSION + ")"
                                    : " " + program.version) +
                               "\n");
    if (!program.entry) {
        std::fprintf(stderr, "%s: no program to run\n", program.name.c_str());
        return EXIT_USAGE;
    }
    Run run(program, parsed.options);
    return run.Go();
}

} // namespace host
