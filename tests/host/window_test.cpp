// The real window under a virtual X server: keys typed with xdotool reach the program as
// BIOS codes and save the icon; an interrupt closes the window and ends the run unsaved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "common/lcd_colors.h"
#include "tests/support/launcher_process.h"

extern char** environ;

namespace e2e
{
namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One Xvfb per test on a display it picks itself (-displayfd), so tests never collide.
class VirtualDisplay
{
  public:
    bool Start(const std::string& xvfb)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> args{xvfb, "-displayfd",  "3",         "-screen",
                                      "0",  "1400x500x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.empty())
            return false;
        name_ = ":" + number;
        return true;
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// Drops a file on a window as a file manager does, by the XDND protocol (version 5): enter
// with text/uri-list, a position in the window, the drop once the window accepts, and the
// file's URI handed over when the window asks for the selection, until the window says it
// has finished. Empty then, else what went wrong.
// The file manager's side of a drop: its connection and the window it drags from, which stay
// until the test ends, as a file manager's window does (the target may still write to it).
struct DropSource {
    Display* x = nullptr;
    Window window = 0;
    ~DropSource()
    {
        if (x) {
            XDestroyWindow(x, window);
            XCloseDisplay(x);
        }
    }
};

// One XDND client message from the source window to the target.
void SendXdnd(Display* x, Window source, unsigned long target, const char* type, long l1, long l2,
              long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(x, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)source;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(x, target, False, NoEventMask, &event);
    XFlush(x);
}

// The window's request for the dropped selection, answered with the file's URI.
void HandOverUri(Display* x, const XSelectionRequestEvent& request, const std::string& uri)
{
    Atom property = request.property != None ? request.property : request.target;
    XChangeProperty(x, request.requestor, property, XInternAtom(x, "text/uri-list", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(uri.data()),
                    (int)uri.size());
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = property;
    answer.xselection.time = request.time;
    XSendEvent(x, request.requestor, False, NoEventMask, &answer);
    XFlush(x);
}

// Enter and a position at the middle of the target window, offering a URI list to copy.
void OfferDrop(Display* x, Window source, unsigned long target)
{
    Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, target, &attributes);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(x, target, root, attributes.width / 2, attributes.height / 2, &rootX,
                          &rootY, &child);
    SendXdnd(x, source, target, "XdndEnter", 5L << 24, (long)XInternAtom(x, "text/uri-list", False),
             0, 0);
    SendXdnd(x, source, target, "XdndPosition", 0, ((long)rootX << 16) | rootY, CurrentTime,
             (long)XInternAtom(x, "XdndActionCopy", False));
}

std::string DropFileOnWindow(DropSource& from, const std::string& displayName, unsigned long target,
                             const std::string& path)
{
    Display* x = from.x = XOpenDisplay(displayName.c_str());
    if (!x)
        return "cannot open the display";
    auto atom = [&](const char* name) { return XInternAtom(x, name, False); };
    Window source = from.window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, atom("XdndSelection"), source, CurrentTime);
    OfferDrop(x, source, target);

    std::string uri = "file://" + path + "\r\n", problem = "the window never answered";
    bool dropped = false;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && problem != "") {
        if (!XPending(x)) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
            if (!(event.xclient.data.l[1] & 1)) {
                problem = "the window refused the drop";
                break;
            }
            if (!dropped)
                SendXdnd(x, source, target, "XdndDrop", 0, CurrentTime, 0, 0);
            dropped = true;
            problem = "the window accepted but never asked for the file";
        } else if (event.type == SelectionRequest) {
            HandOverUri(x, event.xselectionrequest, uri);
            problem = "the window took the file but never said it finished";
        } else if (event.type == ClientMessage &&
                   event.xclient.message_type == atom("XdndFinished")) {
            // Only now may the source window go: the target sends its answer to it.
            problem = "";
        }
    }
    return problem;
}

