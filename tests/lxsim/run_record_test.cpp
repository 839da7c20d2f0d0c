// The machine's record of a run: each fact as last reported (a number or a text, whichever
// came last), the last outcome line, and the reports of a program reaching the machine built
// for it, and nothing once it is gone.
#include <gtest/gtest.h>

#include "lxsim/machine.h"
#include "platform/program.h"
#include "seam/outcome.h"

namespace
{

TEST(RunRecord, EachFactKeepsWhatWasReportedLast)
{
    lxsim::RunRecord record;
    EXPECT_EQ(record.Number("saves"), 0) << "never reported";
    EXPECT_EQ(record.Number("lastSave", -1), -1);
    EXPECT_EQ(record.Text("path"), "");
    EXPECT_FALSE(record.line);

    record.Take("saves", 1, nullptr);
    record.Take("saves", 2, nullptr);
    record.Take("path", 0, "C:\\A.ICN");
    record.Take("path", 0, "D:\\B.ICN");
    EXPECT_EQ(record.Number("saves"), 2);
    EXPECT_EQ(record.Text("path"), "D:\\B.ICN");

    // A name is a number or a text, whichever it was last.
    record.Take("saves", 0, "many");
    EXPECT_EQ(record.Number("saves", -1), -1);
    EXPECT_EQ(record.Text("saves"), "many");
    record.Take("path", -32768, nullptr);
    EXPECT_EQ(record.Number("path"), -32768);
    EXPECT_EQ(record.Text("path"), "");
}

TEST(RunRecord, AProgramsReportsReachTheMachineOfItsRunAndNoOther)
{
    vor::VorReportFact("saves", 9); // no machine yet: nobody to tell
    {
        lxsim::Machine machine{lxsim::MachineConfig{}};
        EXPECT_EQ(machine.record.Number("saves"), 0) << "a run starts with no facts";
        vor::VorReportOutcome("saved 3 notes");
        vor::VorReportOutcome("saved 4 notes");
        vor::VorReportFact("saves", 4);
        vor::VorReportText("path", "C:\\NOTES\\A.TXT");
        vor::VorReportText("backup", nullptr);
        vor::VorReportFact(nullptr, 1); // no name: ignored
        ASSERT_TRUE(machine.record.line);
        EXPECT_EQ(*machine.record.line, "saved 4 notes");
        EXPECT_EQ(machine.record.Number("saves"), 4);
        EXPECT_EQ(machine.record.Text("path"), "C:\\NOTES\\A.TXT");
        EXPECT_EQ(machine.record.Text("backup"), "");
    }
    EXPECT_EQ(vor::SetOutcomeHandler({}).handler, nullptr) << "the machine took its handlers away";
    EXPECT_EQ(vor::SetFactHandler({}).handler, nullptr);
    vor::VorReportFact("saves", 5); // goes nowhere
    lxsim::Machine next{lxsim::MachineConfig{}};
    EXPECT_EQ(next.record.Number("saves"), 0) << "the next run's record is its own";
    EXPECT_FALSE(next.record.line);
}

} // namespace
