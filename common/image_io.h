// Screenshots of the LCD: binary PBM (P4) and one-bit PNG in LCD paper and ink colours,
// and PBM reading for the golden screens of the tests.
#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "lxsim/lcd.h"

namespace common
{

bool WritePbm(const lxsim::Lcd& lcd, const std::filesystem::path& file);
bool WritePng(const lxsim::Lcd& lcd, const std::filesystem::path& file);
// Any one-bit picture (rows of rowBytes, most significant bit leftmost, 1 = ink) as a PNG
// in the LCD's colours, or black on white with mono.
bool WriteOneBitPng(const uint8_t* rows, int width, int height, int rowBytes,
                    const std::filesystem::path& file, bool mono = false);
// The same into an open file, which stays open; false when writing failed.
bool WriteOneBitPng(const uint8_t* rows, int width, int height, int rowBytes, std::FILE* out,
                    bool mono);
// PNG or PBM, chosen by the file's extension (.pbm gives PBM, anything else PNG).
bool WriteScreenshot(const lxsim::Lcd& lcd, const std::filesystem::path& file);
std::optional<lxsim::Lcd> ReadPbm(const std::filesystem::path& file); // 640 x 200 only

// A PBM picture of any size (binary P4 or plain P1): its size and its rows, padded to whole
// bytes with the padding bits clear. Null with the reason in error.
struct OneBitPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rows;
};
std::optional<OneBitPicture> ReadPbmPicture(const std::filesystem::path& file, std::string& error);
// The same from a file's bytes.
std::optional<OneBitPicture> ParsePbmPicture(const std::string& bytes, std::string& error);

} // namespace common
