// Description text -> application manager data bytes. The parser checks every field
// against its room in the slot, so a description that builds never loses a character.
#include "common/counted.h"
#include "workshop/appmgr_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "appdata/bitmap.h"
#include "appdata/pixels.h"
#include "platform/words.h"

namespace workshop::appmgr
{

namespace
{

// Drops blanks and tabs at both ends, and a carriage return only at the right, so lines ending in
// CR LF read like lines ending in LF. The result is a view into the caller's text, which must
// outlive it.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first character may not be a digit or '-', so no picture name can also be read as a number
// by ParseWord. The casts to unsigned char are needed because isalpha and isalnum are undefined
// for negative char values.
bool IsPictureName(std::string_view s)
{
    if (s.empty() || !(std::isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-'))
            return false;
    return true;
}

// The number is tried first. A number out of range, such as 70000, is no picture name either, so
// it is refused and not taken for a reference to a picture.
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

// Reads a decimal or 0x number from -32768 to 65535, so a word can be written signed or unsigned:
// 65535, 0xFFFF and -1 all give the same 16 bits.
std::optional<int16_t> ParseWord(std::string_view s)
{
    bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal, where reading stops at
    // the 'x' and the test for leftover characters refuses it.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // from_chars succeeds on a leading number and stops at the first other character. Comparing
    // end with the end of the text is what refuses "12a".
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // Checked while the value is still a long, since the narrowing below would wrap silently:
    // 65536 would become 0.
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

// Only '#' sets a pixel. Short or missing rows are left unset, and cells outside the icon's width
// and height are ignored, so rows that did not come from the parser cannot write outside the
// picture.
IconRecord PackIcon(const std::vector<std::string>& rows)
{
    IconRecord icon{};
    // The bitmap is a view of the record's own bytes, so the header and the pixels are written
    // straight into the array returned.
    vor::Bitmap* bitmap = reinterpret_cast<vor::Bitmap*>(icon.data());
    vor::BitmapSetHeader(bitmap, kIconWidth, kIconHeight);
    for (size_t y = 0; y < rows.size() && y < (size_t)kIconHeight; y++)
        for (size_t x = 0; x < rows[y].size() && x < (size_t)kIconWidth; x++)
            if (rows[y][x] == '#')
                vor::BitmapSetPixel(bitmap, (int16_t)x, (int16_t)y, 1);
    return icon;
}

namespace
{

// The description read line by line into d; each step false with the line's error told.
class DescriptionReader
{
  public:
    // Keeps a reference to the caller's string, which must live as long as the reader.
    explicit DescriptionReader(std::string& error) : error_(error) {}

    bool Line(std::string_view raw)
    {
        ++line_;
        std::string_view s = Trim(raw);
        // Has to come before the test for comments, as a picture row may itself begin with '#'.
        // For the same reason blank lines and comments are not accepted between the rows of a
        // picture.
        if (CollectingRows())
            return PictureRow(s);
        if (s.empty() || s.front() == '#')
            return true;
        size_t space = s.find_first_of(" \t");
        std::string_view key = s.substr(0, space);
        std::string_view value = space == s.npos ? std::string_view() : Trim(s.substr(space));
        bool read = key == "picture" ? PictureStart(value) : Directive(key, value);
        // PictureStart has just set the flag for a picture; any other directive clears it.
        collecting_ = collecting_ && key == "picture";
        return read;
    }

    // The description once every line is read: each picture whole, each application with
    // its icon.
    std::optional<Description> Finish()
    {
        // The text ended inside a picture. The error names the line where the picture began, not
        // the last line read.
        if (CollectingRows()) {
            const Picture& picture = d_.pictures.back();
            error_ = At(picture.line, "picture '" + picture.name + "' has fewer than 32 rows");
            return std::nullopt;
        }
        // Checked only at the end, because 'icon' may stand anywhere among the fields after its
        // 'app'.
        for (const Application& app : d_.apps)
            if (!app.icon) {
                error_ = At(app.line, "application '" + app.name + "' has no 'icon'");
                return std::nullopt;
            }
        // Moves the description out, so Finish can give it only once.
        return std::move(d_);
    }

  private:
    bool CollectingRows() const
    {
        // The flag is tested first: it is set only after a picture is added, which keeps back()
        // from being called on an empty list.
        return collecting_ && d_.pictures.back().rows.size() < (size_t)kIconHeight;
    }

    // Returns false so that a caller can report and stop in one return statement.
    bool Fail(const std::string& what)
    {
        error_ = At(line_, what);
        return false;
    }

    bool PictureRow(std::string_view s)
    {
        Picture& picture = d_.pictures.back();
        if (s.size() != (size_t)kIconWidth || s.find_first_not_of("#.") != s.npos)
            return Fail("picture row " + std::to_string(picture.rows.size() + 1) + " of '" +
                        picture.name + "' is not 44 of '#' and '.'");
        picture.rows.emplace_back(s);
        return true;
    }

    bool PictureStart(std::string_view name)
    {
        if (!IsPictureName(name))
            return Fail("a picture needs a name of letters, digits, '_' and '-'");
        // Build finds records by name, so with two pictures of one name the references to the
        // first would go to the second.
        for (const Picture& p : d_.pictures)
            if (p.name == name)
                return Fail("picture '" + std::string(name) + "' is defined twice");
        d_.pictures.push_back(Picture{std::string(name), {}, std::nullopt, line_});
        collecting_ = true;
        return true;
    }

    bool Directive(std::string_view key, std::string_view value)
    {
        if (key == "head")
            return Word(key, value, d_.head);
        if (key == "count") {
            // Read into a local so that d_.count stays unset unless a number was given; Build then
            // writes the number of applications instead.
            int16_t count = 0;
            if (!Word(key, value, count))
                return false;
            d_.count = count;
            return true;
        }
        if (key == "app") {
            if (value.empty() || value.size() > kNameField)
                return Fail("an application's name is 1 to 15 characters");
            d_.apps.push_back(Application{std::string(value), {}, {}, 0, 0, 0, {}, {}, line_});
            return true;
        }
        // A key added here needs its own branch in AppField too, where whatever is left over is
        // stored as word6.
        if (key == "icon" || key == "alt" || key == "word2" || key == "word4" || key == "word6" ||
            key == "text25" || key == "text89")
            return AppField(key, value);
        return Fail("unknown directive '" + std::string(key) + "'");
    }

    // A field of the last application.
    bool AppField(std::string_view key, std::string_view value)
    {
        if (d_.apps.empty())
            return Fail(Quoted(key) + " before the first 'app'");
        Application& app = d_.apps.back();
        if (key == "icon" || key == "alt") {
            // Only the form is checked here. The name is looked up in Build, so a picture may be
            // defined after the application that uses it.
            std::optional<IconRef> ref = ParseRef(value);
            if (!ref)
                return Fail(Quoted(key) + " needs a number or a picture name");
            (key == "icon" ? app.icon : app.alt) = *ref;
            return true;
        }
        if (key == "text25")
            return Text(key, value, app.text25, kText25Field);
        if (key == "text89")
            return Text(key, value, app.text89, kText89Field);
        return Word(key, value,
                    key == "word2"   ? app.word2
                    : key == "word4" ? app.word4
                                     : app.word6);
    }

    bool Word(std::string_view key, std::string_view value, int16_t& out)
    {
        std::optional<int16_t> word = ParseWord(value);
        if (!word)
            return Fail(Quoted(key) + " needs a 16-bit number");
        out = *word;
        return true;
    }

    // The length is checked here because the copy into the slot would cut a longer text without an
    // error.
    bool Text(std::string_view key, std::string_view value, std::string& out, size_t room)
    {
        if (value.size() > room)
            return Fail(Quoted(key) + " is longer than " +
                        common::Counted((long long)room, "character"));
        out = value;
        return true;
    }

    std::string& error_;
    Description d_;
    int line_ = 0;
    bool collecting_ = false; // the last picture's rows follow
};

// The icon reference word of ref: its number, or the reference of the record of the picture
// it names. False with the error told.
bool ResolveRef(const std::map<std::string, int>& pictures, const IconRef& ref, int line,
                int16_t& out, std::string& error)
{
    if (ref.picture.empty()) {
        out = ref.word;
        return true;
    }
    auto it = pictures.find(ref.picture);
    if (it == pictures.end()) {
        error = At(line, "no picture named '" + ref.picture + "'");
        return false;
    }
    // Records count down from -1: the first picture gives -1, the third (index 2) gives -3. A
    // reference to a picture is therefore never 0 or above.
    out = (int16_t)(-1 - it->second);
    return true;
}

// The application's fields in its slot's bytes.
bool PutApplication(const Application& app, const std::map<std::string, int>& pictures,
                    uint8_t* slot, std::string& error)
{
    int16_t icon = 0, alt = 0;
    // Finish makes the same check, but Build can also be called with a Description that did not
    // pass through it.
    if (!app.icon) {
        error = At(app.line, "application '" + app.name + "' has no 'icon'");
        return false;
    }
    // Without an 'alt' the icon's own reference is resolved again, so both words are equal.
    if (!ResolveRef(pictures, *app.icon, app.line, icon, error) ||
        !ResolveRef(pictures, app.alt.value_or(*app.icon), app.line, alt, error))
        return false;
    vor::PutWord(slot + 0, icon);
    vor::PutWord(slot + 2, app.word2);
    vor::PutWord(slot + 4, app.word4);
    vor::PutWord(slot + 6, app.word6);
    vor::PutWord(slot + 8, alt);
    // copy adds no terminating zero. A shorter text is followed by the zeros Build filled the slot
    // with; a name of 15 characters takes bytes 10 to 24, right up to text25.
    app.name.copy((char*)slot + 10, kNameField);
    app.text25.copy((char*)slot + 25, kText25Field);
    app.text89.copy((char*)slot + 89, kText89Field);
    return true;
}

// The patches laid over the bytes, in their order; false when one runs past them.
bool PutPatches(const std::vector<Patch>& patches, std::vector<uint8_t>& bytes, std::string& error)
{
    for (const Patch& patch : patches) {
        // Written as a subtraction, after the offset is known to be within the file, so that a
        // huge offset or length cannot wrap around. In 100 bytes, 3 bytes at offset 98 are refused
        // because only 2 remain.
        if (patch.offset > bytes.size() || patch.bytes.size() > bytes.size() - patch.offset) {
            error =
                At(patch.line, common::Counted((long long)patch.bytes.size(), "byte") +
                                   " at offset " + std::to_string(patch.offset) +
                                   (patch.bytes.size() == 1 ? " runs" : " run") +
                                   " past the file's " + std::to_string(bytes.size()) + " bytes");
            return false;
        }
        // Where patches overlap, the later one wins.
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + (long)patch.offset);
    }
    return true;
}

} // namespace

// Stops at the first line that fails, so error tells of that one alone. The last line needs no
// newline, and a newline at the end adds no empty line.
std::optional<Description> Parse(std::string_view text, std::string& error)
{
    DescriptionReader reader(error);
    while (!text.empty()) {
        size_t eol = text.find('\n');
        if (!reader.Line(text.substr(0, eol)))
            return std::nullopt;
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    }
    return reader.Finish();
}

std::optional<std::vector<uint8_t>> Build(const Description& d, std::string& error)
{
    // Both limits are checked before anything is written, as they bound the slot and record
    // indexes used below.
    if (d.apps.size() > (size_t)kSlotCount) {
        error = "more than 38 applications";
        return std::nullopt;
    }
    if (d.pictures.size() > (size_t)kMaxIcons) {
        error = "more than 22 pictures";
        return std::nullopt;
    }
    // A picture's position in d.pictures is its record number, both in the references and in the
    // loop that writes the records; the two must keep the same order.
    std::map<std::string, int> pictures; // each picture's record
    for (size_t i = 0; i < d.pictures.size(); i++)
        pictures[d.pictures[i].name] = (int)i;
    // Everything starts as zero, including unused slots. The length depends on the pictures alone:
    // each adds kIconSize bytes after kIconsOffset.
    std::vector<uint8_t> bytes(kIconsOffset + kIconSize * d.pictures.size(), 0);
    vor::PutWord(&bytes[0], d.head);
    // A count that was given is written as it is, even when it differs from the number of
    // applications.
    vor::PutWord(&bytes[2], d.count ? *d.count : (int16_t)d.apps.size());
    for (size_t i = 0; i < d.apps.size(); i++)
        if (!PutApplication(d.apps[i], pictures, &bytes[4 + kSlotSize * i], error))
            return std::nullopt;
    for (size_t j = 0; j < d.pictures.size(); j++) {
        // A ready record takes precedence over rows; pictures read by Parse have none and are
        // packed from their rows.
        IconRecord icon =
            d.pictures[j].record ? *d.pictures[j].record : PackIcon(d.pictures[j].rows);
        std::copy(icon.begin(), icon.end(), bytes.begin() + kIconsOffset + kIconSize * j);
    }
    // Laid last, so a patch can override any byte written above, the header words and icons
    // included.
    if (!PutPatches(d.patches, bytes, error))
        return std::nullopt;
    return bytes;
}

// Parses and builds in one call. The error is written only on failure; on success the caller's
// string keeps what it held.
std::optional<std::vector<uint8_t>> MakeAppmgr(std::string_view text, std::string& error)
{
    auto description = Parse(text, error);
    if (!description)
        return std::nullopt;
    return Build(*description, error);
}

} // namespace workshop::appmgr
