// The real window under a virtual X server: keys typed with xdotool reach the program as
// BIOS codes and save the icon; an interrupt closes the window and ends the run unsaved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "host/host_window.h"
#include "tests/host/launcher_process.h"

extern char** environ;

namespace e2e
{
namespace
{

using namespace std::chrono_literals;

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

    // The id of the program's window, once it is mapped; empty after 20 s.
    std::string WaitForWindow()
    {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            RunResult search =
                RunProgram(xdotool, {"search", "--name", "^Glyfkeep$"}, DisplayEnv());
            if (search.status == 0 && !search.stdOut.empty())
                return search.stdOut.substr(0, search.stdOut.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    std::string xvfb, xdotool;
    VirtualDisplay display;
    std::vector<Icon> records;
};

TEST_F(WindowRun, KeysTypedIntoTheWindowSaveTheIcon)
{
    Child program = StartProgram(Binary(), {"--window", "--drive-c", drive.string()}, DisplayEnv());
    ASSERT_GT(program.pid, 0);
    std::string window = WaitForWindow();
    if (window.empty()) {
        kill(program.pid, SIGKILL);
        WaitProgram(program);
        FAIL() << "the window did not appear";
    }
    // Down selects Bravo, Enter accepts, Enter closes the message box. The last key's
    // release may reach a window that is already gone, so xdotool's status is not looked at.
    RunProgram(xdotool, {"key", "--window", window, "--delay", "150", "Down", "Return", "Return"},
               DisplayEnv());
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(SavedIcon(), Bytes(records[1]));
}

TEST_F(WindowRun, ClosingTheWindowEndsTheRunWithoutSaving)
{
    Child program =
        StartProgram(Binary(), {"--drive-c", drive.string(), "--scale", "1"}, DisplayEnv());
    ASSERT_GT(program.pid, 0);
    std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    // SDL turns the interrupt into the same quit event a close of the window gives.
    kill(program.pid, SIGINT);
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.stdErr, "glyfkeep: the window was closed; nothing was saved\n");
    EXPECT_FALSE(SavedIcon().has_value());
}

TEST_F(WindowRun, ClosingTheWindowOverTheConfirmationSaysTheIconWasSaved)
{
    Child program =
        StartProgram(Binary(), {"--drive-c", drive.string(), "--scale", "1"}, DisplayEnv());
    ASSERT_GT(program.pid, 0);
    std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    RunProgram(xdotool, {"key", "--window", window, "--delay", "150", "Down", "Return"},
               DisplayEnv());
    // The message box is up once the icon is on the disk; then the window is closed.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!SavedIcon() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(SavedIcon(), Bytes(records[1]));
    kill(program.pid, SIGINT);
    RunResult run = WaitProgram(program, 30);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.stdErr, "glyfkeep: the window was closed; saved the icon of Bravo to " +
                              (drive / "_DAT" / "SAVED.ICN").string() + " (200 bytes)\n");
}

// A desktop launch shows no standard error stream: the window's title says where the icon
// went once it is saved.
TEST_F(WindowRun, AfterASaveTheTitleSaysWhereTheIconWent)
{
    Child program =
        StartProgram(Binary(), {"--drive-c", drive.string(), "--scale", "1"}, DisplayEnv());
    ASSERT_GT(program.pid, 0);
    std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    RunProgram(xdotool, {"key", "--window", window, "--delay", "150", "Down", "Return"},
               DisplayEnv());
    const std::string wanted = "Glyfkeep: saved the icon of Bravo to " +
                               (drive / "_DAT" / "SAVED.ICN").string() + " (200 bytes)";
    std::string title;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (title != wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        RunResult name = RunProgram(xdotool, {"getwindowname", window}, DisplayEnv());
        title = name.stdOut.substr(0, name.stdOut.find('\n'));
    }
    EXPECT_EQ(title, wanted);
    kill(program.pid, SIGINT);
    WaitProgram(program, 30);
}

// xdotool cannot drag a file from another window (it has no XDND source), so the drop is
// put into SDL's queue as the desktop's drop arrives, in a child that opens the window
// module as the launcher does: the module hands the path to onDrop. The child ends with
// _exit, past the X libraries' blocks that a sanitizer build would call leaks.
TEST_F(WindowRun, AFileDroppedOnTheWindowReachesOnDrop)
{
    const std::string module = std::string(GLYFKEEP_BINARY_DIR) + "/glyfkeep-window.so";
    const std::string dropped = (drive / "_DAT" / "APPMGR.DAT").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", display.name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto open = handle ? (host::OpenWindowEntry)dlsym(handle, host::kOpenWindowEntry) : nullptr;
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        auto push = sdl ? (int (*)(SDL_Event*))dlsym(sdl, "SDL_PushEvent") : nullptr;
        auto strdup = sdl ? (char* (*)(const char*))dlsym(sdl, "SDL_strdup") : nullptr;
        if (!open || !push || !strdup)
            _exit(10);
        host::WindowRequest request;
        std::string error, notice;
        host::HostWindow* window = open(&request, &error, &notice);
        if (!window)
            _exit(11);
        std::string got;
        window->onDrop = [&](const std::string& path) { got = path; };
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.file = strdup(dropped.c_str());
        if (push(&event) != 1)
            _exit(12);
        window->Pump(false);
        _exit(got == dropped ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 10: the module or SDL's calls not found; 11: no window; 12: not queued; 13: not handed on.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace e2e