class WindowRun : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        xvfb = FindInPath("Xvfb");
        xdotool = FindInPath("xdotool");
        if (xvfb.empty() || xdotool.empty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
        ASSERT_TRUE(display.Start(xvfb)) << "Xvfb did not start";
        records = {MakeIcon(1), MakeIcon(2)};
        WriteAppmgr(AppmgrBytes({{"Alpha", -1}, {"Bravo", -2}}, records));
    }

    EnvChanges DisplayEnv() const
    {
        // The X, GL and D-Bus libraries under SDL keep blocks until the process ends, some
        // in modules already unloaded, which a sanitizer build would report as leaks of
        // ours; our own code's leaks are checked by the headless runs.
        return {{"DISPLAY", display.name()},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"XDG_DATA_HOME", dataHome.string()},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    // The id of the program's window, once it is mapped with a title that matches; empty
    // after 20 s. Mapped, not only made: until then keys and a drop may find no window.
    std::string WaitForWindow(const std::string& title = "^Glyfkeep$")
    {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            RunResult search =
                RunProgram(xdotool, {"search", "--onlyvisible", "--name", title}, DisplayEnv());
            if (search.status == 0 && !search.stdOut.empty())
                return search.stdOut.substr(0, search.stdOut.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        // What the display has instead, for the failure that follows.
        RunResult all = RunProgram(xdotool, {"search", "--name", ""}, DisplayEnv());
        std::string names;
        std::istringstream ids(all.stdOut);
        for (std::string id; std::getline(ids, id);)
            names += " " + id + " \"" +
                     RunProgram(xdotool, {"getwindowname", id}, DisplayEnv()).stdOut + "\"";
        ADD_FAILURE() << "no mapped window named " << title << "; the display has:" << names << " ("
                      << all.stdErr << ")";
        return {};
    }

    // The program started with args, and its window once mapped with a title that matches;
    // empty, the program ended and a failure that says how it ended, when none comes.
    std::string StartWithWindow(Child& program, const std::vector<std::string>& args,
                                const std::string& title = "^Glyfkeep$",
                                const std::string& binary = Binary())
    {
        program = StartProgram(binary, args, DisplayEnv());
        if (program.pid <= 0)
            return {};
        std::string window = WaitForWindow(title);
        if (window.empty()) {
            kill(program.pid, SIGKILL);
            RunResult run = WaitProgram(program);
            ADD_FAILURE() << "the window did not appear: status " << run.status << ", signal "
                          << run.signal << "\n"
                          << run.stdErr;
        }
        return window;
    }
    // xdotool with these arguments, on the test's display.
    RunResult Xdotool(const std::vector<std::string>& args) const
    {
        return RunProgram(xdotool, args, DisplayEnv());
    }
    // The interrupt that a close of the window gives, and the end of the run.
    RunResult Interrupt(Child& program)
    {
        kill(program.pid, SIGINT);
        return WaitProgram(program, 30);
    }
    // xwd, to read the window's pixels; the test is skipped without it.
    void NeedXwd()
    {
        xwd = FindInPath("xwd");
        if (xwd.empty())
            GTEST_SKIP() << "xwd is not installed (x11-apps; scripts/setup.sh installs it)";
    }
    // The picker in the window at scale 1, and the screen that Down shows headless to set the
    // window's against (xwd reads it); false, the test skipped or failed, without either.
    bool StartBesideHeadless(Child& program, std::string& window,
                             std::optional<lxsim::Lcd>& expected)
    {
        NeedXwd();
        if (IsSkipped())
            return false;
        RunResult headless = Run({"--drive-c", drive.string(), "--keys", "Down", "--screenshot",
                                  (root / "down.pbm").string()});
        expected = Screen("down.pbm");
        if (!expected) {
            ADD_FAILURE() << "no headless screen: " << headless.stdErr;
            return false;
        }
        window =
            StartWithWindow(program, {"--window", "--scale", "1", "--drive-c", drive.string()});
        return !window.empty();
    }

    std::string xvfb, xdotool, xwd;
    VirtualDisplay display;
    std::vector<Icon> records;
};

TEST_F(WindowRun, KeysTypedIntoTheWindowSaveTheIcon)
{
    Child program;
    std::string window = StartWithWindow(program, {"--window", "--drive-c", drive.string()});
    ASSERT_FALSE(window.empty());
    // Down selects Bravo, Enter accepts, Enter closes the message box. The last key's
    // release may reach a window that is already gone, so xdotool's status is not looked at.
    Xdotool({"key", "--window", window, "--delay", "150", "Down", "Return", "Return"});
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(SavedIcon(), Bytes(records[1]));
}

TEST_F(WindowRun, ClosingTheWindowEndsTheRunWithoutSaving)
{
    Child program;
    std::string window = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(window.empty());
    // SDL turns the interrupt into the same quit event a close of the window gives.
    RunResult run = Interrupt(program);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.stdErr, "glyfkeep: the window was closed; nothing was saved\n");
    EXPECT_FALSE(SavedIcon().has_value());
}

TEST_F(WindowRun, ClosingTheWindowOverTheConfirmationSaysTheIconWasSaved)
{
    Child program;
    std::string window = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(window.empty());
    Xdotool({"key", "--window", window, "--delay", "150", "Down", "Return"});
    // The message box is up once the icon is on the disk; then the window is closed.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!SavedIcon() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(SavedIcon(), Bytes(records[1]));
    RunResult run = Interrupt(program);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.stdErr, "glyfkeep: the window was closed; saved the icon of Bravo to " +
                              (drive / "_DAT" / "SAVED.ICN").string() + " (200 bytes)\n");
}

// A desktop launch shows no standard error stream: the window's title says where the icon
// went once it is saved.
TEST_F(WindowRun, AfterASaveTheTitleSaysWhereTheIconWent)
{
    Child program;
    std::string window = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(window.empty());
    Xdotool({"key", "--window", window, "--delay", "150", "Down", "Return"});
    const std::string wanted = "Glyfkeep: saved the icon of Bravo to " +
                               (drive / "_DAT" / "SAVED.ICN").string() + " (200 bytes)";
    std::string title;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (title != wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        RunResult name = Xdotool({"getwindowname", window});
        title = name.stdOut.substr(0, name.stdOut.find('\n'));
    }
    EXPECT_EQ(title, wanted);
    Interrupt(program);
}

// A file dropped on the window, as a file manager drops it: the launcher starts again on
// that file's drive, and the icon chosen there is saved beside the dropped file.
TEST_F(WindowRun, ADroppedFileStartsThePickerOnIt)
{
    std::vector<Icon> others = {MakeIcon(3), MakeIcon(4)};
    fs::path other = root / "other" / "_DAT";
    fs::create_directories(other);
    std::ofstream(other / "APPMGR.DAT", std::ios::binary)
        << AppmgrBytes({{"Charlie", -1}, {"Delta", -2}}, others);

    Child program;
    std::string first = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(first.empty());
    DropSource source;
    std::string problem = DropFileOnWindow(source, display.name(), std::stoul(first),
                                           (other / "APPMGR.DAT").string());
    // The window of the new run names the file it shows.
    std::string second =
        problem.empty() ? WaitForWindow("^Glyfkeep - .*/other/_DAT/APPMGR.DAT$") : "";
    if (second.empty()) {
        kill(program.pid, SIGKILL);
        RunResult run = WaitProgram(program);
        FAIL() << (problem.empty() ? "no window on the dropped file" : problem) << "\n"
               << run.stdErr;
    }
    // The first run's window goes with it, once the display has seen its connection close.
    std::string windows;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (windows != second + "\n" && std::chrono::steady_clock::now() < deadline) {
        windows = Xdotool({"search", "--name", "^Glyfkeep"}).stdOut;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(windows, second + "\n");
    Xdotool({"key", "--window", second, "--delay", "150", "Down", "Return", "Return"});
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    std::ifstream saved(other / "SAVED.ICN", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), Bytes(others[1]));
    EXPECT_FALSE(SavedIcon().has_value()) << "the first drive got a save";
    // The first run ends in the start of the second: only the second run's outcome is said.
    EXPECT_EQ(run.stdErr, "glyfkeep: " + (other / "APPMGR.DAT").string() +
                              " dropped on the window; starting on it\n"
                              "glyfkeep: saved the icon of Delta to " +
                              (other / "SAVED.ICN").string() + " (200 bytes)\n");
}

