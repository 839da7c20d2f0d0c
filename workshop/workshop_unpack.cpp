// glyfkeep unpack: an APPMGR.DAT as a manifest and the icon files it names, from which pack
// makes the same bytes again: every field of each listed slot, each icon record as one .ICN
// file (a record that slots share stays one file), and as 'bytes' lines whatever no field
// holds (bytes after a text's terminator, slots past the count). Before anything is written
// the manifest is read back and built, and must give the file's bytes exactly.
#include <algorithm>
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "common/counted.h"
#include "common/dos_text.h"
#include "common/input_file.h"
#include "workshop/command_options.h"
#include "workshop/icon_files.h"
#include "workshop/made_folders.h"
#include "workshop/manifest.h"
#include "common/appmgr_problem.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_table.h"
#include "platform/words.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

constexpr size_t kPatchChunk = 64; // bytes on one 'bytes' line

using FileBytes = std::vector<uint8_t>;

struct UnpackRequest {
    TableChoice table;
    fs::path folder; // gets apps.manifest and icons/
    bool force = false;
};

// The APPMGR.DAT to unpack: its name as given, its count word, its bytes.
struct UnpackInput {
    fs::path file;
    int count = 0;
    FileBytes bytes;
};

std::string Word(int16_t value)
{
    return std::to_string(value);
}

// One APPMGR.DAT as read, addressed by its fields.
struct Appmgr {
    const FileBytes& bytes;
    int records;   // icon records after the slots
    int16_t count; // the count word
    int listed;    // slots with a line of their own: the count, within 0 to 38

    explicit Appmgr(const FileBytes& file)
        : bytes(file), records((int)(file.size() - appmgr::kIconsOffset) / appmgr::kIconSize),
          count(vor::GetWord(&file[2])), listed(std::clamp<int>(count, 0, appmgr::kSlotCount))
    {
    }
    size_t Slot(int slot) const { return 4 + (size_t)appmgr::kSlotSize * slot; }
    int16_t WordAt(size_t offset) const { return vor::GetWord(&bytes[offset]); }
    std::string TextAt(size_t offset, size_t room) const
    {
        const char* start = (const char*)bytes.data() + offset;
        return std::string(start, strnlen(start, room));
    }
    // The record a slot's icon reference names, or -1.
    int RecordOf(int slot) const
    {
        int16_t ref = WordAt(Slot(slot));
        return ref < 0 && -1 - ref < records ? -1 - ref : -1;
    }
};

// Each record's file, "icons/NN-Name.icn" after the first slot that shows it, else
// "icons/record-NN.icn"; their bytes go into icons.
std::vector<std::string> RecordFiles(const Appmgr& file, const fs::path& folder,
                                     PendingFiles& icons)
{
    std::vector<std::string> names((size_t)file.records);
    for (int slot = file.listed - 1; slot >= 0; --slot)
        if (int record = file.RecordOf(slot); record >= 0)
            names[(size_t)record] =
                SafeFileName(slot, common::ShownName(file.TextAt(file.Slot(slot) + 10, 15)), "icn");
    for (int j = 0; j < file.records; ++j) {
        char unused[32];
        std::snprintf(unused, sizeof unused, "record-%02d.icn", j);
        names[(size_t)j] = "icons/" + (names[(size_t)j].empty() ? unused : names[(size_t)j]);
        const uint8_t* record = &file.bytes[appmgr::kIconsOffset + (size_t)appmgr::kIconSize * j];
        icons[folder / names[(size_t)j]] = std::string(record, record + appmgr::kIconSize);
    }
    return names;
}

