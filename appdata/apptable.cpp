// The application manager's data file in memory: loading it whole, the entry slots with
// their names and icon references, and resolving an icon number to one of the file's icon
// records or to a built-in icon. Nothing here reads past the bytes that were loaded.
#include <string.h>

#include "appdata/apptable.h"
#include "seam/dos.h"
#include "platform/mem.h"
#include "platform/vor.h"
#include "platform/words.h"

namespace vor
{

namespace
{

const char DEFAULT_PATH[] = "C:\\_DAT\\APPMGR.DAT";

enum { SLOT_WORD2 = 2, SLOT_WORD6 = 6 }; // the slot's words the table reads besides apptable.h's

// The slot of an entry, or null when it is not among the 38 slots or not wholly inside
// the bytes read: the count word is not checked at load, so it may claim more than exists.
const uint8_t* SlotOf(const AppTable* table, int16_t index)
{
    if (index < 0 || index >= APP_SLOT_COUNT)
        return nullptr;
    long end = APP_SLOTS_OFFSET + (long)APP_SLOT_SIZE * (index + 1);
    if (end > table->length)
        return nullptr;
    return table->bytes + APP_SLOTS_OFFSET + APP_SLOT_SIZE * index;
}

} // namespace

// A text may fill its whole field without a zero.
void AppFieldText(const uint8_t* field, size_t size, char* out)
{
    size_t n = 0;
    while (n < size && field[n] != 0)
        n++;
    memcpy(out, field, n);
    out[n] = 0;
}

AppTable* AppTableLoad(const char* path)
{
    AppTable* table = (AppTable*)MemAlloc(sizeof(AppTable));
    if (!table)
        return nullptr;
    DosFile* file = DosOpen(path ? path : DEFAULT_PATH, "rb");
    if (!file) {
        MemFree(table);
        return nullptr;
    }
    int16_t n = (int16_t)DosRead(table->bytes, 1, APP_TABLE_ROOM, file);
    DosClose(file);
    // The icon records fill the file to its end, so the length alone gives their count;
    // a short file gives a negative count, which finds no record.
    int16_t k = (int16_t)((int16_t)(n - APP_ICONS_OFFSET) / ICON_SIZE);
    if ((int16_t)(APP_ICONS_OFFSET + ICON_SIZE * k) != n) {
        MemFree(table);
        return nullptr;
    }
    table->iconCount = k;
    table->length = (uint16_t)n;
    return table;
}

int16_t AppCount(const AppTable* table)
{
    if (!table || table->length < APP_COUNT_OFFSET + 2)
        return 0;
    return GetWord(table->bytes + APP_COUNT_OFFSET);
}

int AppEntryInfo(const AppTable* table, int16_t index, char* name, char* text25, char* text89,
                 int16_t* word6, int16_t* word2, int16_t* iconNumber)
{
    if (!table || index < 0 || index >= AppCount(table))
        return 0;
    const uint8_t* slot = SlotOf(table, index);
    if (!slot)
        return 0;
    if (name)
        AppFieldText(slot + APP_SLOT_NAME, APP_NAME_FIELD, name);
    if (text25)
        AppFieldText(slot + APP_SLOT_TEXT25, APP_TEXT25_FIELD, text25);
    if (text89)
        AppFieldText(slot + APP_SLOT_TEXT89, APP_TEXT89_FIELD, text89);
    if (word6)
        *word6 = GetWord(slot + SLOT_WORD6);
    if (word2)
        *word2 = GetWord(slot + SLOT_WORD2);
    if (iconNumber) {
        // A reference equal to 38 - k (k the icon record count, not the entry count)
        // defers to the slot's alternate reference.
        int16_t ref = GetWord(slot + APP_SLOT_ICON_REF);
        if (ref == (int16_t)(APP_SLOT_COUNT - table->iconCount))
            ref = GetWord(slot + APP_SLOT_ALT_ICON_REF);
        *iconNumber = (int16_t)~ref;
    }
    return 1;
}

const Bitmap* AppIcon(const AppTable* table, int16_t iconNumber, BuiltinIconSource source)
{
    if (!table)
        return nullptr;
    const Bitmap* icon = nullptr;
    if (iconNumber < 0) {
        if (!source)
            return nullptr;
        int16_t model = DetectModel();
        icon = source((int16_t)(-1 - iconNumber), model);
    } else {
        if (iconNumber >= table->iconCount)
            return nullptr;
        long offset = APP_ICONS_OFFSET + (long)ICON_SIZE * iconNumber;
        if (offset + ICON_SIZE > table->length)
            return nullptr;
        icon = (const Bitmap*)(table->bytes + offset);
    }
    return icon && IsIconBitmap(icon) ? icon : nullptr;
}

} // namespace vor