// An icon file dropped on the picker's window opens the editor on it; the editor's title
// names the file and marks it while it has unsaved changes.
TEST_F(WindowRun, ADroppedIconFileOpensTheEditorWhoseTitleMarksChanges)
{
    fs::path icons = root / "icons";
    fs::create_directories(icons);
    std::string blank(200, '\0');
    const unsigned char header[8] = {1, 0, 1, 0, 44, 0, 32, 0};
    std::copy(header, header + 8, blank.begin());
    std::ofstream(icons / "DICE.ICN", std::ios::binary) << blank;

    Child program;
    std::string first = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(first.empty());
    DropSource source;
    std::string problem =
        DropFileOnWindow(source, display.name(), std::stoul(first), (icons / "DICE.ICN").string());
    std::string editor = problem.empty() ? WaitForWindow("^DICE.ICN - Glyfkeep$") : "";
    if (editor.empty()) {
        kill(program.pid, SIGKILL);
        RunResult run = WaitProgram(program);
        FAIL() << (problem.empty() ? "no editor on the dropped file" : problem) << "\n"
               << run.stdErr;
    }
    Xdotool({"key", "--window", editor, "space"});
    EXPECT_EQ(WaitForWindow("^\\* DICE.ICN - Glyfkeep$"), editor);
    Xdotool({"key", "--window", editor, "F10"});
    EXPECT_EQ(WaitForWindow("^DICE.ICN - Glyfkeep$"), editor);
    Xdotool({"key", "--window", editor, "Escape"});
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    std::ifstream saved(icons / "DICE.ICN", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(saved), {});
    ASSERT_EQ(bytes.size(), 200u);
    EXPECT_EQ((unsigned char)bytes[8], 0x80) << "the pixel Space toggled";
}

// The window's own pixels, read back from the X server with xwd and set against the headless
// screenshot of the same keys: at scale 1 after keys, after an expose (the window unmapped
// and mapped again, which leaves the server nothing to show but what the program redraws),
// and after a resize to scale 2 centred on the grey ground.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, rows top first
};

// An XWD image (xwd -silent) of a TrueColor window: a header of big-endian words, the
// window's name, the colour map, then the pixels in the header's byte order.
std::optional<WindowPixels> ParseXwd(const std::string& data)
{
    auto word = [&](size_t index) {
        const size_t at = index * 4;
        return (uint32_t)(uint8_t)data[at] << 24 | (uint32_t)(uint8_t)data[at + 1] << 16 |
               (uint32_t)(uint8_t)data[at + 2] << 8 | (uint32_t)(uint8_t)data[at + 3];
    };
    if (data.size() < 100 || word(1) != 7) // file version 7
        return std::nullopt;
    const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
    const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), redMask = word(14);
    const uint32_t greenMask = word(15), blueMask = word(16), colours = word(19);
    const size_t start = headerSize + (size_t)colours * 12;
    if (bitsPerPixel != 32 || redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF ||
        data.size() < start + (size_t)bytesPerLine * height)
        return std::nullopt;
    WindowPixels picture;
    picture.width = (int)width;
    picture.height = (int)height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = (const uint8_t*)data.data() + start + (size_t)y * bytesPerLine + x * 4;
            const uint32_t pixel = byteOrder == 0 ? (uint32_t)p[0] | p[1] << 8 | p[2] << 16
                                                  : (uint32_t)p[1] << 16 | p[2] << 8 | p[3];
            picture.rgb.push_back(pixel & 0xFFFFFF);
        }
    return picture;
}

