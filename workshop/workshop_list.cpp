// glyfkeep list: the applications of an APPMGR.DAT, one per line (slot, name as shown with
// the hot letter marked, program, icon source), or one JSON document with every field.
#include <cstdio>
#include <string>

#include "workshop/workshop.h"
#include "workshop/workshop_table.h"

namespace host
{

namespace
{

// A text as JSON: printable ASCII as it is, every other byte as \u00XX (a DOS text's
// code-page byte, kept as the byte it is).
std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        }
    }
    return out + "\"";
}

// Bytes that are not printable ASCII, as \xHH on a listing line.
std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::string Marked(const WorkshopApp& app)
{
    std::string shown = app.Shown(), letter = app.HotLetter();
    size_t at = app.rawName.find('&');
    if (letter.empty())
        return Printable(shown);
    return Printable(shown.substr(0, at)) + "[" + Printable(letter) + "]" +
           Printable(shown.substr(at + 1));
}

std::string Source(const WorkshopApp& app)
{
    switch (app.source) {
    case IconSource::Record:
        return "record " + std::to_string(app.number);
    case IconSource::Builtin:
        return "built-in " + std::to_string(app.number) +
               (app.shownAs >= 0
                    ? " (shown as built-in " + std::to_string(app.shownAs) + " on the 100LX)"
                    : "");
    case IconSource::None:
        break;
    }
    return "none: " + app.whyNone;
}

const char* SourceKind(IconSource source)
{
    return source == IconSource::Record    ? "record"
           : source == IconSource::Builtin ? "builtin"
                                           : "none";
}

} // namespace

int RunList(const ListRequest& request)
{
    std::string error;
    std::optional<WorkshopTable> table =
        LoadWorkshopTable(request.table.file, request.table.drive, request.table.model, error);
    if (!table) {
        WorkshopError("list", error);
        return WORKSHOP_REFUSED;
    }
    if (request.json) {
        std::printf("{\"file\": %s, \"count\": %d, \"icon_records\": %d, \"applications\": [",
                    Json(table->file.string()).c_str(), table->count, table->records);
        for (size_t i = 0; i < table->apps.size(); ++i) {
            const WorkshopApp& app = table->apps[i];
            std::printf("%s\n  {\"slot\": %d, \"name\": %s, \"shown\": %s, \"hot_letter\": %s, "
                        "\"program\": %s, \"text89\": %s, \"word2\": %d, \"word6\": %d, "
                        "\"icon_ref\": %d, \"alt_icon_ref\": %d, \"icon\": {\"source\": \"%s\", "
                        "\"number\": %d, \"shown_as\": %d, \"why_none\": %s}}",
                        i ? "," : "", app.slot, Json(app.rawName).c_str(),
                        Json(app.Shown()).c_str(), Json(app.HotLetter()).c_str(),
                        Json(app.text25).c_str(), Json(app.text89).c_str(), app.word2, app.word6,
                        app.iconRef, app.altRef, SourceKind(app.source), app.number, app.shownAs,
                        Json(app.whyNone).c_str());
        }
        std::printf("\n]}\n");
        return WORKSHOP_DONE;
    }
    std::printf("%s: %d applications, %d icon records\n", table->file.c_str(), table->count,
                table->records);
    for (const WorkshopApp& app : table->apps)
        std::printf("%2d  %-17s  %-26s  %s\n", app.slot, Marked(app).c_str(),
                    Printable(app.text25).c_str(), Source(app).c_str());
    return WORKSHOP_DONE;
}

} // namespace host
