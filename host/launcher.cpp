// Runs the picker on the emulated palmtop. Every way a run can end (the program returns,
// the DOS exit, the script runs out, the window closes) writes the screenshots asked for
// and says what came of the run.
#include "host/launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "app/picker.h"
#include "appdata/apptable.h"
#include "appdata/bitmap.h"
#include "host/run_report.h"
#include "host/screen_capture.h"
#include "host/host_window.h"
#include "host/keymap.h"
#include "host/stats.h"
#include "host/user_drive.h"
#include "lxsim/machine.h"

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

// A file dropped on the window: the drive it stands for is made, and the launcher starts
// again on it in place of this run. Returns only when that could not be done, with why.
std::string StartOnDroppedFile(const LaunchOptions& options, const std::string& path)
{
    DriveResult drive = DriveForFile(path);
    if (!drive.folder)
        return drive.error;
    std::vector<std::string> args = ArgumentsForFile(options, path);
    args.insert(args.begin(), "glyfkeep");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fprintf(stderr, "glyfkeep: %s dropped on the window; starting on it\n", path.c_str());
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());
    return "cannot start again on " + path + ": " + std::strerror(errno);
}

} // namespace

int RunLauncher(const LaunchOptions& options)
{
    bool headless = options.frontEnd == FrontEnd::Headless ||
                    (options.frontEnd == FrontEnd::Auto && options.hasScript);
    if (!headless && !HasDisplay()) {
        std::fputs("glyfkeep: no display for the window; run headless instead, e.g. "
                   "glyfkeep --keys \"Down Enter Enter\" --screenshot shot.png\n",
                   stderr);
        return EXIT_USAGE;
    }

    std::filesystem::path driveC;
    if (options.driveC) {
        driveC = *options.driveC;
    } else if (options.openFile) {
        DriveResult drive = DriveForFile(*options.openFile);
        if (!drive.folder) {
            std::fprintf(stderr, "glyfkeep: %s\n", drive.error.c_str());
            return 1; // the file is refused, as the picker refuses a bad APPMGR.DAT
        }
        driveC = *drive.folder;
    } else {
        DriveResult drive = PrepareUserDrive(SampleDrive());
        if (!drive.folder) {
            std::fprintf(stderr, "glyfkeep: %s\n", drive.error.c_str());
            return EXIT_USAGE;
        }
        driveC = *drive.folder;
    }

    ScreenCapture capture(options.shotsDir, options.shotFormat, options.screenshot);
    if (!capture.Prepare())
        return EXIT_USAGE;

    std::unique_ptr<HostWindow> window;
    if (!headless) {
        std::string error, notice;
        WindowRequest request;
        request.scale = options.scale;
        if (options.openFile) // which file the window shows, a dropped one among them
            request.title = "Glyfkeep - " + options.openFile->string();
        if (const vor::Bitmap* icon = vor::BuiltinIcon(kWindowIcon, 200)) {
            request.icon = vor::BitmapRows(icon);
            request.iconWidth = vor::BitmapWidth(icon);
            request.iconHeight = vor::BitmapHeight(icon);
        }
        window = OpenWindow(request, error, notice);
        if (!window) {
            std::fprintf(stderr, "glyfkeep: cannot open the window: %s\n", error.c_str());
            return EXIT_USAGE;
        }
        if (!notice.empty())
            std::fprintf(stderr, "glyfkeep: %s\n", notice.c_str());
    }

    lxsim::Machine machine(MachineConfigFor(options, driveC));
    lxsim::Keyboard& keyboard = machine.keyboard;
    keyboard.Script(options.keys);

    // Opened before the front end's hooks: the ends that do not return finish it too.
    std::unique_ptr<KeyStats> stats;
    if (options.statsFile) {
        std::string error;
        stats = KeyStats::Open(machine, *options.statsFile, error);
        if (!stats) {
            std::fprintf(stderr, "glyfkeep: %s\n", error.c_str());
            return EXIT_USAGE;
        }
    }

    // Every end of the run comes here: the outputs are finished, the line on what came of
    // the run is printed, and the status says what went wrong first.
    auto finish = [&](RunEnd end, int status) {
        bool outputsWritten = capture.Finish(machine.lcd);
        if (stats)
            outputsWritten = stats->Finish() && outputsWritten;
        std::string outcome = RunOutcome(machine, end, options.screenshot);
        // --quiet leaves the line out, the exit status telling each end apart; but a save
        // whose folder would not sync ends with status 0, so then only the line tells.
        bool always = machine.dosRecord.unsyncedRename.has_value();
        if (!outcome.empty() && (always || !options.quiet))
            std::fprintf(stderr, "glyfkeep: %s\n", outcome.c_str());
        if (!options.quiet)
            for (const std::string& note : RunNotes(machine))
                std::fprintf(stderr, "glyfkeep: %s\n", note.c_str());
        std::fflush(stderr);
        if (status == 1 && end == RunEnd::Exited)
            return status; // a fatal error
        if (SaveFailed())
            return (int)EXIT_SAVE_FAILED;
        if (!outputsWritten)
            return (int)EXIT_USAGE;
        return status;
    };
    // The ends that come from inside the program's key wait, or from its DOS exit, cannot
    // return to it: the process ends there.
    auto endNow = [&](RunEnd end, int status) { std::exit(finish(end, status)); };

    // Keys typed faster than the program reads them wait in the launcher's own queue and
    // enter the palmtop's 15-key buffer as it empties, so none is dropped.
    std::deque<uint16_t> typed;
    bool titled = false; // the window's title says what came of the save
    auto feed = [&] {
        while (!typed.empty() && keyboard.Store(typed.front()))
            typed.pop_front();
    };
    if (window) {
        window->onClose = [&] { endNow(RunEnd::WindowClosed, EXIT_WINDOW_CLOSED); };
        window->onDrop = [&](const std::string& path) {
            std::string error = StartOnDroppedFile(options, path);
            window->SetTitle("Glyfkeep: " + error);
            std::fprintf(stderr, "glyfkeep: %s\n", error.c_str());
        };
        window->onKey = [&](int scancode, uint16_t modifiers) {
            if (uint16_t code = BiosKeyFor((SDL_Scancode)scancode, modifiers))
                typed.push_back(code);
        };
        keyboard.onWait = [&] {
            capture.OnWait(machine.lcd);
            // Once the save is made (the message box is up), the title says where it went.
            if (!titled && vor::PickerLastRun.saveResult != -1) {
                window->SetTitle("Glyfkeep: " + RunOutcome(machine, RunEnd::Returned));
                titled = true;
            }
            window->Present(machine.lcd.bits.data());
            window->Pump(false); // keys typed ahead, and a close, count at once
            feed();
        };
        keyboard.onEmpty = [&] {
            while (typed.empty())
                window->Pump(true);
            feed();
        };
    } else {
        keyboard.onWait = [&] { capture.OnWait(machine.lcd); };
        keyboard.onEmpty = [&] { endNow(RunEnd::ScriptEnded, EXIT_SCRIPT_ENDED); };
    }

    if (stats)
        stats->Attach(); // after the front end's hooks, which it chains onto
    machine.onExit = [&](int status) { endNow(RunEnd::Exited, status); };
    return finish(RunEnd::Returned, vor::PickerMain());
}

} // namespace host