uint32_t Rgb(common::LcdColor c)
{
    return (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}

// Empty when the window shows the LCD at this scale with its top-left at (left, top) and the
// grey ground everywhere else; otherwise the first pixel that differs.
std::string Mismatch(const WindowPixels& shown, const lxsim::Lcd& lcd, int scale, int left, int top)
{
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const int lx = (x - left) / scale, ly = (y - top) / scale;
            const bool onLcd =
                x >= left && y >= top && lx < lxsim::Lcd::kWidth && ly < lxsim::Lcd::kHeight;
            const uint32_t expected =
                !onLcd ? 0x404040 : Rgb(lcd.Get(lx, ly) ? common::kLcdInk : common::kLcdPaper);
            if (shown.rgb[(size_t)y * shown.width + x] != expected)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

// True once the child has ended, which is left for WaitProgram to collect.
bool Ended(const Child& child)
{
    siginfo_t info{};
    return waitid(P_PID, (id_t)child.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child.pid;
}

// Empty once a picture of the window that xwd reads has nothing that `differs` names (it
// answers empty); else, after 10 s or once the program ended (program, when given), the last
// difference.
std::string ReadUntilShown(const std::string& xwd, const EnvChanges& env, const std::string& window,
                           const std::function<std::string(const WindowPixels&)>& differs,
                           const Child* program = nullptr)
{
    std::string last = "no picture read";
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && !(program && Ended(*program))) {
        RunResult shot = RunProgram(xwd, {"-silent", "-id", window}, env);
        std::optional<WindowPixels> shown = ParseXwd(shot.stdOut);
        if (!shown)
            last = "xwd gave no picture: " + shot.stdErr;
        else if ((last = differs(*shown)).empty())
            return last;
        std::this_thread::sleep_for(50ms);
    }
    return last;
}

// Empty once the window shows the LCD as Mismatch wants it; else, after 10 s, what differs.
// The window is drawn a frame after the program's drawing, so it is read until it matches.
std::string Shows(const std::string& xwd, const EnvChanges& env, const std::string& window,
                  const lxsim::Lcd& lcd, int scale = 1, int left = 0, int top = 0)
{
    return ReadUntilShown(xwd, env, window, [&](const WindowPixels& shown) {
        return Mismatch(shown, lcd, scale, left, top);
    });
}

TEST_F(WindowRun, TheWindowShowsTheHeadlessScreenAfterKeysAnExposeAndAResize)
{
    Child program;
    std::string window;
    std::optional<lxsim::Lcd> expected;
    if (!StartBesideHeadless(program, window, expected))
        return;
    auto showsWithin = [&](int scale, int left, int top) {
        return Shows(xwd, DisplayEnv(), window, *expected, scale, left, top);
    };
    Xdotool({"key", "--window", window, "Down"});
    EXPECT_EQ(showsWithin(1, 0, 0), "") << "after the key";

    Xdotool({"windowunmap", "--sync", window});
    Xdotool({"windowmap", "--sync", window});
    EXPECT_EQ(showsWithin(1, 0, 0), "") << "after the expose";

    // 1300 x 420 holds scale 2 (1280 x 400) with 10 pixels of ground on each side.
    Xdotool({"windowsize", "--sync", window, "1300", "420"});
    EXPECT_EQ(showsWithin(2, 10, 10), "") << "after the resize";

    RunResult run = Interrupt(program);
    EXPECT_EQ(run.status, 4) << run.stdErr;
}

// The window's size: whole scales of the LCD, a --scale larger than the display cut to the
// largest that fits (the virtual display is 1400 x 500: scale 2) with a notice that says so.
TEST_F(WindowRun, AScaleThatDoesNotFitIsCutToTheDisplayWithANotice)
{
    struct Case {
        int scale, width, height;
        std::string notice;
    };
    const Case cases[] = {
        {1, 640, 200, ""},
        {2, 1280, 400, ""},
        {3, 1280, 400, "glyfkeep: --scale 3 does not fit the display; the window uses 2\n"},
        {8, 1280, 400, "glyfkeep: --scale 8 does not fit the display; the window uses 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Child program;
        std::string window = StartWithWindow(
            program, {"--drive-c", drive.string(), "--scale", std::to_string(c.scale)});
        ASSERT_FALSE(window.empty());
        RunResult geometry = Xdotool({"getwindowgeometry", "--shell", window});
        EXPECT_NE(geometry.stdOut.find("WIDTH=" + std::to_string(c.width) +
                                       "\nHEIGHT=" + std::to_string(c.height) + "\n"),
                  std::string::npos)
            << geometry.stdOut;
        RunResult run = Interrupt(program);
        EXPECT_EQ(run.stdErr, c.notice + "glyfkeep: the window was closed; nothing was saved\n");
    }
}

// The window's icon (the floppy disk, built-in icon 20) in the LCD's colours, ink as ink:
// read back from the property a window manager shows it from.
TEST_F(WindowRun, TheWindowsIconIsTheFloppyDiskInTheLcdsColours)
{
    Child program;
    std::string window = StartWithWindow(program, {"--drive-c", drive.string(), "--scale", "1"});
    ASSERT_FALSE(window.empty());
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The icon is set once the window is made: wait for it.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        XGetWindowProperty(x, std::stoul(window), XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 16,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data);
        if (count > 0 || std::chrono::steady_clock::now() > deadline)
            break;
        XFree(data);
        data = nullptr;
        std::this_thread::sleep_for(20ms);
    }
    // Format 32 comes as longs: width, height, then a pixel (ARGB) a long.
    const long* words = reinterpret_cast<const long*>(data);
    const Icon floppy = BuiltinIconBytes(20, 200);
    ASSERT_GE(count, 2u);
    ASSERT_EQ(words[0], 44);
    ASSERT_EQ(words[1], 32);
    ASSERT_EQ(count, 2u + 44 * 32);
    int inks = 0, wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int px = 0; px < 44; ++px) {
            const bool ink = floppy[8 + y * 6 + px / 8] & (0x80 >> (px % 8));
            inks += ink;
            const unsigned long pixel = (unsigned long)words[2 + y * 44 + px] & 0xFFFFFFFFul;
            wrong += pixel != (0xFF000000ul | Rgb(ink ? common::kLcdInk : common::kLcdPaper));
        }
    XFree(data);
    XCloseDisplay(x);
    EXPECT_GT(inks, 0);
    EXPECT_EQ(wrong, 0);
    Interrupt(program);
}

// Where the window shows the LCD scaled down: the box of pixels that are not the grey ground.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

std::optional<Box> DrawnBox(const WindowPixels& shown)
{
    int x1 = shown.width, y1 = shown.height, x2 = -1, y2 = -1;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.rgb[(size_t)y * shown.width + x] != 0x404040) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    if (x2 < 0)
        return std::nullopt;
    return Box{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

// Empty when a window smaller than the LCD shows it whole, scaled down: centred, as large
// as the window allows with the LCD's shape, every pixel in it ink or paper, and each one
// what the LCD has near the place it stands for (a pixel of ink where the LCD has ink there,
// of paper where it has paper).
std::string ShrunkMismatch(const WindowPixels& shown, const lxsim::Lcd& lcd)
{
    const int lcdWidth = lxsim::Lcd::kWidth, lcdHeight = lxsim::Lcd::kHeight;
    std::optional<Box> box = DrawnBox(shown);
    if (!box)
        return "nothing but the ground";
    const int rightGap = shown.width - box->left - box->width;
    const int bottomGap = shown.height - box->top - box->height;
    if (std::abs(box->left - rightGap) > 1 || std::abs(box->top - bottomGap) > 1)
        return "not centred: " + std::to_string(box->left) + "," + std::to_string(box->top) + " " +
               std::to_string(box->width) + " x " + std::to_string(box->height);
    // The shape kept to a pixel, and one side filled.
    if (std::abs(box->width * lcdHeight - box->height * lcdWidth) > lcdWidth ||
        (box->width != shown.width && box->height != shown.height))
        return "not the LCD's shape at its largest: " + std::to_string(box->width) + " x " +
               std::to_string(box->height);
    const uint32_t ink = Rgb(common::kLcdInk), paper = Rgb(common::kLcdPaper);
    for (int y = 0; y < box->height; ++y)
        for (int x = 0; x < box->width; ++x) {
            const uint32_t pixel = shown.rgb[(size_t)(box->top + y) * shown.width + box->left + x];
            if (pixel != ink && pixel != paper)
                return "a pixel neither ink nor paper at " + std::to_string(x) + "," +
                       std::to_string(y);
            // The LCD pixels this one stands for, a pixel more each way.
            const int lx1 = std::max(0, x * lcdWidth / box->width - 1);
            const int lx2 = std::min(lcdWidth - 1, (x + 1) * lcdWidth / box->width + 1);
            const int ly1 = std::max(0, y * lcdHeight / box->height - 1);
            const int ly2 = std::min(lcdHeight - 1, (y + 1) * lcdHeight / box->height + 1);
            const int inks = InkCount(lcd, lx1, ly1, lx2, ly2);
            const int all = (lx2 - lx1 + 1) * (ly2 - ly1 + 1);
            if ((pixel == ink && inks == 0) || (pixel == paper && inks == all))
                return std::string(pixel == ink ? "ink" : "paper") + " at " + std::to_string(x) +
                       "," + std::to_string(y) + " where the LCD has none";
        }
    return {};
}

// A window made smaller than the LCD (a drag of its corner, a tiling window manager) shows
// the screen scaled down, to 1 x 1, and larger again at whole scales; the run goes on through
// every size and saves what the keys chose.
TEST_F(WindowRun, EverySizeOfTheWindowShowsTheScreen)
{
    Child program;
    std::string window;
    std::optional<lxsim::Lcd> expected;
    if (!StartBesideHeadless(program, window, expected))
        return;
    Xdotool({"key", "--window", window, "Down"});
    // At the display's corner, so that the largest size is on the display whole (xwd reads
    // only what is on it).
    Xdotool({"windowmove", "--sync", window, "0", "0"});

    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1},     {2, 1},      {1, 200},    {640, 1},   {80, 25},
                          {320, 100}, {639, 200},  {640, 199},  {100, 300}, {640, 200},
                          {641, 201}, {1300, 420}, {1000, 150}, {5, 5}};
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height);
        Xdotool({"windowsize", "--sync", window, std::to_string(size.width),
                 std::to_string(size.height)});
        const bool whole = size.width >= lxsim::Lcd::kWidth && size.height >= lxsim::Lcd::kHeight;
        const int scale =
            std::min(size.width / lxsim::Lcd::kWidth, size.height / lxsim::Lcd::kHeight);
        auto differs = [&](const WindowPixels& shown) {
            if (shown.width != size.width || shown.height != size.height)
                return "the window is " + std::to_string(shown.width) + " x " +
                       std::to_string(shown.height);
            return whole ? Mismatch(shown, *expected, scale,
                                    (size.width - lxsim::Lcd::kWidth * scale) / 2,
                                    (size.height - lxsim::Lcd::kHeight * scale) / 2)
                         : ShrunkMismatch(shown, *expected);
        };
        // The window is drawn a frame after the resize: read until it matches.
        EXPECT_EQ(ReadUntilShown(xwd, DisplayEnv(), window, differs, &program), "")
            << "at " << name;
        if (Ended(program)) {
            RunResult run = WaitProgram(program);
            FAIL() << "the program ended at " << name << ": status " << run.status << ", signal "
                   << run.signal << "\n"
                   << run.stdErr;
        }
    }
    // Bravo, chosen before the resizes, is saved: the run went on through all of them.
    Xdotool({"key", "--window", window, "--delay", "150", "Return", "Return"});
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(SavedIcon(), Bytes(records[1]));
}

