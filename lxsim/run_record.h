// What the program on the emulated palmtop reported of its run through the outcome seam: its
// last line and each named fact as last reported. The machine keeps it (Machine::record); the
// launcher, the page and the tests read their program's account of the run from it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lxsim
{

struct RunRecord {
    std::optional<std::string> line; // the last outcome line, none before the first

    // The fact name as last reported, a number; absent when it never was (or was a text).
    int16_t Number(std::string_view name, int16_t absent = 0) const;
    // The fact name as last reported, a text; "" when it never was (or was a number).
    std::string Text(std::string_view name) const;

    // A fact as the seam hands it: a number (text null) or a text, in the name's place.
    void Take(const char* name, int16_t number, const char* text);

  private:
    std::map<std::string, int16_t, std::less<>> numbers_;
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace lxsim