// The application line of a slot.
std::string SlotLine(const Appmgr& file, int slot, const std::vector<std::string>& recordFiles)
{
    size_t at = file.Slot(slot);
    int16_t ref = file.WordAt(at), alt = file.WordAt(at + 8);
    std::string name = file.TextAt(at + 10, appmgr::kNameField);
    std::string program = file.TextAt(at + 25, appmgr::kText25Field);
    std::string arguments = file.TextAt(at + 89, appmgr::kText89Field);
    std::string words;
    for (int w : {2, 4, 6})
        if (int16_t value = file.WordAt(at + (size_t)w))
            words += " word" + std::to_string(w) + "=" + Word(value);
    if (alt != ref)
        words += " alt=" + Word(alt);
    std::string icon = ref >= 0 && ref <= 20      ? Word(ref)
                       : file.RecordOf(slot) >= 0 ? recordFiles[(size_t)file.RecordOf(slot)]
                                                  : "-";
    if (icon == "-")
        words += " icon=" + Word(ref);
    std::string line = (name.empty() ? "\"\"" : ManifestField(name)) + " | " +
                       (program.empty() ? "" : ManifestField(program)) + " | " + icon;
    if (!arguments.empty() || !words.empty())
        line += " | " + (arguments.empty() ? "" : ManifestField(arguments));
    if (!words.empty())
        line += " |" + words;
    return line + "\n";
}

// The manifest's lines for the fields, and the icon files they name (into icons).
std::string FieldLines(const FileBytes& bytes, const fs::path& source, const fs::path& folder,
                       PendingFiles& icons)
{
    const Appmgr file(bytes);
    std::string text = "# glyfkeep unpack of " + common::TerminalUtf8(source.string()) +
                       "\n# glyfkeep pack of this manifest gives its bytes again.\n";
    if (int16_t head = file.WordAt(0))
        text += "head " + Word(head) + "\n";
    if (file.count != file.listed)
        text += "count " + Word(file.count) + "\n";
    std::vector<std::string> recordFiles = RecordFiles(file, folder, icons);
    for (const std::string& record : recordFiles)
        text += "record " + record + "\n";
    text += "# NAME | PROGRAM | ICON | ARGUMENTS | WORDS\n";
    for (int slot = 0; slot < file.listed; ++slot)
        text += SlotLine(file, slot, recordFiles);
    return text;
}

// 'bytes' lines for where built differs from file, runs a few bytes apart taken as one.
std::string PatchLines(const FileBytes& built, const FileBytes& file)
{
    std::string text;
    for (size_t at = 0; at < file.size();) {
        if (built[at] == file[at]) {
            ++at;
            continue;
        }
        size_t end = at + 1, last = at + 1; // last: one past the last differing byte
        while (end < file.size() && end - at < kPatchChunk && end < last + 4) {
            if (built[end] != file[end])
                last = end + 1;
            ++end;
        }
        if (text.empty())
            text = "# What no field holds, laid over the file last:\n";
        text += "bytes " + std::to_string(at) + " " +
                common::HexBytes(std::string_view((const char*)&file[at], last - at)) + "\n";
        at = last;
    }
    return text;
}

std::optional<FileBytes> Built(const std::string& manifest, const fs::path& path,
                               const PendingFiles& icons, std::string& error)
{
    std::optional<appmgr::Description> description = ParseManifest(manifest, path, icons, error);
    return description ? appmgr::Build(*description, error) : std::nullopt;
}

fs::path ManifestPath(const fs::path& folder)
{
    return folder / "apps.manifest";
}

// The one APPMGR.DAT that unpack takes, read whole; null once the reason is told.
std::optional<UnpackInput> ReadUnpackInput(const UnpackRequest& request,
                                           const CommandContext& context)
{
    std::string error;
    std::optional<WorkshopTable> table =
        LoadWorkshopTable(request.table.files.empty() ? fs::path() : request.table.files[0],
                          request.table.drive, request.table.model, error);
    std::optional<std::string> read;
    if (table)
        read = common::ReadInputFile(
            table->file, appmgr::kIconsOffset + (size_t)appmgr::kIconSize * appmgr::kMaxIcons,
            error);
    if (table && !read)
        error = table->file.string() + ": " + error;
    if (read && !common::AppmgrLengthProblem(read->size()).empty())
        error = table->file.string() + ": " + common::AppmgrLengthProblem(read->size());
    if (!table || !read || !error.empty()) {
        context.Error(error);
        return std::nullopt;
    }
    return UnpackInput{table->file, table->count, FileBytes(read->begin(), read->end())};
}

