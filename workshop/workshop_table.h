// The icon workshop's view of an APPMGR.DAT: loaded by the toolkit's own loader (so it takes
// exactly the files the picker takes), and each application with its icon resolved as the
// picker resolves it, saying where the icon comes from or why there is none.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "workshop/icon_files.h"

namespace workshop
{

enum class IconSource { Record, Builtin, None };

struct WorkshopApp {
    int slot = 0;
    std::string rawName; // code page 437 bytes as stored, with the '&' before the hot letter
    std::string text25;  // the program path
    std::string text89;
    int16_t word2 = 0, word4 = 0, word6 = 0;
    int16_t iconRef = 0; // the reference word as stored
    int16_t altRef = 0;
    IconSource source = IconSource::None;
    int number = 0;                  // the record's index, or the built-in icon's number
    int shownAs = -1;                // the built-in icon drawn in its place on the 100LX, or -1
    std::string whyNone;             // for IconSource::None
    BitmapBytes icon;                // the icon's 200 bytes, empty for none
    std::filesystem::path looseFile; // a loose icon file as given; rawName its file name

    std::string Shown() const;     // the name as listed: '&' dropped
    std::string HotLetter() const; // the letter after '&', or empty
};

struct WorkshopTable {
    std::filesystem::path file; // the APPMGR.DAT; empty for the loose icon files
    bool loose = false;         // the loose icon files given, each an app in their order
    int records = 0;            // icon records of the file
    int count = 0;              // the count word
    int16_t head = 0;           // the word at file offset 0
    std::vector<WorkshopApp> apps;
};

// The table of the APPMGR.DAT at loadFrom (file is what it is called, the path given), by
// the toolkit's loader; null when the loader refuses it, for the caller to say why.
std::optional<WorkshopTable> ReadWorkshopTable(const std::filesystem::path& file,
                                               const std::filesystem::path& loadFrom, int model);

// Loads the file (the drive's C:\_DAT\APPMGR.DAT when file is empty: drive given, else
// the user's copy of the sample drive). Null with the reason: the path tried, and why.
std::optional<WorkshopTable> LoadWorkshopTable(const std::filesystem::path& file,
                                               const std::optional<std::filesystem::path>& drive,
                                               int model, std::string& error);

// What list, export and sheet work on: each APPMGR.DAT given a table of its own, and the
// loose icon files (.icn, .png, .pbm) among them one table in the place of the first; no
// file: the drive's APPMGR.DAT as above. A loose file that reads but holds no icon is an
// entry without one, saying why; one that cannot be read refuses them all, like a table
// that cannot be loaded. Null with the reason.
std::optional<std::vector<WorkshopTable>>
LoadWorkshopInputs(const std::vector<std::filesystem::path>& files,
                   const std::optional<std::filesystem::path>& drive, int model,
                   std::string& error);

// The built-in icon's bytes for the model (through the 100LX's remap on that model).
BitmapBytes BuiltinIconBytes(int number, int model);

// The text of built-in icons wherever they are written or drawn.
constexpr const char kBuiltinNote[] =
    "built-in icons are the palmtop ROM's; the ones here are this project's own drawings";

} // namespace workshop