// A press of the window's close button, as a window manager reports it: WM_DELETE_WINDOW.
void PressCloseButton(const std::string& displayName, const std::string& window)
{
    Display* x = XOpenDisplay(displayName.c_str());
    ASSERT_NE(x, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(x, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(x);
}

// The mouse in the window: xdotool's clicks, in a window larger than the screen drawn at
// scale 2 with a grey margin, land on the LCD pixels the headless run's pointer words name,
// and save the same bytes.
TEST_F(WindowRun, ClicksInTheWindowSaveWhatTheSamePointerWordsSave)
{
    // Bravo's line at (250, 57), OK at (415, 135), the message box's OK at (320, 133).
    RunResult headless =
        Run({"--drive-c", drive.string(), "--keys", "Click@250,57 Click@415,135 Click@320,133"});
    EXPECT_EQ(headless.status, 0) << headless.stdErr;
    std::optional<std::string> expected = SavedIcon();
    ASSERT_EQ(expected, Bytes(records[1]));
    RemoveSavedIcon();

    Child program;
    std::string window =
        StartWithWindow(program, {"--window", "--scale", "2", "--drive-c", drive.string()});
    ASSERT_FALSE(window.empty());
    // 1300 x 420 holds scale 2 with 10 pixels of ground on each side: LCD (x, y) is at
    // window (10 + 2x, 10 + 2y).
    Xdotool({"windowsize", "--sync", window, "1300", "420"});
    auto at = [](int x, int y) {
        return std::vector<std::string>{std::to_string(10 + 2 * x + 1),
                                        std::to_string(10 + 2 * y + 1)};
    };
    std::vector<std::string> args{"mousemove", "--window", window};
    for (const auto& place : {at(250, 57), at(415, 135), at(320, 133)}) {
        std::vector<std::string> step = args;
        step.insert(step.end(), place.begin(), place.end());
        Xdotool(step);
        Xdotool({"click", "1"});
        std::this_thread::sleep_for(400ms); // more than a double click's time apart
    }
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(SavedIcon(), expected);
}

// A program in the window set against headless runs of the same keys: the window it was
// started with, keys typed into it, and whether it shows what the keys show headless (each
// program's own HeadlessScreen).
class ProgramWindow : public WindowRun
{
  protected:
    void SetUp() override
    {
        WindowRun::SetUp();
        if (!IsSkipped())
            NeedXwd();
    }
    virtual lxsim::Lcd HeadlessScreen(const std::string& keys) = 0;
    // The program with args in the window titled so; pid -1 (and a failure) when none comes.
    Child StartInWindow(const std::vector<std::string>& args, const std::string& title,
                        const std::string& binary = Binary())
    {
        Child program;
        window = StartWithWindow(program, args, title, binary);
        return window.empty() ? Child{} : program;
    }
    // Keys by xdotool's names, and text typed as it stands.
    void Key(const std::string& keys) { Xdotool({"key", "--window", window, keys}); }
    void TypeText(const std::string& text) { Xdotool({"type", "--window", window, text}); }
    // Waits until the window shows what the keys show headless.
    std::string ShowsAsHeadless(const std::string& keys)
    {
        return Shows(xwd, DisplayEnv(), window, HeadlessScreen(keys));
    }

    std::string window;
};

// The editor in the window on an icon file of the test's own, and the screens and bytes of
// the same keys typed headless on a copy.
class EditorWindow : public ProgramWindow
{
  protected:
    void SetUp() override
    {
        ProgramWindow::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(root / "icons");
        file = root / "icons" / "EDIT.ICN";
        std::ofstream(file, std::ios::binary) << Bytes(MakeIcon(5));
    }

    // A copy of FILE of the same name (the status line shows it), for headless runs.
    fs::path Copy()
    {
        fs::create_directories(root / "copy");
        fs::copy_file(file, root / "copy" / file.filename(), fs::copy_options::overwrite_existing);
        return root / "copy" / file.filename();
    }
    // The screen at the last wait of these keys, headless on a copy of FILE.
    lxsim::Lcd HeadlessScreen(const std::string& keys) override
    {
        Run({"edit", "--drive-c", drive.string(), "--keys", keys, "--screenshot",
             (root / "shot.pbm").string(), Copy().string()});
        std::optional<lxsim::Lcd> screen = Screen("shot.pbm");
        EXPECT_TRUE(screen.has_value());
        return screen.value_or(lxsim::Lcd{});
    }
    // FILE's bytes after a Space and a save.
    std::string ChangedBytes()
    {
        fs::path copy = Copy();
        Run({"edit", "--drive-c", drive.string(), "--keys", "Space F10 Esc", copy.string()});
        return testsupport::ReadFileBytes(copy);
    }
    // The editor in the window, once it shows its screen; pid -1 (and a failure) otherwise.
    Child StartEditor()
    {
        // The title names the file edited.
        return StartInWindow({"edit", "--window", "--scale", "1", file.string()},
                             "^EDIT.ICN - Glyfkeep$");
    }

    // The window of the run started on a dropped file, titled so, closed by its close button;
    // false, the program ended and a failure, when no such window comes.
    bool CloseTheOpenedWindow(Child& program, const char* title)
    {
        std::string second = WaitForWindow(title);
        if (second.empty()) {
            kill(program.pid, SIGKILL);
            RunResult run = WaitProgram(program);
            ADD_FAILURE() << "nothing opened on the dropped file\n" << run.stdErr;
            return false;
        }
        // The new run may not take events yet when its window is mapped: the close button is
        // pressed until it ends (at once: nothing there has changed).
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!Ended(program) && std::chrono::steady_clock::now() < deadline) {
            PressCloseButton(display.name(), second);
            std::this_thread::sleep_for(300ms);
        }
        return true;
    }

    fs::path file; // FILE, in a folder of its own (drive D:)
};

// The close button on a changed icon asks as Esc does, and each answer does what it says:
// Save saves and leaves, Leave leaves the file as it was, Back goes on editing (and a close
// of the icon once saved ends at once).
TEST_F(EditorWindow, TheCloseButtonOnAChangeAsksFirst)
{
    struct Case {
        const char* answer; // the key typed in the question
        bool saved;         // FILE holds the change at the end
        int status;
        const char* line; // the end of the outcome line
    };
    const Case cases[] = {
        {"alt+s", true, 0, "(200 bytes)\n"},
        {"alt+l", false, 0, "nothing saved: left without saving the changes\n"},
        {"alt+b", true, 4, "(200 bytes)\n"},
    };
    const std::string original = Bytes(MakeIcon(5)), changed = ChangedBytes();
    ASSERT_NE(original, changed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        Child program = StartEditor();
        ASSERT_GT(program.pid, 0);
        Key("space");
        ASSERT_EQ(ShowsAsHeadless("Space"), "") << "the change";
        PressCloseButton(display.name(), window);
        EXPECT_EQ(ShowsAsHeadless("Space Esc"), "") << "the question";
        Key(c.answer);
        if (std::string(c.answer) == "alt+b") {
            // Back: the editing goes on; once saved, the close ends the run at once.
            EXPECT_EQ(ShowsAsHeadless("Space"), "") << "back at the editor";
            Key("F10");
            auto deadline = std::chrono::steady_clock::now() + 20s;
            while (testsupport::ReadFileBytes(file) != changed &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
            PressCloseButton(display.name(), window);
        }
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.status, c.status) << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(file), c.saved ? changed : original);
        EXPECT_TRUE(run.stdErr.ends_with(c.line)) << run.stdErr;
    }
}

