// SplitFields: pieces at every '|', empty ones at the ends and between doubled bars, and
// separators cut even past the pieces kept.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialog/msgbox.h"

using vor::SplitFields;

namespace
{

TEST(SplitFields, CutsInPlaceAndKeepsAtMostMaxPieces)
{
    const struct {
        const char* text;
        int16_t max;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", 5, {}},
        {"one", 5, {"one"}},
        {"|Saved your icon as | C:\\_DAT\\SAVED.ICN|",
         10,
         {"", "Saved your icon as ", " C:\\_DAT\\SAVED.ICN", ""}},
        {"a||b", 5, {"a", "", "b"}},
        {"|", 5, {"", ""}},
        {"a|b|c|d", 2, {"a", "b"}}, // the second piece ends at its own bar
        {"a|b", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" max " << c.max);
        std::string buffer = c.text;
        char* fields[10] = {};
        int16_t count = SplitFields(fields, buffer.data(), c.max);
        ASSERT_EQ(count, (int16_t)c.pieces.size());
        for (int i = 0; i < count; i++)
            EXPECT_EQ(std::string(fields[i]), c.pieces[i]) << "piece " << i;
        for (int i = count; i < 10; i++)
            EXPECT_EQ(fields[i], nullptr) << "stored past the pieces kept";
        // Every bar is cut, also after the last piece kept.
        std::string expected = c.text;
        for (char& ch : expected)
            if (ch == '|')
                ch = '\0';
        EXPECT_EQ(buffer, expected);
    }
    EXPECT_EQ(SplitFields(nullptr, nullptr, 5), 0);
}

} // namespace
