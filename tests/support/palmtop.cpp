// The PalmtopTest fixture: a fresh emulated palmtop per test on a temporary drive C:,
// and the toolkit's globals put back to their load-time values.
#include "tests/support/palmtop.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testsupport
{

void PalmtopTest::SetUp()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyfkeep-drive-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary drive folder";
    driveDir = pattern;
    std::filesystem::create_directory(driveDir / "_DAT");
    ResetToolkitGlobals();
    if (bootOnSetUp)
        Boot();
}

void PalmtopTest::TearDown()
{
    machine.reset();
    if (!driveDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(driveDir, ec);
    }
}

void PalmtopTest::Boot(lxsim::MachineConfig config)
{
    if (config.driveC.empty())
        config.driveC = driveDir;
    machine.reset(); // one machine at a time: the old one leaves the seam first
    machine = std::make_unique<lxsim::Machine>(std::move(config));
}

int PalmtopTest::InkCount(int x1, int y1, int x2, int y2) const
{
    int count = 0;
    for (int y = std::max(y1, 0); y <= std::min(y2, lxsim::Lcd::kHeight - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, lxsim::Lcd::kWidth - 1); ++x)
            count += Pixel(x, y) ? 1 : 0;
    return count;
}

void PalmtopTest::WriteFile(const std::string& relativePath, const std::string& bytes)
{
    std::filesystem::path path = driveDir / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string PalmtopTest::ReadFile(const std::string& relativePath) const
{
    std::ifstream in(driveDir / relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
