// The names of export's files: an application's icon under its slot and name, made safe for
// every file system; a loose file's under its own name.
#include <cctype>
#include <cstdio>
#include <string>

#include "workshop/workshop.h"
#include "workshop/workshop_outputs.h"

namespace workshop
{

namespace fs = std::filesystem;

// A file name from a slot and an application's name: letters, digits, '-' and '_' only (a
// blank as '_', the '&' marker dropped, anything else left out), never a name that DOS or
// Windows keep for a device, never empty.
std::string SafeFileName(int slot, const std::string& shownName, const std::string& extension)
{
    std::string base;
    for (unsigned char c : shownName)
        if (std::isalnum(c) || c == '-' || c == '_')
            base += (char)c;
        else if (c == ' ' && !base.empty() && base.back() != '_')
            base += '_';
    while (!base.empty() && base.back() == '_')
        base.pop_back();
    if (base.empty())
        base = "app";
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", slot);
    return prefix + base + "." + extension;
}

std::string ExportName(const WorkshopApp& app, const std::string& format)
{
    if (!app.looseFile.empty())
        return fs::path(app.rawName).stem().string() + "." + format;
    return SafeFileName(app.slot, app.Shown(), format);
}

} // namespace workshop
