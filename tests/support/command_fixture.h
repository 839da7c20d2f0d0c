// The fixture of the tests that run glyfkeep's commands as a child process: a fresh folder of
// the test's own, removed after it, and the program run with its data folder inside it (so
// that no run reads or writes the user's own).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace testsupport
{

inline const std::string kGlyfkeepBinary = GLYFKEEP_BINARY_DIR "/glyfkeep";
inline const std::string kSampleDat = GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT";
inline const std::string kSampleDice = GLYFKEEP_SOURCE_DIR "/sample/icons/dice.icn";
inline const std::string kSampleStars = GLYFKEEP_SOURCE_DIR "/sample/icons/stars.icn";

class CommandTest : public ::testing::Test
{
  protected:
    // stem names the test's folder under the temporary folder.
    explicit CommandTest(const char* stem) : stem_(stem) {}
    void SetUp() override
    {
        root = MakeTempDir(stem_);
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // glyfkeep with these words, its data folder root/data.
    ChildResult Run(std::vector<std::string> args, EnvChanges env = {})
    {
        env["XDG_DATA_HOME"] = (root / "data").string();
        return RunProgram(kGlyfkeepBinary, args, env);
    }

    std::filesystem::path root;

  private:
    const char* stem_;
};

} // namespace testsupport
