// A palmtop booted into graphics mode for a benchmark: a scratch drive C: of its own, the
// toolkit's globals at their load-time values, VorInit done. The drive goes with it.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lxsim/machine.h"
#include "platform/vor.h"
#include "tests/support/toolkit_reset.h"

class BenchPalmtop
{
  public:
    explicit BenchPalmtop(const std::string& name)
        : drive_(std::filesystem::temp_directory_path() / ("glyfkeep-" + name))
    {
        std::filesystem::create_directories(drive_);
        testsupport::ResetToolkitGlobals();
        lxsim::MachineConfig config;
        config.driveC = drive_;
        machine_ = std::make_unique<lxsim::Machine>(config);
        if (vor::VorInit(1) != 1) {
            std::fprintf(stderr, "VorInit failed\n");
            std::exit(1);
        }
    }
    ~BenchPalmtop()
    {
        machine_.reset();
        std::filesystem::remove_all(drive_);
    }
    BenchPalmtop(const BenchPalmtop&) = delete;
    BenchPalmtop& operator=(const BenchPalmtop&) = delete;

    lxsim::Machine* operator->() { return machine_.get(); }
    const lxsim::Machine* operator->() const { return machine_.get(); }

  private:
    std::filesystem::path drive_;
    std::unique_ptr<lxsim::Machine> machine_;
};
