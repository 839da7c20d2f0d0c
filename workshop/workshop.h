// The icon workshop: glyfkeep's subcommands around the application manager's files (list,
// export, sheet, convert, pack, unpack), on the same loaders as the picker.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace workshop
{

// Exit statuses of the workshop.
enum : int { WORKSHOP_DONE = 0, WORKSHOP_REFUSED = 1, WORKSHOP_USAGE = 2 };

// One of the workshop's commands: its word, what follows the word in its usage, and what it
// makes, as glyfkeep --help lists it.
struct WorkshopCommand {
    const char* name;
    const char* usage;
    const char* summary;
};

// Every command of the workshop, in the order the help lists them.
std::span<const WorkshopCommand> WorkshopCommands();

// The lines of glyfkeep --help that list the commands: "  glyfkeep NAME USAGE  SUMMARY", one
// a command, each ending with a new line.
std::string WorkshopCommandLines();

bool IsWorkshopCommand(const std::string& word);
int RunWorkshop(const std::vector<std::string>& args); // args[0] is the command

struct TableChoice {
    // APPMGR.DAT files and loose icon files (.icn, .png, .pbm) in the order given; none: the
    // drive's C:\_DAT\APPMGR.DAT
    std::vector<std::filesystem::path> files;
    std::optional<std::filesystem::path> drive;
    int model = 200;
};

struct ListRequest {
    TableChoice table;
    bool json = false;
};
struct ExportRequest {
    TableChoice table;
    std::filesystem::path folder;
    std::optional<int> slot;
    std::optional<std::string> name;
    std::string format = "png";
    int scale = 1;
    bool builtin = false;
    bool force = false;
};
struct SheetRequest {
    TableChoice table;
    std::filesystem::path out;
    bool mono = false;
    int scale = 2;
    bool force = false;
};
struct ConvertRequest {
    std::vector<std::filesystem::path> files; // IN OUT; with folder, every one an input
    std::optional<std::filesystem::path> folder;
    std::string format = "png"; // of the files written into folder
    std::optional<int> threshold;
    std::optional<std::string> method; // threshold, ordered or diffusion
    int scale = 1;
    bool force = false;
};
struct PackRequest {
    std::filesystem::path manifest, out;
    bool force = false;
};
struct UnpackRequest {
    TableChoice table;
    std::filesystem::path folder; // gets apps.manifest and icons/
    bool force = false;
};

int RunList(const ListRequest& request);
int RunExport(const ExportRequest& request);
int RunSheet(const SheetRequest& request);
int RunConvert(const ConvertRequest& request);
int RunPack(const PackRequest& request);
int RunUnpack(const UnpackRequest& request);

// A file name from a slot and an application's name as shown, safe on every file system:
// "NN-Name.ext" of letters, digits, '-' and '_'.
std::string SafeFileName(int slot, const std::string& shownName, const std::string& extension);

// A line on stderr, "glyfkeep COMMAND: TEXT".
void WorkshopError(const char* command, const std::string& text);
// The same for what a command did (the files it wrote), which --quiet leaves out. Data, such
// as list's, goes to stdout; reports and errors to stderr.
void WorkshopReport(const char* command, const std::string& text);

} // namespace workshop