// The manifest of the file, its icon files into icons, once it is read back and built and
// gives the file's bytes exactly; null once the reason is told.
std::optional<std::string> CheckedManifest(const UnpackInput& input, const fs::path& folder,
                                           PendingFiles& icons, const CommandContext& context)
{
    std::string error;
    const fs::path manifestPath = ManifestPath(folder);
    std::string manifest = FieldLines(input.bytes, input.file, folder, icons);
    std::optional<FileBytes> built = Built(manifest, manifestPath, icons, error);
    if (built && built->size() == input.bytes.size()) {
        manifest += PatchLines(*built, input.bytes);
        built = Built(manifest, manifestPath, icons, error);
    }
    if (!built || *built != input.bytes) {
        context.Error(input.file.string() + ": the manifest would not give the same bytes again (" +
                      (error.empty() ? "they differ" : error) +
                      "); this is a fault of glyfkeep, nothing was written");
        return std::nullopt;
    }
    return manifest;
}

// The icon files and the manifest synced together, then named, then the folders synced; a
// file that cannot be written leaves every other as it was.
bool WriteUnpacked(const UnpackRequest& request, const fs::path& manifestPath,
                   const std::string& manifest, const PendingFiles& icons,
                   const CommandContext& context)
{
    std::string error;
    // Made before the writer, so that its temporaries are gone when the folders are removed.
    MadeFolders folders;
    if (!folders.Make(request.folder / "icons", error)) {
        context.Error(error);
        return false;
    }
    common::WholeFileWriter writer;
    auto write = [&](const fs::path& file, std::string_view bytes) {
        return writer.Write(file, request.force, error, [&](FILE* out) {
            return std::fwrite(bytes.data(), bytes.size(), 1, out) == 1;
        });
    };
    bool written = true;
    for (const auto& [path, bytes] : icons)
        written = written && write(path, bytes);
    if (!(written && write(manifestPath, manifest))) {
        context.Error(error);
        return false;
    }
    return PlaceFilesAndFolders(writer, folders, context);
}

int RunUnpack(const UnpackRequest& request, const CommandContext& context)
{
    if (request.table.files.size() > 1) {
        context.Error("one APPMGR.DAT at a time (see glyfkeep unpack --help)");
        return WORKSHOP_USAGE;
    }
    std::optional<UnpackInput> input = ReadUnpackInput(request, context);
    if (!input)
        return WORKSHOP_REFUSED;
    if (request.folder == "-") {
        context.Error("-o names a folder for the manifest and the icon files");
        return WORKSHOP_USAGE;
    }
    const fs::path manifestPath = ManifestPath(request.folder);
    PendingFiles icons;
    std::optional<std::string> manifest = CheckedManifest(*input, request.folder, icons, context);
    if (!manifest || !WriteUnpacked(request, manifestPath, *manifest, icons, context))
        return WORKSHOP_REFUSED;
    context.Report(
        "wrote " + manifestPath.string() + " (" +
        common::Counted(std::clamp<int>(input->count, 0, appmgr::kSlotCount), "application") +
        ", " + common::Counted((long long)icons.size(), "icon file") + ")");
    return WORKSHOP_DONE;
}

} // namespace

CommandRun UnpackCommand(CLI::App& command)
{
    auto request = std::make_shared<UnpackRequest>();
    command.description("an APPMGR.DAT as a manifest (DIR/apps.manifest) and its icon records as "
                        "files (DIR/icons/), from which pack makes the same bytes again");
    TableOptions(command, request->table);
    RequiredOutput(command, request->folder, "the folder to write into", "DIR");
    command.add_flag("--force", request->force, "replace files that exist");
    return RunOf(request, RunUnpack);
}

} // namespace workshop
