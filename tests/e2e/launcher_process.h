// End-to-end helpers: the glyfkeep binary run as a child process (no shell) with its
// stderr and exit status captured, drives with an APPMGR.DAT made in the test, and
// reading what a run left behind (the saved icon, PBM screenshots).
#pragma once
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "lxsim/lcd.h"

namespace e2e
{

using Icon = std::array<uint8_t, 200>;

struct RunResult {
    int status = -1; // exit status; -1 when the process did not exit normally
    std::string stdErr;
    std::string stdOut;
};

// Environment changes for the child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// A started child: its process id and the folder that catches its output.
struct Child {
    int pid = -1;
    std::filesystem::path outDir;
};

// Starts the binary with args (stdin /dev/null); pid -1 and a test failure when it cannot.
Child StartProgram(const std::string& binary, const std::vector<std::string>& args,
                   const EnvChanges& env);
// Waits at most timeoutSeconds for the child (then kills it and fails the test).
RunResult WaitProgram(Child& child, int timeoutSeconds = 60);
// Start and wait.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     const EnvChanges& env, int timeoutSeconds = 60);
// The first executable of that name in PATH, or empty.
std::string FindInPath(const std::string& name);

// An icon of the 44 x 32 format whose rows carry a pattern of the seed.
Icon MakeIcon(int seed);
Icon BuiltinIconBytes(int number, int model);

struct App {
    std::string name;
    int16_t iconRef;
    int16_t altRef = 0;
};

// The bytes of an APPMGR.DAT: the head, 38 slots of which apps fill the first, the icons.
std::string AppmgrBytes(const std::vector<App>& apps, const std::vector<Icon>& icons);

// A fresh temporary folder with a drive C: and an XDG data folder; removed at TearDown.
class LauncherTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    void WriteAppmgr(const std::string& bytes);
    // Headless run on this test's drive, no display, data folder inside the test folder.
    RunResult Run(std::vector<std::string> args, EnvChanges env = {});
    RunResult RunOnDrive(const std::string& keys, std::vector<std::string> extra = {});
    std::optional<std::string> SavedIcon() const; // the bytes of _DAT/SAVED.ICN, any case
    void RemoveSavedIcon() const;                 // so the next run starts without one
    std::optional<lxsim::Lcd> Screen(const std::string& pbmName) const;

    std::filesystem::path root;  // the test's folder
    std::filesystem::path drive; // root/drive, holding _DAT
    std::filesystem::path dataHome;

  private:
    std::optional<std::filesystem::path> SavedIconPath() const;
};

std::string Bytes(const Icon& icon);
// True when the icon's 44 x 32 pixels are on the screen with their top-left at (x, y).
bool IconShownAt(const lxsim::Lcd& lcd, const Icon& icon, int x, int y);
int InkCount(const lxsim::Lcd& lcd, int x1, int y1, int x2, int y2); // inclusive

std::string Binary(); // the glyfkeep built beside the tests

} // namespace e2e
