// The one writer of the application manager's data file: the 4-byte head, 38 entry slots of
// 115 bytes and the icon records after them, from a Description. glyfkeep pack fills one
// from its manifest; the text description format below (used by the tests' files) is:
//
//   head N           the word at file offset 0 (default 0)
//   count N          the entry count word at offset 2 (default: the number of 'app's)
//   app NAME         begins the next entry slot; NAME is the rest of the line, 1-15
//                    characters, '&' before the launch letter ("P&hone Book")
//     icon REF       the slot's icon reference (required)
//     alt REF        the alternate icon reference (default: the same as icon)
//     word2 N, word4 N, word6 N   the words at slot offsets 2, 4 and 6 (default 0)
//     text25 TEXT    the text at slot offset 25, up to 64 characters (default empty)
//     text89 TEXT    the text at slot offset 89, up to 26 characters (default empty)
//   picture NAME     an icon record: the next 32 lines are its rows, each 44 characters of
//                    '#' (set) and '.' (clear); records are stored in the order they appear
//
// N is a 16-bit number, decimal or 0x hex, negative allowed. REF is a number, stored as the
// reference word unchanged (0-20 name built-in icons, -1 - j icon record j), or the NAME of
// a picture, stored as the reference of its record.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workshop::appmgr
{

constexpr int kSlotCount = 38;
constexpr int kSlotSize = 115;
constexpr int kIconsOffset = 4 + kSlotCount * kSlotSize; // 4374
constexpr int kIconSize = 200;
constexpr int kMaxIcons = 22;
constexpr int kIconWidth = 44;
constexpr int kIconHeight = 32;
constexpr size_t kNameField = 15;
constexpr size_t kText25Field = 64;
constexpr size_t kText89Field = 26;

using IconRecord = std::array<uint8_t, kIconSize>;

// An icon reference as written: a stored word, or the name of a picture of the file.
struct IconRef {
    int16_t word = 0;
    std::string picture; // non-empty: the record of this picture, stored as -1 - its index
};

struct Application {
    std::string name;
    std::optional<IconRef> icon; // required
    std::optional<IconRef> alt;  // absent: the same as icon
    int16_t word2 = 0, word4 = 0, word6 = 0;
    std::string text25, text89;
    int line = 0; // where the application begins in the description
};

struct Picture {
    std::string name;
    std::vector<std::string> rows;    // 32 rows of 44 characters, '#' set, '.' clear
    std::optional<IconRecord> record; // the record's bytes as given; rows unused then
    int line = 0;
};

// Bytes laid over the file after every field is in place: what no field holds (bytes after
// a text's terminator, slots past the count), so that any file can be described whole.
struct Patch {
    size_t offset = 0; // file offset
    std::vector<uint8_t> bytes;
    int line = 0;
};

struct Description {
    int16_t head = 0;
    std::optional<int16_t> count; // absent: the number of applications
    std::vector<Application> apps;
    std::vector<Picture> pictures; // the icon records, in this order
    std::vector<Patch> patches;    // applied last, in this order
};

// Errors read "line N: what is wrong" (or without the line for whole-file limits).
std::optional<Description> Parse(std::string_view text, std::string& error);
std::optional<std::vector<uint8_t>> Build(const Description& description, std::string& error);
std::optional<std::vector<uint8_t>> MakeAppmgr(std::string_view text, std::string& error);

// A 16-bit number, decimal or 0x hex, negative or up to FFFFh; null for anything else.
std::optional<int16_t> ParseWord(std::string_view text);

// A word of a line in single quotes, as a refusal names it.
std::string Quoted(std::string_view word);

// One icon bitmap (header 1, 1, 44, 32 and packed rows) from 32 rows of '#' and '.'.
IconRecord PackIcon(const std::vector<std::string>& rows);

} // namespace workshop::appmgr
