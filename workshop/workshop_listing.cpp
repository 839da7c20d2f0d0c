// list's lines: the header of a table, then one line per application (slot, name as shown
// with the hot letter marked, program, icon source) or per loose icon file, as UTF-8 for a
// terminal. The command prints them; the web page shows the same lines.
#include <string>

#include "common/counted.h"
#include "common/dos_text.h"
#include "workshop/workshop_outputs.h"

namespace workshop
{

namespace
{

std::string Marked(const WorkshopApp& app)
{
    std::string shown = app.Shown(), letter = app.HotLetter();
    size_t at = app.rawName.find('&');
    if (letter.empty())
        return common::TerminalText(shown);
    return common::TerminalText(shown.substr(0, at)) + "[" + common::TerminalText(letter) + "]" +
           common::TerminalText(shown.substr(at + 1));
}

// The text and blanks up to width characters (UTF-8 characters, not bytes, as printf counts).
std::string Padded(std::string text, size_t width)
{
    size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return text + std::string(characters < width ? width - characters : 0, ' ');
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

// A number right-aligned in two columns, as "%2d".
std::string Slot(int slot)
{
    std::string digits = std::to_string(slot);
    return std::string(digits.size() < 2 ? 2 - digits.size() : 0, ' ') + digits;
}

} // namespace

std::string ListingText(const WorkshopTable& table)
{
    std::string text;
    if (table.loose) {
        text = "loose icon files: " + std::to_string(table.count) + "\n";
        for (const WorkshopApp& app : table.apps)
            text += Slot(app.slot) + "  " +
                    Padded(common::TerminalUtf8(app.looseFile.string()), 46) + "  " +
                    (app.icon.empty() ? common::TerminalUtf8("none: " + app.whyNone) : "icon") +
                    "\n";
        return text;
    }
    text = common::TerminalUtf8(table.file.string()) + ": " +
           common::Counted(table.count, "application") + ", " +
           common::Counted(table.records, "icon record") + "\n";
    for (const WorkshopApp& app : table.apps)
        text += Slot(app.slot) + "  " + Padded(Marked(app), 17) + "  " +
                Padded(common::TerminalText(app.text25), 26) + "  " + Source(app) + "\n";
    return text;
}

} // namespace workshop