// Resizing the window, down to the smallest the window manager gives and back up, loses
// nothing of an unsaved change: the editor goes on, the close button still asks, and Save
// writes the change.
TEST_F(EditorWindow, AResizeKeepsTheUnsavedChangeAndTheCloseStillAsks)
{
    const std::string changed = ChangedBytes();
    ASSERT_NE(Bytes(MakeIcon(5)), changed);
    Child program = StartEditor();
    ASSERT_GT(program.pid, 0);
    Key("space");
    ASSERT_EQ(ShowsAsHeadless("Space"), "") << "the change";
    for (const char* size : {"1 1", "320 100", "1300 420", "640 200"}) {
        std::istringstream words(size);
        std::string width, height;
        words >> width >> height;
        Xdotool({"windowsize", "--sync", window, width, height});
        ASSERT_FALSE(Ended(program)) << "the editor ended at " << size;
    }
    EXPECT_EQ(ShowsAsHeadless("Space"), "") << "the change after the resizes";
    PressCloseButton(display.name(), window);
    EXPECT_EQ(ShowsAsHeadless("Space Esc"), "") << "the question";
    Key("alt+s");
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(file), changed);
}

// A shape begun (its first corner set) is dropped by the close button's first Esc, and the
// question comes all the same.
TEST_F(EditorWindow, TheCloseButtonOverAShapeInProgressAsksFirst)
{
    const std::string original = Bytes(MakeIcon(5));
    Child program = StartEditor();
    ASSERT_GT(program.pid, 0);
    Key("space");
    Key("l");
    Key("space");
    ASSERT_EQ(ShowsAsHeadless("Space l Space"), "") << "the line's first corner";
    PressCloseButton(display.name(), window);
    EXPECT_EQ(ShowsAsHeadless("Space l Space Esc Esc"), "") << "the question";
    Key("alt+l");
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(file), original);
}

