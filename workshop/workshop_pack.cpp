// glyfkeep pack: an APPMGR.DAT from a manifest (workshop/manifest.h), through the one writer
// of the format. A manifest that cannot be read whole is refused, never taken for an empty
// one.
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "common/counted.h"
#include "workshop/command_options.h"
#include "workshop/icon_files.h"
#include "workshop/manifest.h"
#include "workshop/workshop_commands.h"

namespace workshop
{

namespace
{

// Option values for one pack run. The parser writes them through references bound in PackCommand,
// and RunPack only reads them.
struct PackRequest {
    std::filesystem::path manifest, out;
    bool force = false;
};

int RunPack(const PackRequest& request, const CommandContext& context)
{
    std::string error;
    std::optional<appmgr::Description> description = ReadManifest(request.manifest, error);
    if (!description) {
        context.Error(error);
        return WORKSHOP_REFUSED;
    }
    // Build's message gets the manifest's name put in front of it here, while ReadManifest's is
    // passed on as it comes. Nothing has been written yet at either refusal.
    std::optional<std::vector<uint8_t>> bytes = appmgr::Build(*description, error);
    if (!bytes) {
        context.Error(request.manifest.string() + ": " + error);
        return WORKSHOP_REFUSED;
    }
    if (!common::WriteFileWhole(request.out, request.force, error, [&](FILE* out) {
            // The whole image goes out as a single item, so fwrite returns 1 only if every byte
            // was taken; a short write returns 0 and makes the callback report failure.
            return std::fwrite(bytes->data(), bytes->size(), 1, out) == 1;
        })) {
        context.Error(error);
        return WORKSHOP_REFUSED;
    }
    // Reached only after the write succeeded. The application and record counts come from the
    // parsed description, the byte count from the built image.
    context.Report("wrote " + common::OutputName(request.out) + " (" +
                   common::Counted((long long)description->apps.size(), "application") + ", " +
                   common::Counted((long long)description->pictures.size(), "icon record") + ", " +
                   std::to_string(bytes->size()) + " bytes)");
    return WORKSHOP_DONE;
}

} // namespace

CommandRun PackCommand(CLI::App& command)
{
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The request therefore lives on the heap and is shared with RunOf; a local one
    // would leave the options dangling.
    auto request = std::make_shared<PackRequest>();
    command.description(
        "an APPMGR.DAT from a UTF-8 manifest: one line per application, NAME | PROGRAM | ICON "
        "[| ARGUMENTS [| WORDS]], the name with its '&' marker, the icon an .ICN, PNG or PBM "
        "file (beside the manifest) or a built-in number (0-20); '#' begins a comment; head, "
        "count, record and bytes lines as unpack writes them");
    command
        .add_option("MANIFEST", request->manifest, "the manifest to read ('-' the standard input)")
        ->required()
        ->type_name("");
    RequiredOutput(command, request->out, "the APPMGR.DAT to write ('-' the standard output)",
                   "APPMGR.DAT");
    command.add_flag("--force", request->force, "replace the file if it exists");
    return RunOf(request, RunPack);
}

} // namespace workshop
