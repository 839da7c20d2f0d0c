// End-to-end helpers: the glyfkeep binary run as a child process (the tests' one runner),
// drives with an APPMGR.DAT made in the test, and reading what a run left behind (the saved
// icon, PBM screenshots).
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
#include "tests/support/child_process.h"

namespace e2e
{

using Icon = std::array<uint8_t, 200>;

using RunResult = testsupport::ChildResult;
using testsupport::Child;
using testsupport::EnvChanges;
using testsupport::FindInPath;
using testsupport::RunProgram;
using testsupport::StartProgram;
inline RunResult WaitProgram(Child& child, int timeoutSeconds = 60)
{
    return testsupport::WaitChild(child, timeoutSeconds);
}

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