// A file dropped on the editor with unsaved changes asks as the close button does: Save saves
// and opens the dropped file (an icon in the editor, an APPMGR.DAT in the picker), Leave
// opens it with the change gone, Back goes on editing and forgets the drop (a later leave
// ends the run, nothing opened). An icon as it was saved opens the dropped file at once.
TEST_F(EditorWindow, AFileDroppedOnAChangeAsksFirst)
{
    const fs::path icon = root / "others" / "OTHER.ICN";
    const fs::path appmgr = root / "others" / "_DAT" / "APPMGR.DAT";
    fs::create_directories(appmgr.parent_path());
    std::ofstream(icon, std::ios::binary) << Bytes(MakeIcon(6));
    const std::string appmgrBytes = AppmgrBytes({{"Charlie", -1}}, {MakeIcon(7)});
    std::ofstream(appmgr, std::ios::binary) << appmgrBytes;
    struct Case {
        const char* answer; // the key typed in the question; null: no change, no question
        const fs::path& dropped;
        const char* opened; // the title of the window on the dropped file; null: none
        bool saved;         // FILE holds the change at the end
    };
    const Case cases[] = {
        {"alt+s", icon, "^OTHER.ICN - Glyfkeep$", true},
        {"alt+l", icon, "^OTHER.ICN - Glyfkeep$", false},
        {"alt+b", icon, nullptr, false},
        {nullptr, icon, "^OTHER.ICN - Glyfkeep$", false},
        {"alt+s", appmgr, "^Glyfkeep - .*/others/_DAT/APPMGR.DAT$", true},
        {"alt+b", appmgr, nullptr, false},
    };
    const std::string original = Bytes(MakeIcon(5)), changed = ChangedBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer ? c.answer : "unchanged") + " on " +
                     c.dropped.filename().string());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        Child program = StartEditor();
        ASSERT_GT(program.pid, 0);
        if (c.answer) {
            Key("space");
            ASSERT_EQ(ShowsAsHeadless("Space"), "") << "the change";
        }
        DropSource source;
        ASSERT_EQ(DropFileOnWindow(source, display.name(), std::stoul(window), c.dropped.string()),
                  "");
        if (c.answer) {
            EXPECT_EQ(ShowsAsHeadless("Space Esc"), "") << "the question";
            Key(c.answer);
        }
        if (c.opened) {
            ASSERT_TRUE(CloseTheOpenedWindow(program, c.opened));
        } else {
            // Back at the editor, the change still there; leaving now ends the run.
            EXPECT_EQ(ShowsAsHeadless("Space"), "") << "back at the editor";
            Key("Escape");
            EXPECT_EQ(ShowsAsHeadless("Space Esc"), "") << "the question of Esc";
            Key("alt+l");
        }
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.status, c.opened ? 4 : 0) << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(file), c.saved ? changed : original);
        EXPECT_EQ(testsupport::ReadFileBytes(icon), Bytes(MakeIcon(6)));
        EXPECT_EQ(testsupport::ReadFileBytes(appmgr), appmgrBytes);
        const bool restarted =
            run.stdErr.find(" dropped on the window; starting on it\n") != std::string::npos;
        EXPECT_EQ(restarted, c.opened != nullptr) << run.stdErr;
    }
}

// A drag of the real mouse on the editor's grid (the window at scale 1: its pixels are the
// LCD's) shows and saves what the same pointer words do headless.
TEST_F(EditorWindow, ADragOfTheMouseDrawsWhatThePointerWordsDraw)
{
    // Cell (3, 3) to (6, 3) and down to (6, 5): the grid's cells are 5 pixels from (17, 20).
    const std::string words = "Press@34,37 Move@49,37 Move@49,47 Release@49,47";
    fs::path copy = Copy();
    RunResult headless =
        Run({"edit", "--drive-c", drive.string(), "--keys", words + " F10 Esc", copy.string()});
    ASSERT_EQ(headless.status, 0) << headless.stdErr;
    const std::string expected = testsupport::ReadFileBytes(copy);
    ASSERT_NE(expected, Bytes(MakeIcon(5)));

    Child program = StartEditor();
    ASSERT_GT(program.pid, 0);
    auto move = [&](int x, int y) {
        Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    };
    move(34, 37);
    Xdotool({"mousedown", "1"});
    move(49, 37);
    move(49, 47);
    Xdotool({"mouseup", "1"});
    EXPECT_EQ(ShowsAsHeadless(words), "") << "the drag";
    Key("F10");
    Key("Escape");
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
}

TEST_F(EditorWindow, TheCloseButtonOnAnUnchangedIconEndsAtOnce)
{
    Child program = StartEditor();
    ASSERT_GT(program.pid, 0);
    ASSERT_EQ(ShowsAsHeadless("Space Space"), "");
    PressCloseButton(display.name(), window);
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 4) << run.stdErr;
    EXPECT_EQ(run.stdErr, "glyfkeep: the window was closed; nothing was saved\n");
    EXPECT_EQ(testsupport::ReadFileBytes(file), Bytes(MakeIcon(5)));
}

// SIGTERM and SIGHUP cannot ask: the unsaved icon is kept beside FILE under a name nothing
// has (a FILE.save of the user's stays as it was), FILE is as it was, the line says where,
// and the signal ends the process as it would have.
TEST_F(EditorWindow, ASignalThatCannotAskKeepsARecoveryCopy)
{
    const std::string original = Bytes(MakeIcon(5)), changed = ChangedBytes();
    const fs::path theirs = file.string() + ".save", copy = file.string() + ".save.1";
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::ofstream(theirs) << "the user's own file";
        fs::remove(copy);
        Child program = StartEditor();
        ASSERT_GT(program.pid, 0);
        Key("space");
        ASSERT_EQ(ShowsAsHeadless("Space"), "");
        kill(program.pid, signal);
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.signal, signal) << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(file), original);
        EXPECT_EQ(testsupport::ReadFileBytes(theirs), "the user's own file");
        EXPECT_EQ(testsupport::ReadFileBytes(copy), changed);
        struct stat info {
        };
        EXPECT_EQ(stat(copy.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_NE(run.stdErr.find("the unsaved icon is kept in " + copy.string()),
                  std::string::npos)
            << run.stdErr;
    }
    // Nothing unsaved: nothing kept.
    fs::remove(copy);
    Child program = StartEditor();
    ASSERT_GT(program.pid, 0);
    ASSERT_EQ(ShowsAsHeadless("Space Space"), "");
    kill(program.pid, SIGTERM);
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.signal, SIGTERM);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(run.stdErr, "");
}

