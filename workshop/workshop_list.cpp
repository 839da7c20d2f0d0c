// glyfkeep list: the applications of an APPMGR.DAT, one per line (slot, name as shown with
// the hot letter marked, program, icon source), or a JSON array of documents with every
// field. Texts are code page 437: shown as UTF-8, in JSON as Unicode with their bytes beside
// them.
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "common/dos_text.h"
#include "workshop/command_options.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_outputs.h"
#include "workshop/workshop_table.h"

namespace workshop
{

namespace
{

struct ListRequest {
    TableChoice table;
    bool json = false;
};

// A text field as JSON: the characters, and beside them the bytes as stored.
std::string JsonField(const char* key, const std::string& dos)
{
    return std::string("\"") + key + "\": " + common::JsonDosText(dos) + ", \"" + key +
           "_bytes\": \"" + common::HexBytes(dos) + "\"";
}

std::string JsonOrNull(const std::string& dos)
{
    return dos.empty() ? "null" : common::JsonDosText(dos);
}

const char* SourceKind(IconSource source)
{
    return source == IconSource::Record    ? "record"
           : source == IconSource::Builtin ? "builtin"
                                           : "none";
}

void PrintJson(const WorkshopTable& table)
{
    if (table.loose) {
        std::printf("{\"loose_icons\": %d, \"icons\": [", table.count);
        for (size_t i = 0; i < table.apps.size(); ++i) {
            const WorkshopApp& app = table.apps[i];
            std::printf("%s\n  {\"index\": %d, \"file\": %s, \"icon\": {\"source\": \"%s\", "
                        "\"why_none\": %s}}",
                        i ? "," : "", app.slot, common::JsonUtf8(app.looseFile.string()).c_str(),
                        app.icon.empty() ? "none" : "file",
                        app.whyNone.empty() ? "null" : common::JsonUtf8(app.whyNone).c_str());
        }
        std::printf("\n]}");
        return;
    }
    std::printf("{\"file\": %s, \"head\": %d, \"count\": %d, \"icon_records\": %d, "
                "\"applications\": [",
                common::JsonUtf8(table.file.string()).c_str(), table.head, table.count,
                table.records);
    for (size_t i = 0; i < table.apps.size(); ++i) {
        const WorkshopApp& app = table.apps[i];
        std::printf("%s\n  {\"slot\": %d, %s, \"shown\": %s, \"hot_letter\": %s, %s, %s, "
                    "\"word2\": %d, \"word4\": %d, \"word6\": %d, \"icon_ref\": %d, "
                    "\"alt_icon_ref\": %d, \"icon\": {\"source\": \"%s\", \"number\": %d, "
                    "\"shown_as\": %s, \"why_none\": %s}}",
                    i ? "," : "", app.slot, JsonField("name", app.rawName).c_str(),
                    common::JsonDosText(app.Shown()).c_str(), JsonOrNull(app.HotLetter()).c_str(),
                    JsonField("program", app.text25).c_str(),
                    JsonField("text89", app.text89).c_str(), app.word2, app.word4, app.word6,
                    app.iconRef, app.altRef, SourceKind(app.source), app.number,
                    app.shownAs >= 0 ? std::to_string(app.shownAs).c_str() : "null",
                    app.whyNone.empty() ? "null" : common::JsonUtf8(app.whyNone).c_str());
    }
    std::printf("\n]}");
}

int RunList(const ListRequest& request, const CommandContext& context)
{
    std::optional<std::vector<WorkshopTable>> tables = LoadChosenTables(request.table, context);
    if (!tables)
        return WORKSHOP_REFUSED;
    // One JSON array of the tables' documents, however many files were given (a reader's
    // code has one shape to take), or the listings one after the other, each under its own
    // header line.
    if (request.json)
        std::printf("[");
    for (size_t i = 0; i < tables->size(); ++i) {
        if (request.json) {
            std::printf(i ? ",\n" : "");
            PrintJson((*tables)[i]);
        } else {
            std::printf(i ? "\n" : "");
            std::fputs(ListingText((*tables)[i]).c_str(), stdout);
        }
    }
    if (request.json)
        std::printf("]\n");
    return WORKSHOP_DONE;
}

} // namespace

CommandRun ListCommand(CLI::App& command)
{
    auto request = std::make_shared<ListRequest>();
    command.description("the applications of an APPMGR.DAT, one per line, and where each icon "
                        "comes from");
    TableOptions(command, request->table);
    command.add_flag(
        "--json", request->json,
        "a JSON array: one document with every field for each file (one for the loose icon files)");
    return RunOf(request, RunList);
}

} // namespace workshop
