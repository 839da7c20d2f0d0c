// The editor's forked runs and the icon model of its tests.
#include "tests/editor/editor_runs.h"

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "tests/support/golden.h"

namespace editortest
{

// Runs the editor's main in a forked child on two temporary drives and returns its outcome, and
// builds icon bytes to start from or compare with. A script is turned into key codes and run
// through this function; the golden screen check goes through the script form.
reliability::PickerOutcome RunEditorKeys(const EditorDrives& drives,
                                         const std::vector<uint16_t>& keys, const char* dosFile,
                                         reliability::FileFaults faults, int model,
                                         int timeoutSeconds)
{
    reliability::PickerRun run;
    run.drive = drives.c.root;
    run.otherDrives['D'] = drives.d.root;
    run.keys = keys;
    run.faults = faults;
    run.model = model;
    bool given = dosFile != nullptr;
    std::string file = given ? dosFile : "";
    // The closure owns a copy of the name, since argv needs writable text that lasts through the
    // run. A null dosFile gives argc 1, so argv[1] is not counted.
    run.program = [given, file]() mutable {
        char name[] = "edit";
        char* argv[] = {name, file.data(), nullptr};
        return editor::EditorMain(given ? 2 : 1, argv);
    };
    return reliability::RunPicker(run, timeoutSeconds);
}

reliability::PickerOutcome RunEditor(const EditorDrives& drives, const std::string& script,
                                     const char* dosFile, reliability::FileFaults faults, int model)
{
    return RunEditorKeys(drives, reliability::Keys(script), dosFile, faults, model);
}

void ExpectScreenOfScript(const std::string& script, const char* golden)
{
    EditorDrives drives;
    reliability::WriteBytes(drives.File("ICON.ICN"), reliability::IconBytes(12));
    auto outcome = RunEditor(drives, script);
    EXPECT_EQ(outcome.status, 3) << outcome.stdErr;
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, golden));
}

bool IconModel::Get(int x, int y) const
{
    // The leftmost pixel is a byte's top bit: (10, 1) is in byte 8 + 6 + 1 = 15, shifted right by
    // 5.
    return ((uint8_t)bytes[8 + y * 6 + x / 8] >> (7 - x % 8)) & 1;
}

void IconModel::Set(int x, int y, bool on)
{
    uint8_t& byte = reinterpret_cast<uint8_t&>(bytes[8 + y * 6 + x / 8]);
    uint8_t bit = (uint8_t)(0x80 >> (x % 8));
    byte = on ? (uint8_t)(byte | bit) : (uint8_t)(byte & ~bit);
}

Bytes BlankIcon()
{
    Bytes icon = reliability::IconBytes(0);
    // The 8 header bytes stay as IconBytes made them.
    for (size_t i = 8; i < icon.size(); ++i)
        icon[i] = 0;
    return icon;
}

Bytes PaddedIcon(int seed)
{
    Bytes icon = reliability::IconBytes(seed);
    // The low four bits of a row's sixth byte are padding, past pixel 43. Rows 0, 3, 6 and so on
    // get 0x05, the others 0x0F; the OR leaves pixels 40 to 43 alone.
    for (int row = 0; row < 32; ++row)
        icon[8 + row * 6 + 5] = (char)(icon[8 + row * 6 + 5] | (row % 3 ? 0x0F : 0x05));
    return icon;
}

} // namespace editortest