// The application list in the window: the close button on a changed list asks as Esc does,
// and with the application's dialog open it first leaves the dialog.
class AppsWindow : public ProgramWindow
{
  protected:
    void SetUp() override
    {
        ProgramWindow::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(root / "list");
        file = root / "list" / "APPMGR.DAT";
        fs::copy_file(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT", file);
    }
    lxsim::Lcd HeadlessScreen(const std::string& keys) override
    {
        fs::create_directories(root / "copy");
        fs::copy_file(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT",
                      root / "copy" / "APPMGR.DAT", fs::copy_options::overwrite_existing);
        Run({"apps", "--keys", keys, "--screenshot", (root / "shot.pbm").string(),
             (root / "copy" / "APPMGR.DAT").string()});
        std::optional<lxsim::Lcd> screen = Screen("shot.pbm");
        EXPECT_TRUE(screen.has_value());
        return screen.value_or(lxsim::Lcd{});
    }
    Child StartApps()
    {
        return StartInWindow({"apps", "--window", "--scale", "1", file.string()}, "^Glyfkeep$");
    }

    fs::path file;
};

TEST_F(AppsWindow, TheCloseButtonAsksAboutAChangedListAndLeavesAnOpenDialogFirst)
{
    const std::string original = testsupport::ReadFileBytes(file);
    {
        SCOPED_TRACE("a changed list");
        Child program = StartApps();
        ASSERT_GT(program.pid, 0);
        Key("ctrl+Down");
        ASSERT_EQ(ShowsAsHeadless("Ctrl+Down"), "") << "the change";
        PressCloseButton(display.name(), window);
        EXPECT_EQ(ShowsAsHeadless("Ctrl+Down Esc"), "") << "the question";
        Key("alt+l");
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_TRUE(run.stdErr.ends_with("nothing saved: left without saving the changes\n"))
            << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(file), original);
    }
    {
        SCOPED_TRACE("the dialog open over an unchanged list");
        Child program = StartApps();
        ASSERT_GT(program.pid, 0);
        Key("F3");
        ASSERT_EQ(ShowsAsHeadless("F3"), "") << "the dialog";
        PressCloseButton(display.name(), window);
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_TRUE(run.stdErr.ends_with("nothing saved: the list was not changed\n"))
            << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(file), original);
    }
}

// The note list example, a program on the package alone, in the window: its close button
// types the Esc it asked for with VorSetCloseKeys, so its own question comes over changed
// notes; headless runs of the same keys give the screens to compare.
class NotesWindow : public ProgramWindow
{
  protected:
    void SetUp() override
    {
        ProgramWindow::SetUp();
        if (IsSkipped())
            return;
        notesDrive = root / "notes";
        fs::create_directories(notesDrive);
    }

    lxsim::Lcd HeadlessScreen(const std::string& keys) override
    {
        fs::path copy = root / "notes-copy";
        fs::remove_all(copy);
        fs::create_directories(copy);
        RunProgram(GLYFKEEP_NOTES_BINARY,
                   {"--drive-c", copy.string(), "--keys", keys, "--screenshot",
                    (root / "notes.pbm").string()},
                   {{"XDG_DATA_HOME", dataHome.string()}});
        std::optional<lxsim::Lcd> screen = Screen("notes.pbm");
        EXPECT_TRUE(screen.has_value());
        return screen.value_or(lxsim::Lcd{});
    }
    Child StartNotes()
    {
        return StartInWindow({"--window", "--scale", "1", "--drive-c", notesDrive.string()},
                             "^notes$", GLYFKEEP_NOTES_BINARY);
    }

    fs::path notesDrive; // the window's drive C:
};

// Over an added note the close asks as Esc does, and each answer does what it says: Save
// saves and leaves, Leave leaves nothing on the drive, Back goes on (and a close of the notes
// once saved ends at once, through Esc and the program's own Quit: status 0).
TEST_F(NotesWindow, TheCloseButtonOverChangedNotesAsksFirst)
{
    struct Case {
        const char* answer; // the key typed in the question
        bool saved;         // C:\NOTES.TXT holds the note at the end
        const char* line;   // the outcome line
    };
    const Case cases[] = {
        {"alt+s", true, "notes: saved 1 note to C:\\NOTES.TXT\n"},
        {"alt+l", false, "notes: left without saving the changes to C:\\NOTES.TXT\n"},
        {"alt+b", true, "notes: saved 1 note to C:\\NOTES.TXT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(notesDrive);
        fs::create_directories(notesDrive);
        Child program = StartNotes();
        ASSERT_GT(program.pid, 0);
        TypeText("Milk");
        Key("Return");
        ASSERT_EQ(ShowsAsHeadless("\"Milk\" Enter"), "") << "the note added";
        PressCloseButton(display.name(), window);
        EXPECT_EQ(ShowsAsHeadless("\"Milk\" Enter Esc"), "") << "the question";
        Key(c.answer);
        if (std::string(c.answer) == "alt+b") {
            EXPECT_EQ(ShowsAsHeadless("\"Milk\" Enter Esc Alt+B"), "") << "back at the notes";
            Key("F10");
            EXPECT_EQ(ShowsAsHeadless("\"Milk\" Enter Esc Alt+B F10"), "") << "saved";
            PressCloseButton(display.name(), window);
        }
        RunResult run = WaitProgram(program, 30);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(run.stdErr, c.line);
        fs::path saved = notesDrive / "NOTES.TXT";
        EXPECT_EQ(fs::exists(saved) ? testsupport::ReadFileBytes(saved) : "none",
                  c.saved ? "[ ] Milk\r\n" : "none");
    }
}

} // namespace
} // namespace e2e
