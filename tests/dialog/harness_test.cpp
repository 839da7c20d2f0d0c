// The dialog harness itself: a keyboard that runs dry fails the test instead of hanging.
#include <gtest/gtest-spi.h>

#include "tests/support/dialog_harness.h"
#include "tests/support/test_item.h"

using namespace testsupport;

namespace
{

class HarnessTest : public DialogTest
{
};

TEST_F(HarnessTest, AReadWithNoKeyLeftFailsTheTestAndReturns)
{
    std::vector<vor::DialogItem> items;
    vor::Dialog dialog = MakeDialog(items, -1);
    Show(dialog);
    EXPECT_NONFATAL_FAILURE(RunOnce(dialog), "none was typed or queued");
    EXPECT_TRUE(keyboardRanDry);
    Close(dialog);
}

} // namespace
