// Test fixture: a fresh emulated palmtop per test, with its drive C: in a temporary folder,
// the toolkit's globals put back to their load-time values, and helpers to read pixels.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include "lxsim/machine.h"
#include "tests/support/toolkit_reset.h"

namespace testsupport
{

class PalmtopTest : public ::testing::Test
{
  protected:
    // Builds the machine; a test that wants another configuration calls Boot(config) itself.
    void SetUp() override;
    void TearDown() override;
    void Boot(lxsim::MachineConfig config);
    void Boot() { Boot(lxsim::MachineConfig{}); }

    lxsim::Lcd& lcd() { return machine->lcd; }
    bool Pixel(int x, int y) const { return machine->lcd.Get(x, y); }
    int InkCount(int x1, int y1, int x2, int y2) const; // set pixels in the inclusive rectangle
    void WriteFile(const std::string& relativePath, const std::string& bytes); // under drive C:
    std::string ReadFile(const std::string& relativePath) const;

    std::filesystem::path driveDir; // a fresh temporary folder, removed at TearDown
    std::unique_ptr<lxsim::Machine> machine;
    bool bootOnSetUp = true; // set false in a derived constructor to configure first
};

} // namespace testsupport
