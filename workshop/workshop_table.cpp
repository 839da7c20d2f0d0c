// Loading an APPMGR.DAT for the workshop through the toolkit (AppTableLoad, AppEntryInfo,
// AppIcon), and describing where each application's icon comes from.
#include "workshop/workshop_table.h"

#include "appdata/apptable.h"
#include "appdata/bitmap.h"
#include "appdata/builtin_icons.h"
#include "common/dos_text.h"
#include "workshop/host_files.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

// The icon of an icon number as AppIcon finds it, but a built-in one drawn for the model the
// workshop was asked for, not the one the machine reports.
const vor::Bitmap* IconForModel(const vor::AppTable* table, int16_t iconNumber, int model)
{
    // Zero and up index the file's records; a negative number n means built-in icon -1 - n, so -1
    // is built-in 0 and -6 is built-in 5.
    if (iconNumber >= 0)
        return vor::AppIcon(table, iconNumber, nullptr);
    const vor::Bitmap* icon = vor::BuiltinIcon((int16_t)(-1 - iconNumber), (int16_t)model);
    return vor::IsIconBitmap(icon) ? icon : nullptr;
}

} // namespace

std::string WorkshopApp::Shown() const
{
    // In a loose file's name '&' is an ordinary character, so it stays and marks no hot letter.
    if (!looseFile.empty())
        return rawName;
    return common::ShownName(rawName);
}

std::string WorkshopApp::HotLetter() const
{
    if (!looseFile.empty())
        return "";
    size_t at = rawName.find('&');
    // Only the first '&' counts, and one at the very end marks nothing: "&Memo" gives "M", "Memo&"
    // gives an empty string.
    return at == std::string::npos || at + 1 >= rawName.size() ? "" : rawName.substr(at + 1, 1);
}

BitmapBytes BuiltinIconBytes(int number, int model)
{
    const vor::Bitmap* icon = vor::BuiltinIcon((int16_t)number, (int16_t)model);
    if (!icon)
        return {};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(icon);
    return BitmapBytes(bytes, bytes + vor::ICON_SIZE);
}

std::optional<WorkshopTable> ReadWorkshopTable(const fs::path& file, const fs::path& loadFrom,
                                               int model)
{
    vor::AppTable* table = nullptr;
    {
        // Lives just for the load: the closing brace destroys it before the table is looked at.
        HostFiles files;
        table = vor::AppTableLoad(loadFrom.c_str());
    }
    if (!table)
        return std::nullopt;
    WorkshopTable out;
    out.file = file;
    out.records = table->iconCount;
    out.count = vor::AppCount(table);
    out.head = vor::GetWord(table->bytes);
    // The count comes from the file, so the slot limit bounds the loop as well. out.count keeps
    // the unbounded value and can exceed apps.size().
    for (int16_t i = 0; i < vor::AppCount(table) && i < vor::APP_SLOT_COUNT; ++i) {
        char name[vor::APP_NAME_SIZE], text25[vor::APP_TEXT25_SIZE], text89[vor::APP_TEXT89_SIZE];
        int16_t word6 = 0, word2 = 0, iconNumber = 0;
        if (!vor::AppEntryInfo(table, i, name, text25, text89, &word6, &word2, &iconNumber))
            break;
        WorkshopApp app;
        app.slot = i;
        app.rawName = name;
        app.text25 = text25;
        app.text89 = text89;
        app.word2 = word2;
        app.word6 = word6;
        // These three words are read straight from the slot's bytes. The stored reference has the
        // opposite sign sense to iconNumber: unpack reads a stored -1 as record 0, while
        // iconNumber -1 is built-in 0.
        const uint8_t* slot = table->bytes + vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * i;
        app.iconRef = vor::GetWord(slot);
        app.altRef = vor::GetWord(slot + 8);
        app.word4 = vor::GetWord(slot + 4);
        const vor::Bitmap* icon = IconForModel(table, iconNumber, model);
        if (iconNumber < 0) {
            app.number = -1 - iconNumber;
            // The range test must come before the remap lookup, since the number is derived from
            // the file. shownAs stays -1 unless the 100LX draws a different icon.
            if (model == 100 && app.number < vor::BUILTIN_ICON_COUNT &&
                vor::Model100IconRemap[app.number] != app.number)
                app.shownAs = vor::Model100IconRemap[app.number];
        } else {
            app.number = iconNumber;
        }
        if (icon) {
            app.source = iconNumber < 0 ? IconSource::Builtin : IconSource::Record;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(icon);
            // Copied, because the pointer may lead into the table, which is freed below.
            app.icon.assign(bytes, bytes + vor::ICON_SIZE);
        } else if (iconNumber < 0) {
            // From here on source keeps its default, None, and the reason depends on whether the
            // number is built-in, past the last record, or a record that exists but was not
            // accepted as an icon.
            app.whyNone = "no built-in icon " + std::to_string(app.number);
        } else if (iconNumber >= table->iconCount) {
            app.whyNone = "no record " + std::to_string(iconNumber) + " (the file has " +
                          std::to_string(table->iconCount) + ")";
        } else {
            app.whyNone = "record " + std::to_string(iconNumber) + " is not an icon";
        }
        out.apps.push_back(app);
    }
    // Freed only after the loop, which reads slots and iconCount from it; a break above still
    // arrives here. Any new early return would have to free it too.
    vor::MemFree(table);
    return out;
}

} // namespace workshop
