// Golden screens: the LCD compared with tests/golden/NAME.pbm. On a mismatch the first
// differing pixel is reported and NAME.actual.png, NAME.actual.pbm and NAME.diff.png are
// written to the build's golden-out folder. References change only when the environment
// holds GLYFKEEP_UPDATE_GOLDEN=1; a missing reference fails.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "lxsim/lcd.h"

namespace testsupport
{

::testing::AssertionResult MatchesGolden(const lxsim::Lcd& lcd, const std::string& name);

} // namespace testsupport
