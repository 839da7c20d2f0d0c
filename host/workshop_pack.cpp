// glyfkeep pack: an APPMGR.DAT from a manifest, through the one writer of the format. Each
// line of the manifest is one application:
//
//   NAME | PROGRAM | ICON [| ARGUMENTS]
//
// NAME with its '&' before the launch letter (at most 15 characters), PROGRAM its path (at
// most 64), ICON a built-in icon's number (0-20) or an .ICN, PNG or PBM file of 44 x 32
// (beside the manifest when not absolute), ARGUMENTS at most 26 characters. Blank lines and
// lines that begin with '#' are skipped. Every refusal names the manifest's line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "host/appmgr_writer.h"
#include "host/icon_files.h"
#include "host/workshop.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '|'))
        fields.push_back(Trimmed(field));
    return fields;
}

bool BuiltinNumber(const std::string& text, int& number)
{
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    number = std::stoi(text);
    return number <= 20;
}

} // namespace

int RunPack(const PackRequest& request)
{
    std::ifstream in(request.manifest, std::ios::binary);
    if (!in) {
        WorkshopError("pack", request.manifest.string() + ": cannot be read");
        return WORKSHOP_REFUSED;
    }
    appmgr::Description description;
    std::map<fs::path, std::string> recordOf; // an icon file used twice is one record
    std::string line, error;
    auto refuse = [&](int number, const std::string& why) {
        WorkshopError("pack",
                      request.manifest.string() + ":" + std::to_string(number) + ": " + why);
        return WORKSHOP_REFUSED;
    };
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::vector<std::string> fields = Fields(text);
        if (fields.size() < 3 || fields.size() > 4)
            return refuse(number, "a line is NAME | PROGRAM | ICON [| ARGUMENTS]");
        appmgr::Application app;
        app.name = fields[0];
        app.text25 = fields[1];
        app.text89 = fields.size() == 4 ? fields[3] : "";
        app.line = number;
        if (app.name.empty() || app.name.size() > appmgr::kNameField)
            return refuse(number,
                          "the name \"" + app.name + "\" does not fit (1 to 15 characters)");
        if (app.text25.size() > appmgr::kText25Field)
            return refuse(number, "the program path is longer than 64 characters");
        if (app.text89.size() > appmgr::kText89Field)
            return refuse(number, "the arguments are longer than 26 characters");
        if (description.apps.size() == (size_t)appmgr::kSlotCount)
            return refuse(number, "more applications than the 38 an APPMGR.DAT holds");
        int builtin = 0;
        appmgr::IconRef ref;
        if (BuiltinNumber(fields[2], builtin)) {
            ref.word = (int16_t)builtin;
        } else {
            fs::path file = fields[2];
            if (file.is_relative())
                file = request.manifest.parent_path() / file;
            auto known = recordOf.find(file);
            if (known == recordOf.end()) {
                std::optional<BitmapBytes> icon = LoadBitmapFile(file, std::nullopt, error);
                if (!icon)
                    return refuse(number, error);
                if (!IsIcon(*icon))
                    return refuse(number, file.string() + " is not an icon (" +
                                              std::to_string(BitmapWidthOf(*icon)) + " x " +
                                              std::to_string(BitmapHeightOf(*icon)) +
                                              "; an icon is 44 x 32)");
                if (description.pictures.size() == (size_t)appmgr::kMaxIcons)
                    return refuse(number,
                                  "more icon files than the 22 records an APPMGR.DAT holds");
                appmgr::Picture picture;
                picture.name = "#" + std::to_string(description.pictures.size());
                picture.record.emplace();
                std::copy(icon->begin(), icon->begin() + appmgr::kIconSize,
                          picture.record->begin());
                picture.line = number;
                known = recordOf.emplace(file, picture.name).first;
                description.pictures.push_back(picture);
            }
            ref.picture = known->second;
        }
        app.icon = ref;
        description.apps.push_back(app);
    }
    std::optional<std::vector<uint8_t>> bytes = appmgr::Build(description, error);
    if (!bytes) {
        WorkshopError("pack", error);
        return WORKSHOP_REFUSED;
    }
    if (!WriteFileWhole(request.out, request.force, error, [&](FILE* out) {
            return std::fwrite(bytes->data(), bytes->size(), 1, out) == 1;
        })) {
        WorkshopError("pack", error);
        return WORKSHOP_REFUSED;
    }
    // Written to the standard output, the file is the output and the note goes aside.
    std::fprintf(request.out == "-" ? stderr : stdout,
                 "wrote %s (%zu applications, %zu icon records, %zu bytes)\n",
                 OutputName(request.out).c_str(), description.apps.size(),
                 description.pictures.size(), bytes->size());
    return WORKSHOP_DONE;
}

} // namespace host
