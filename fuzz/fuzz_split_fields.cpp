// Fuzz target: SplitFields over any string and any limit, in an exactly sized string
// and an exactly sized pointer array. Every '|' becomes a terminator and nothing else
// changes; the pointers kept are the starts of the first pieces, in order.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/msgbox.h"
#include "fuzz/fuzz_palmtop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    int16_t max = (int16_t)(data[0] % 13);
    // The text ends at its first zero, as a C string does.
    std::string original((const char*)data + 1, size - 1);
    original = original.c_str();

    char* text = (char*)std::malloc(original.size() + 1);
    std::memcpy(text, original.c_str(), original.size() + 1);
    char** fields = (char**)std::malloc(sizeof(char*) * (size_t)max);
    int16_t count = vor::SplitFields(fields, text, max);

    size_t bars = 0;
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i] == '|') {
            ++bars;
            starts.push_back(i + 1);
        }
        FUZZ_CHECK(text[i] == (original[i] == '|' ? 0 : original[i]), "byte %zu\n", i);
    }
    FUZZ_CHECK(text[original.size()] == 0);
    size_t pieces = original.empty() ? 0 : bars + 1;
    FUZZ_CHECK((size_t)count == std::min(pieces, (size_t)max), "%d of %zu\n", count, pieces);
    for (int16_t i = 0; i < count; ++i)
        FUZZ_CHECK(fields[i] == text + starts[(size_t)i], "piece %d\n", i);
    std::free(fields);
    std::free(text);
    return 0;
}
