// One record of a run: the editor's facts, as it reports them through the platform, are what
// a test reads, what the launcher and the page read (glyfkeep/editor_launch.h), and what their
// line after the run is worded from.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "glyfkeep/editor_launch.h"
#include "lxsim/keyscript.h"
#include "platform/program.h"
#include "tests/support/drive_files.h"
#include "tests/support/toolkit_reset.h"

namespace
{

TEST(RunRecord, TheLauncherThePageAndATestReadTheSameRecord)
{
    testsupport::ResetToolkitGlobals();
    reliability::TempDrive c, d;
    reliability::WriteBytes(d.root / "ICON.ICN", reliability::IconBytes(3));
    lxsim::MachineConfig config;
    config.driveC = c.root;
    config.otherDrives['D'] = d.root;
    lxsim::Machine machine(config);
    lxsim::KeyScriptResult keys = lxsim::ParseKeyScript("Space F10 Esc");
    ASSERT_TRUE(keys.ok);
    machine.keyboard.ScriptEvents(keys.events);
    char name[] = "edit", file[] = "D:\\ICON.ICN";
    char* argv[] = {name, file, nullptr};
    ASSERT_EQ(editor::EditorMain(2, argv), 0);

    // The test's own reading of the record...
    EXPECT_EQ(machine.record.Number("stage"), editor::EDITOR_DONE);
    EXPECT_EQ(machine.record.Number("saves"), 1);
    EXPECT_EQ(machine.record.Number("lastSave"), vor::BITMAP_SAVED);
    EXPECT_EQ(machine.record.Number("changedAtEnd"), 0);
    EXPECT_EQ(machine.record.Text("path"), "D:\\ICON.ICN");
    // ...is the launcher's and the page's.
    glyfkeep::EditorRun run = glyfkeep::EditorRunOf(machine);
    EXPECT_EQ(run.stage, editor::EDITOR_DONE);
    EXPECT_EQ(run.saves, 1);
    EXPECT_EQ(run.lastSave, vor::BITMAP_SAVED);
    EXPECT_FALSE(run.changedAtEnd);
    EXPECT_EQ(run.path, "D:\\ICON.ICN");
    std::string saved = "saved the icon to " + (d.root / "ICON.ICN").string() + " (200 bytes)";
    EXPECT_EQ(glyfkeep::EditorOutcome(machine, host::RunEnd::Returned), saved);

    // The line is the record's, not the program's memory of its run: a fact reported after
    // the run words it anew.
    vor::VorReportFact("changedAtEnd", 1);
    EXPECT_EQ(glyfkeep::EditorOutcome(machine, host::RunEnd::Returned),
              saved + "; the changes made after the last save were not saved");
    vor::VorReportFact("saves", 0);
    EXPECT_EQ(glyfkeep::EditorOutcome(machine, host::RunEnd::Returned),
              "nothing saved: left without saving the changes");
}

} // namespace
