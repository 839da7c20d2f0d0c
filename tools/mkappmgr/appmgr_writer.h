// Builds the bytes of an application manager data file from its text description: the
// parser of the description format (see main.cpp for the format) and the writer of the
// 4-byte head, 38 entry slots of 115 bytes and the icon records after them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace appmgr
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
    std::vector<std::string> rows; // 32 rows of 44 characters, '#' set, '.' clear
    int line = 0;
};

struct Description {
    int16_t head = 0;
    std::optional<int16_t> count; // absent: the number of applications
    std::vector<Application> apps;
    std::vector<Picture> pictures; // the icon records, in this order
};

// Errors read "line N: what is wrong" (or without the line for whole-file limits).
std::optional<Description> Parse(std::string_view text, std::string& error);
std::optional<std::vector<uint8_t>> Build(const Description& description, std::string& error);
std::optional<std::vector<uint8_t>> MakeAppmgr(std::string_view text, std::string& error);

// One icon bitmap (header 1, 1, 44, 32 and packed rows) from 32 rows of '#' and '.'.
IconRecord PackIcon(const std::vector<std::string>& rows);

} // namespace appmgr
