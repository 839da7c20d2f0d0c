// Description text -> application manager data bytes. The parser checks every field
// against its room in the slot, so a description that builds never loses a character.
#include "common/counted.h"
#include "workshop/appmgr_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "platform/words.h"

namespace workshop::appmgr
{

namespace
{

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool IsPictureName(std::string_view s)
{
    if (s.empty() || !(std::isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-'))
            return false;
    return true;
}

std::optional<IconRef> ParseRef(std::string_view s)
{
    if (auto word = ParseWord(s))
        return IconRef{*word, {}};
    if (IsPictureName(s))
        return IconRef{0, std::string(s)};
    return std::nullopt;
}

std::string At(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

std::optional<int16_t> ParseWord(std::string_view s)
{
    bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < -32768 || value > 65535)
        return std::nullopt;
    return (int16_t)(uint16_t)value;
}

std::string Quoted(std::string_view word)
{
    // Appended, not "'" + std::string(word): GCC 12 at -O3 warns of an overlap there
    // (-Wrestrict) that cannot happen.
    std::string quoted(1, '\'');
    quoted += word;
    quoted += '\'';
    return quoted;
}

IconRecord PackIcon(const std::vector<std::string>& rows)
{
    IconRecord icon{1, 0, 1, 0, kIconWidth, 0, kIconHeight, 0};
    for (size_t y = 0; y < rows.size() && y < (size_t)kIconHeight; y++)
        for (size_t x = 0; x < rows[y].size() && x < (size_t)kIconWidth; x++)
            if (rows[y][x] == '#')
                icon[8 + y * 6 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return icon;
}

std::optional<Description> Parse(std::string_view text, std::string& error)
{
    Description d;
    Picture* picture = nullptr; // collecting rows of this picture
    int line = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        line++;
        std::string_view s = Trim(raw);
        if (picture && picture->rows.size() < (size_t)kIconHeight) {
            if (s.size() != (size_t)kIconWidth || s.find_first_not_of("#.") != s.npos) {
                error = At(line, "picture row " + std::to_string(picture->rows.size() + 1) +
                                     " of '" + picture->name + "' is not 44 of '#' and '.'");
                return std::nullopt;
            }
            picture->rows.emplace_back(s);
            continue;
        }
        if (s.empty() || s.front() == '#')
            continue;
        size_t space = s.find_first_of(" \t");
        std::string_view key = s.substr(0, space);
        std::string_view value = space == s.npos ? std::string_view() : Trim(s.substr(space));
        Application* app = d.apps.empty() ? nullptr : &d.apps.back();
        auto needApp = [&]() {
            if (!app)
                error = At(line, Quoted(key) + " before the first 'app'");
            return app != nullptr;
        };
        auto word = [&](int16_t& out) {
            auto w = ParseWord(value);
            if (!w)
                error = At(line, Quoted(key) + " needs a 16-bit number");
            else
                out = *w;
            return w.has_value();
        };
        auto textField = [&](std::string& out, size_t room) {
            if (value.size() > room) {
                error = At(line, Quoted(key) + " is longer than " +
                                     common::Counted((long long)room, "character"));
                return false;
            }
            out = value;
            return true;
        };
        if (key == "head") {
            if (!word(d.head))
                return std::nullopt;
        } else if (key == "count") {
            int16_t count = 0;
            if (!word(count))
                return std::nullopt;
            d.count = count;
        } else if (key == "app") {
            if (value.empty() || value.size() > kNameField) {
                error = At(line, "an application's name is 1 to 15 characters");
                return std::nullopt;
            }
            d.apps.push_back(Application{std::string(value), {}, {}, 0, 0, 0, {}, {}, line});
        } else if (key == "icon" || key == "alt") {
            if (!needApp())
                return std::nullopt;
            auto ref = ParseRef(value);
            if (!ref) {
                error = At(line, Quoted(key) + " needs a number or a picture name");
                return std::nullopt;
            }
            if (key == "icon")
                app->icon = *ref;
            else
                app->alt = *ref;
        } else if (key == "word2" || key == "word4" || key == "word6") {
            if (!needApp())
                return std::nullopt;
            int16_t& field = key == "word2" ? app->word2 : key == "word4" ? app->word4 : app->word6;
            if (!word(field))
                return std::nullopt;
        } else if (key == "text25" || key == "text89") {
            if (!needApp() || !textField(key == "text25" ? app->text25 : app->text89,
                                         key == "text25" ? kText25Field : kText89Field))
                return std::nullopt;
        } else if (key == "picture") {
            if (!IsPictureName(value)) {
                error = At(line, "a picture needs a name of letters, digits, '_' and '-'");
                return std::nullopt;
            }
            for (const Picture& p : d.pictures)
                if (p.name == value) {
                    error = At(line, "picture '" + std::string(value) + "' is defined twice");
                    return std::nullopt;
                }
            d.pictures.push_back(Picture{std::string(value), {}, std::nullopt, line});
            picture = &d.pictures.back();
            continue;
        } else {
            error = At(line, "unknown directive '" + std::string(key) + "'");
            return std::nullopt;
        }
        picture = nullptr;
    }
    if (picture && picture->rows.size() < (size_t)kIconHeight) {
        error = At(picture->line, "picture '" + picture->name + "' has fewer than 32 rows");
        return std::nullopt;
    }
    for (const Application& app : d.apps)
        if (!app.icon) {
            error = At(app.line, "application '" + app.name + "' has no 'icon'");
            return std::nullopt;
        }
    return d;
}

std::optional<std::vector<uint8_t>> Build(const Description& d, std::string& error)
{
    if (d.apps.size() > (size_t)kSlotCount) {
        error = "more than 38 applications";
        return std::nullopt;
    }
    if (d.pictures.size() > (size_t)kMaxIcons) {
        error = "more than 22 pictures";
        return std::nullopt;
    }
    std::map<std::string, int> index;
    for (size_t i = 0; i < d.pictures.size(); i++)
        index[d.pictures[i].name] = (int)i;
    auto resolve = [&](const IconRef& ref, int line, int16_t& out) {
        if (ref.picture.empty()) {
            out = ref.word;
            return true;
        }
        auto it = index.find(ref.picture);
        if (it == index.end()) {
            error = At(line, "no picture named '" + ref.picture + "'");
            return false;
        }
        out = (int16_t)(-1 - it->second);
        return true;
    };

    std::vector<uint8_t> bytes(kIconsOffset + kIconSize * d.pictures.size(), 0);
    vor::PutWord(&bytes[0], d.head);
    vor::PutWord(&bytes[2], d.count ? *d.count : (int16_t)d.apps.size());
    for (size_t i = 0; i < d.apps.size(); i++) {
        const Application& app = d.apps[i];
        uint8_t* slot = &bytes[4 + kSlotSize * i];
        int16_t icon = 0, alt = 0;
        if (!app.icon) {
            error = At(app.line, "application '" + app.name + "' has no 'icon'");
            return std::nullopt;
        }
        if (!resolve(*app.icon, app.line, icon) ||
            !resolve(app.alt.value_or(*app.icon), app.line, alt))
            return std::nullopt;
        vor::PutWord(slot + 0, icon);
        vor::PutWord(slot + 2, app.word2);
        vor::PutWord(slot + 4, app.word4);
        vor::PutWord(slot + 6, app.word6);
        vor::PutWord(slot + 8, alt);
        app.name.copy((char*)slot + 10, kNameField);
        app.text25.copy((char*)slot + 25, kText25Field);
        app.text89.copy((char*)slot + 89, kText89Field);
    }
    for (size_t j = 0; j < d.pictures.size(); j++) {
        IconRecord icon =
            d.pictures[j].record ? *d.pictures[j].record : PackIcon(d.pictures[j].rows);
        std::copy(icon.begin(), icon.end(), bytes.begin() + kIconsOffset + kIconSize * j);
    }
    for (const Patch& patch : d.patches) {
        if (patch.offset > bytes.size() || patch.bytes.size() > bytes.size() - patch.offset) {
            error =
                At(patch.line, common::Counted((long long)patch.bytes.size(), "byte") +
                                   " at offset " + std::to_string(patch.offset) +
                                   (patch.bytes.size() == 1 ? " runs" : " run") +
                                   " past the file's " + std::to_string(bytes.size()) + " bytes");
            return std::nullopt;
        }
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + (long)patch.offset);
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> MakeAppmgr(std::string_view text, std::string& error)
{
    auto description = Parse(text, error);
    if (!description)
        return std::nullopt;
    return Build(*description, error);
}

} // namespace workshop::appmgr
