// Golden screens: the LCD compared with tests/golden/NAME.pbm. On a mismatch the first
// differing pixel is reported and NAME.actual.png, NAME.actual.pbm and NAME.diff.png are
// written to the build's golden-out folder. References change only when the environment
// holds GLYFKEEP_UPDATE_GOLDEN=1; a missing reference fails.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "lxsim/lcd.h"

namespace testsupport
{

::testing::AssertionResult MatchesGolden(const lxsim::Lcd& lcd, const std::string& name);
// The same with the references in goldenFolder and the images of a mismatch in outFolder,
// for a test of the comparison itself that must not meet other tests' images.
::testing::AssertionResult MatchesGoldenIn(const std::filesystem::path& goldenFolder,
                                           const std::filesystem::path& outFolder,
                                           const lxsim::Lcd& lcd, const std::string& name);

} // namespace testsupport
