// Editor runs for the tests: the editor in a forked child on a drive C: and a drive D:
// that holds the icon file, and a small model of an icon's pixels to build the bytes a
// run is expected to save.
#pragma once
#include <string>

#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace editortest
{

using reliability::Bytes;

// Drive C: (with _DAT) and drive D:, the icon file's folder, both fresh temporary folders.
struct EditorDrives {
    reliability::TempDrive c;
    reliability::TempDrive d;
    std::filesystem::path File(const std::string& name) const { return d.root / name; }
};

// The editor run on FILE dosFile (null: none given) with the key script.
reliability::PickerOutcome RunEditor(const EditorDrives& drives, const std::string& script,
                                     const char* dosFile = "D:\\ICON.ICN",
                                     reliability::FileFaults faults = {}, int model = 200);
// The same with the keys as codes, and a time limit for long runs.
reliability::PickerOutcome RunEditorKeys(const EditorDrives& drives,
                                         const std::vector<uint16_t>& keys, const char* dosFile,
                                         reliability::FileFaults faults = {}, int model = 200,
                                         int timeoutSeconds = 30);

// The editor on a real-looking icon (IconBytes(12) in D:\ICON.ICN) runs the script to a key
// wait whose screen is the golden one.
void ExpectScreenOfScript(const std::string& script, const char* golden);

// An icon's bytes, read and changed pixel by pixel; the padding bits are kept as they are.
struct IconModel {
    Bytes bytes;
    bool Get(int x, int y) const;
    void Set(int x, int y, bool on);
};
Bytes BlankIcon();
// IconBytes(seed) with padding bits set in most rows, as a careless writer might leave them.
Bytes PaddedIcon(int seed);

} // namespace editortest
