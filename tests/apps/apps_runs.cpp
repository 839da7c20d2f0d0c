// The list editor's forked runs and the byte model of its tests.
#include "tests/apps/apps_runs.h"

#include "apps/apps.h"

namespace appstest
{

// Runs the list editor through RunPicker with a scripted drive and keys, and builds the file bytes
// to compare with what it saves. ListOf makes a file; the model's setters overwrite fields in
// place, so offsets stay valid.
reliability::PickerOutcome RunApps(const AppsDrives& drives, const std::string& script,
                                   reliability::FileFaults faults, const char* dosFile, int model,
                                   int64_t failRequest)
{
    reliability::PickerRun run;
    run.drive = drives.c.root;
    run.otherDrives['D'] = drives.d.root;
    run.keys = reliability::Keys(script);
    run.faults = faults;
    run.model = model;
    run.failRequest = failRequest;
    // The closure owns this copy, since argv needs writable characters.
    std::string file = dosFile;
    run.program = [file]() mutable {
        char name[] = "apps";
        char* argv[] = {name, file.data(), nullptr};
        return apps::AppsMain(2, argv);
    };
    return reliability::RunPicker(run, 30);
}

void AppmgrModel::SetWord(size_t offset, int16_t value)
{
    bytes[offset] = (char)(value & 0xFF);
    // Low byte first: -2 is stored as FE FF.
    bytes[offset + 1] = (char)((uint16_t)value >> 8);
}

int16_t AppmgrModel::Word(size_t offset) const
{
    // Without the unsigned casts, a low byte of 80h or more would sign-extend over the high byte.
    return (int16_t)((uint8_t)bytes[offset] | (uint8_t)bytes[offset + 1] << 8);
}

void AppmgrModel::SetText(int index, size_t offset, size_t field, const std::string& text)
{
    std::string written = text.substr(0, field);
    // Padding to the exact width keeps later bytes from shifting; text that fills the field has no
    // closing zero.
    written.resize(field, '\0');
    bytes.replace(Slot(index) + offset, field, written);
}

void AppmgrModel::SetIcon(int index, int16_t reference)
{
    SetWord(Slot(index), reference);
    SetWord(Slot(index) + 8, reference);
}

Bytes ListOf(int count, int records)
{
    std::vector<reliability::App> apps;
    for (int i = 0; i < count; ++i) {
        // Letters A to Z, then digits: each one the application's own.
        char letter = (char)(i < 26 ? 'A' + i : '0' + (i - 26) % 10);
        std::string name = "&" + std::string(1, letter) + " App " + std::to_string(i + 1);
        // Record i is referenced as -1 - i, so record 0 is -1; the others cycle through 0 to 20.
        apps.push_back({name, (int16_t)(i < records ? -1 - i : i % 21)});
    }
    std::vector<Bytes> icons;
    for (int j = 0; j < records; ++j)
        icons.push_back(reliability::IconBytes(j + 1));
    return reliability::AppmgrBytes(apps, icons);
}

} // namespace appstest
