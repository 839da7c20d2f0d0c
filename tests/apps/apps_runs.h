// Runs of the application list editor for its tests: the program in a forked child on a drive
// C: and a drive D: that holds the APPMGR.DAT, and the file's bytes changed field by field to
// make the bytes a run is expected to save.
#pragma once
#include <string>
#include <vector>

#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace appstest
{

using reliability::Bytes;

// Drive C: (with _DAT) and drive D:, the edited file's folder, both fresh temporary folders.
struct AppsDrives {
    reliability::TempDrive c;
    reliability::TempDrive d;
    std::filesystem::path File(const std::string& name = "APPMGR.DAT") const
    {
        return d.root / name;
    }
};

// The program run on D:\APPMGR.DAT (or dosFile) with the key script.
reliability::PickerOutcome RunApps(const AppsDrives& drives, const std::string& script,
                                   reliability::FileFaults faults = {},
                                   const char* dosFile = "D:\\APPMGR.DAT", int model = 200,
                                   int64_t failRequest = -1);

// The bytes of an APPMGR.DAT, changed as the program is expected to change them.
struct AppmgrModel {
    Bytes bytes;
    size_t Slot(int index) const { return 4 + 115 * (size_t)index; }
    void SetWord(size_t offset, int16_t value);
    int16_t Word(size_t offset) const;
    void SetCount(int16_t count) { SetWord(2, count); }
    // A text field written as the program writes an edited one: the text, then zeros.
    void SetText(int index, size_t offset, size_t field, const std::string& text);
    void SetName(int index, const std::string& name) { SetText(index, 10, 15, name); }
    void SetProgram(int index, const std::string& path) { SetText(index, 25, 64, path); }
    // Both icon references.
    void SetIcon(int index, int16_t reference);
    Bytes SlotBytes(int index) const { return bytes.substr(Slot(index), 115); }
    void SetSlot(int index, const Bytes& slot) { bytes.replace(Slot(index), 115, slot); }
    void RemoveRecord(int record) { bytes.erase(4374 + 200 * (size_t)record, 200); }
};

// A file of count applications ("App 1", "App 2", ... with launch letters) with built-in
// icons, and records records, application i < records using record i.
Bytes ListOf(int count, int records);

} // namespace appstest
