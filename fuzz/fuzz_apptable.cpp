// Fuzz target: the application manager's data file of any contents and length, read
// through every entry index and icon number on every model. The bytes of the table that
// the file did not fill are poisoned, so reading a slot or record past the file trips
// AddressSanitizer; names, words and icons are checked against the input itself.
#include <cstring>
#include <set>

#include "appdata/apptable.h"
#include "fuzz/fuzz_palmtop.h"
#include "platform/mem.h"

namespace
{

using namespace vor;

const char kPath[] = "C:\\_DAT\\APPMGR.DAT";
const int kModels[] = {0, 95, 100, 200};

int16_t WordAt(const fuzz::Bytes& file, size_t offset)
{
    return (int16_t)(file[offset] | (file[offset + 1] << 8));
}

// The name field of a slot as the file holds it: up to its first zero, 15 bytes at most.
std::string NameAt(const fuzz::Bytes& file, size_t slot)
{
    std::string name;
    for (size_t i = 0; i < 15 && file[slot + 10 + i] != 0; ++i)
        name.push_back((char)file[slot + 10 + i]);
    return name;
}

std::string TextAt(const fuzz::Bytes& file, size_t from, size_t field)
{
    std::string text;
    for (size_t i = 0; i < field && file[from + i] != 0; ++i)
        text.push_back((char)file[from + i]);
    return text;
}

void CheckEntry(const AppTable* table, const fuzz::Bytes& file, int16_t index)
{
    // Exactly sized output buffers, filled with a mark that must survive a refusal.
    char* name = new char[APP_NAME_SIZE];
    char* text25 = new char[APP_TEXT25_SIZE];
    char* text89 = new char[APP_TEXT89_SIZE];
    std::memset(name, 0x5A, APP_NAME_SIZE);
    std::memset(text25, 0x5A, APP_TEXT25_SIZE);
    std::memset(text89, 0x5A, APP_TEXT89_SIZE);
    int16_t word6 = 0x5A5A, word2 = 0x5A5A, icon = 0x5A5A;
    int ok = AppEntryInfo(table, index, name, text25, text89, &word6, &word2, &icon);

    int16_t count = AppCount(table);
    size_t slot = 4 + 115 * (size_t)(index < 0 ? 0 : index);
    bool inFile = index >= 0 && slot + 115 <= file.size();
    if (index < 0 || index >= count || index >= 38)
        FUZZ_CHECK(!ok, "index %d, count %d\n", index, count);
    if (ok) {
        // A name shown must come from bytes the file really holds.
        FUZZ_CHECK(inFile, "index %d shown from a slot past the %zu bytes read\n", index,
                   file.size());
        FUZZ_CHECK(std::strlen(name) < APP_NAME_SIZE && NameAt(file, slot) == name);
        FUZZ_CHECK(TextAt(file, slot + 25, 64) == text25);
        FUZZ_CHECK(TextAt(file, slot + 89, 26) == text89);
        FUZZ_CHECK(word6 == WordAt(file, slot + 6) && word2 == WordAt(file, slot + 2));
        int16_t k = table->iconCount;
        int16_t ref = WordAt(file, slot);
        if (ref == (int16_t)(38 - k))
            ref = WordAt(file, slot + 8);
        FUZZ_CHECK(icon == (int16_t)~ref, "index %d: icon %d, ref %d\n", index, icon, ref);
    } else {
        for (int i = 0; i < APP_NAME_SIZE; ++i)
            FUZZ_CHECK(name[i] == 0x5A, "a refused index %d wrote its name\n", index);
        for (int i = 0; i < APP_TEXT25_SIZE; ++i)
            FUZZ_CHECK(text25[i] == 0x5A);
        for (int i = 0; i < APP_TEXT89_SIZE; ++i)
            FUZZ_CHECK(text89[i] == 0x5A);
        FUZZ_CHECK(word6 == 0x5A5A && word2 == 0x5A5A && icon == 0x5A5A);
    }
    delete[] name;
    delete[] text25;
    delete[] text89;
}

void CheckIcon(const AppTable* table, const fuzz::Bytes& file, int16_t number, int model)
{
    const Bitmap* withSource = AppIcon(table, number, BuiltinIcon);
    const Bitmap* withoutSource = AppIcon(table, number, nullptr);
    if (number < 0) {
        FUZZ_CHECK(withoutSource == nullptr);
        int builtin = -1 - number;
        const Bitmap* expected =
            builtin <= 20 ? BuiltinIcon((int16_t)builtin, (int16_t)model) : nullptr;
        FUZZ_CHECK(withSource == expected, "icon number %d on model %d\n", number, model);
        FUZZ_CHECK(builtin > 20 || withSource != nullptr);
    } else {
        FUZZ_CHECK(withSource == withoutSource);
        size_t record = 4374 + 200 * (size_t)number;
        bool present = number < table->iconCount && record + 200 <= file.size();
        bool isIcon = present && WordAt(file, record) == 1 && WordAt(file, record + 2) == 1 &&
                      WordAt(file, record + 4) == 44 && WordAt(file, record + 6) == 32;
        if (isIcon)
            FUZZ_CHECK(withSource == (const Bitmap*)(table->bytes + record),
                       "icon record %d missing\n", number);
        else
            FUZZ_CHECK(withSource == nullptr, "icon number %d gave a record past the file\n",
                       number);
    }
    if (withSource) {
        FUZZ_CHECK(IsIconBitmap(withSource));
        fuzz::TouchAll(withSource, 200);
    }
}

void Exercise(const fuzz::Bytes& file)
{
    lxsim::Machine& machine = fuzz::Boot(200);
    fuzz::SetFile(kPath, file.data(), file.size());
    AppTable* table = AppTableLoad(nullptr);

    // The loader's rule in wide arithmetic: the file ends exactly after an icon record.
    size_t read = file.size() < APP_TABLE_ROOM ? file.size() : APP_TABLE_ROOM;
    bool acceptable = read >= 174 && (read - 174) % 200 == 0 && read <= 8774;
    FUZZ_CHECK(acceptable == (table != nullptr), "length %zu\n", file.size());
    if (!table)
        return;
    FUZZ_CHECK(table->iconCount == (int16_t)(((long)read - 4374) / 200));
    FUZZ_CHECK(std::memcmp(table->bytes, file.data(), read) == 0);
    FUZZ_CHECK(AppCount(table) == WordAt(file, 2));

    // Bytes the file did not fill are no one's to read.
    fuzz::Poison(table->bytes + read, APP_TABLE_ROOM - read);
    std::set<int16_t> iconNumbers = {INT16_MIN, INT16_MIN + 1, -32767, INT16_MAX, 22, 23};
    for (int n = -25; n <= 25; ++n)
        iconNumbers.insert((int16_t)n);
    std::set<int16_t> indexes = {INT16_MIN, INT16_MAX, AppCount(table),
                                 (int16_t)(AppCount(table) - 1)};
    for (int i = -3; i <= 41; ++i)
        indexes.insert((int16_t)i);
    for (int16_t index : indexes) {
        CheckEntry(table, file, index);
        int16_t icon = 0;
        if (AppEntryInfo(table, index, nullptr, nullptr, nullptr, nullptr, nullptr, &icon))
            iconNumbers.insert(icon);
    }
    for (int model : kModels) {
        machine.config.model = model; // identification answers from the configuration
        for (int16_t number : iconNumbers)
            CheckIcon(table, file, number, model);
    }
    fuzz::Unpoison(table->bytes + read, APP_TABLE_ROOM - read);
    MemFree(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input as it is, at whatever length; and the same bytes cut or padded to the
    // nearest length the loader accepts, so that the reading calls run on every input.
    fuzz::Bytes file(data, data + size);
    Exercise(file);
    size_t m = size <= 174 ? 0 : (size - 174 + 100) / 200;
    if (m > 43)
        m = 43;
    fuzz::Bytes fitted(file);
    fitted.resize(174 + 200 * m, 0);
    if (fitted.size() != file.size())
        Exercise(fitted);
    return 0;
}
