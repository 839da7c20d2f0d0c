// Reading a manifest, bounded and line by line, each refusal with its line and column, into
// the description the APPMGR.DAT writer takes; and quoting a text field for one.
#include "workshop/manifest.h"

#include <vector>

#include "common/dos_text.h"
#include "common/input_file.h"
#include "workshop/icon_files.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

const char kLineForm[] = "a line is NAME | PROGRAM | ICON [| ARGUMENTS [| WORDS]]";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The column (1 for the first character) of the byte at offset, counting UTF-8 characters.
size_t ColumnOf(std::string_view line, size_t offset)
{
    // Continuation bytes (10xxxxxx) are not counted: in a line that begins with é, stored as C3
    // A9, offset 2 gives column 2.
    size_t column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i)
        if (((unsigned char)line[i] & 0xC0) != 0x80)
            ++column;
    return column;
}

struct Field {
    std::string text;  // quotes removed
    size_t offset = 0; // where the text begins in the line
    // Tells "" from a missing text, and a lone quoted field from a directive line.
    bool quoted = false;
};

// Cuts the line at each '|' outside quotes. False with the offset of the fault and why.
bool SplitFields(std::string_view line, std::vector<Field>& fields, size_t& faultAt,
                 std::string& why)
{
    // A quote opens a quoted field only as its first character after blanks; further in it is
    // plain text. So A | "B|C" | 3 gives the three texts A, B|C and 3, while a line that ends in
    // '|' gives a last field that is empty.
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        Field field;
        field.offset = at;
        if (at < line.size() && line[at] == '"') {
            field.quoted = true;
            field.offset = ++at;
            for (;;) {
                if (at >= line.size()) {
                    faultAt = field.offset - 1;
                    why = "this quote is not closed";
                    return false;
                }
                if (line[at] == '"' && at + 1 < line.size() && line[at + 1] == '"') {
                    field.text += '"';
                    at += 2;
                } else if (line[at] == '"') {
                    ++at;
                    break;
                } else {
                    field.text += line[at++];
                }
            }
            while (at < line.size() && IsBlank(line[at]))
                ++at;
            if (at < line.size() && line[at] != '|') {
                faultAt = at;
                why = "text after the closing quote";
                return false;
            }
        } else {
            size_t end = std::min(line.find('|', at), line.size());
            field.text = Trimmed(line.substr(at, end - at));
            at = end;
        }
        fields.push_back(field);
        if (at >= line.size())
            return true;
        ++at; // the '|'
    }
}

bool IsNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    // At most seven digits, so the std::stoi that Icon calls cannot overflow. A longer run of
    // digits is not a number here, and Icon takes it as a file name.
    return !text.empty() && text.size() < 8 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::vector<uint8_t>> HexToBytes(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        std::string pair(hex.substr(i, 2));
        // Checked before std::stoi, which would skip a blank, take a sign and stop quietly at a
        // bad digit. The pairs must follow each other without blanks: 0aFF gives the bytes 10 and
        // 255.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        bytes.push_back((uint8_t)std::stoi(pair, nullptr, 16));
    }
    return bytes;
}

// One manifest read into a description; each call that fails has set the error.
class ManifestReader
{
  public:
    ManifestReader(const fs::path& manifest, const PendingFiles& pending)
        : manifest_(manifest), pending_(pending)
    {
    }

    // Applies the lines in order and stops at the first that fails, so the caller gets the full
    // description or one error, not a part of a description.
    std::optional<appmgr::Description> Read(std::string_view text, std::string& error)
    {
        if (text.size() > kManifestSizeLimit) {
            error = manifest_.string() + ": larger than the " +
                    std::to_string(kManifestSizeLimit >> 20) + " MiB a manifest may have";
            return std::nullopt;
        }
        if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark, as some editors write
            text.remove_prefix(3);
        while (!text.empty()) {
            size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            // The last line may have no newline; without the min, end + 1 would then pass the end
            // of text, which remove_prefix does not allow.
            text.remove_prefix(std::min(end + 1, text.size()));
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++number_;
            if (!Line(line)) {
                error = error_;
                return std::nullopt;
            }
        }
        return description_;
    }

  private:
    bool Fail(size_t column, const std::string& why)
    {
        // Column 0 stands for a fault of the whole line and is left out: MANIFEST:3: why, against
        // MANIFEST:3:7: why. The result is false so that a caller can return the call itself.
        error_ = manifest_.string() + ":" + std::to_string(number_) +
                 (column ? ":" + std::to_string(column) : "") + ": " + why;
        return false;
    }
    bool FailAt(size_t offset, const std::string& why)
    {
        return Fail(ColumnOf(line_, offset), why);
    }

    bool Line(std::string_view line)
    {
        // Kept before any check, because FailAt counts its columns in line_.
        line_ = line;
        if (line.size() > kManifestLineLimit)
            return Fail(0,
                        "the line is longer than " + std::to_string(kManifestLineLimit) + " bytes");
        size_t nul = line.find('\0');
        if (nul != std::string_view::npos)
            return FailAt(nul, "a NUL byte");
        std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == '#')
            return true;
        std::vector<Field> fields;
        size_t faultAt = 0;
        std::string why;
        // The untrimmed line goes in, so that the offsets, and the columns made from them, count
        // from its real beginning.
        if (!SplitFields(line, fields, faultAt, why))
            return FailAt(faultAt, why);
        // An application has at least three fields, so an unquoted line without '|' can only be a
        // directive. Two fields, more than five or a lone quoted one get the message on the line's
        // form.
        if (fields.size() == 1 && !fields[0].quoted)
            return Directive(fields[0]);
        if (fields.size() < 3 || fields.size() > 5)
            return Fail(0, kLineForm);
        return Application(fields);
    }

    // Code page 437 bytes of a text field.
    std::optional<std::string> Text(const Field& field)
    {
        size_t bad = 0;
        std::string why;
        std::optional<std::string> dos = common::DosFromUtf8(field.text, bad, why);
        if (!dos) {
            // bad counts characters but FailAt wants bytes, and seen goes up only at a byte that
            // begins a character. In aéb with bad = 2 the loop passes a at 0 and the two bytes of
            // é at 1 and 2, and stops at byte 3.
            size_t byte = 0; // where the bad-th character begins
            for (size_t seen = 0; byte < field.text.size(); ++byte)
                if (((unsigned char)field.text[byte] & 0xC0) != 0x80 && seen++ == bad)
                    break;
            FailAt(field.offset + byte, why);
        }
        return dos;
    }

    bool Directive(const Field& whole)
    {
        std::string_view line = whole.text;
        std::string_view key = line.substr(0, std::min(line.find_first_of(" \t"), line.size()));
        std::string_view value = Trimmed(line.substr(key.size()));
        // value is still a view into line, so the difference of the pointers is its place there.
        // It is taken before the quotes go, so a fault points at the opening quote.
        size_t valueAt = whole.offset + (size_t)(value.data() - line.data());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key == "head" || key == "count") {
            std::optional<int16_t> word = appmgr::ParseWord(value);
            if (!word)
                return FailAt(valueAt, appmgr::Quoted(key) + " needs a 16-bit number");
            if (key == "head")
                description_.head = *word;
            else
                description_.count = *word;
            return true;
        }
        if (key == "record")
            return !value.empty() ? AddRecord(Beside(value), true).has_value()
                                  : FailAt(valueAt, "'record' needs a file");
        if (key == "bytes") {
            std::string_view offset = value.substr(0, std::min(value.find(' '), value.size()));
            std::string_view hex = Trimmed(value.substr(offset.size()));
            std::optional<int16_t> at = appmgr::ParseWord(offset);
            std::optional<std::vector<uint8_t>> bytes = HexToBytes(hex);
            // A negative offset must be refused here, because the cast to size_t below would turn
            // it into a huge one. With bytes 16 0AFF the patch is two bytes at offset 16.
            if (!at || *at < 0 || !bytes)
                return FailAt(valueAt, "'bytes' needs a file offset and pairs of hex digits");
            description_.patches.push_back({(size_t)*at, *bytes, number_});
            return true;
        }
        return Fail(0, std::string(kLineForm) + ", or a head, count, record or bytes line");
    }

    // Fills app from the fields and adds it to the description only after all of them are
    // accepted, in the order of the lines. Text, Words and Icon set the error themselves, so their
    // failures only return false.
    bool Application(const std::vector<Field>& fields)
    {
        if (description_.apps.size() == (size_t)appmgr::kSlotCount)
            return Fail(0, "more applications than the 38 an APPMGR.DAT holds");
        appmgr::Application app;
        app.line = number_;
        std::optional<std::string> name = Text(fields[0]), program, arguments;
        if (!name || !(program = Text(fields[1])))
            return false;
        if (fields.size() >= 4 && !(arguments = Text(fields[3])))
            return false;
        if (name->empty() && !fields[0].quoted)
            return FailAt(fields[0].offset, "the name is empty (\"\" is an empty name)");
        // The limits apply to the converted text, where a character is one byte, so é counts once
        // although it is two bytes in the manifest.
        if (name->size() > appmgr::kNameField)
            return FailAt(fields[0].offset,
                          "the name \"" + fields[0].text + "\" does not fit (1 to 15 characters)");
        if (program->size() > appmgr::kText25Field)
            return FailAt(fields[1].offset, "the program path is longer than 64 characters");
        if (arguments && arguments->size() > appmgr::kText89Field)
            return FailAt(fields[3].offset, "the arguments are longer than 26 characters");
        app.name = *name;
        app.text25 = *program;
        app.text89 = arguments.value_or("");
        std::optional<int16_t> iconWord;
        // Words goes before Icon, because an icon=N found there decides what the icon field may
        // be: only '-' with it, anything but '-' without it.
        if (fields.size() == 5 && !Words(fields[4], app, iconWord))
            return false;
        if (!Icon(fields[2], iconWord, app))
            return false;
        description_.apps.push_back(app);
        return true;
    }

    bool Icon(const Field& field, std::optional<int16_t> iconWord, appmgr::Application& app)
    {
        const std::string& text = field.text;
        if (text == "-") {
            if (!iconWord)
                return FailAt(field.offset, "'-' as the icon needs icon=N among the words");
            app.icon = appmgr::IconRef{*iconWord, {}};
            return true;
        }
        if (iconWord)
            return FailAt(field.offset, "with icon=N among the words the icon is '-'");
        // A minus sign counts as part of a number, so -3 is refused with the range of the built-in
        // icons and not looked up as a file.
        if (IsNumber(text)) {
            int number = std::stoi(text);
            if (number < 0 || number > 20)
                return FailAt(field.offset,
                              "there is no built-in icon " + text +
                                  " (they are 0 to 20; a stored reference word is '-' here "
                                  "and icon=N among the words)");
            app.icon = appmgr::IconRef{(int16_t)number, {}};
            return true;
        }
        if (text.empty())
            return FailAt(field.offset, "the icon is missing");
        fs::path file = Beside(text);
        // A file already recorded, by whichever kind of line, gives its picture name again and
        // takes up no further record.
        auto known = recordOf_.find(file);
        std::optional<std::string> picture =
            known != recordOf_.end() ? std::optional(known->second) : AddRecord(file, false);
        if (!picture)
            return false;
        app.icon = appmgr::IconRef{0, *picture};
        return true;
    }

    // Takes the pairs from left to right; a key given twice keeps its last value. With word2=5
    // icon=300 the first pair sets app.word2 to 5 and the second only sets iconWord to 300, which
    // Icon turns into the reference.
    bool Words(const Field& field, appmgr::Application& app, std::optional<int16_t>& iconWord)
    {
        std::string_view rest = field.text;
        while (!(rest = Trimmed(rest)).empty()) {
            size_t at = field.offset + (size_t)(rest.data() - field.text.data());
            std::string_view pair =
                rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
            rest.remove_prefix(pair.size());
            size_t equals = pair.find('=');
            // Without '=' the whole pair is the key and word stays null, so word2 alone is told
            // that it needs =N, and an unknown key that it is none of the words.
            std::string_view key = pair.substr(0, std::min(equals, pair.size()));
            std::optional<int16_t> word;
            if (equals != std::string_view::npos)
                word = appmgr::ParseWord(pair.substr(equals + 1));
            int16_t* target = key == "word2"   ? &app.word2
                              : key == "word4" ? &app.word4
                              : key == "word6" ? &app.word6
                                               : nullptr;
            if (!target && key != "alt" && key != "icon")
                return FailAt(at, appmgr::Quoted(key) +
                                      " is none of the words word2, word4, word6, alt, icon");
            if (!word)
                return FailAt(at, appmgr::Quoted(key) + " needs =N, a 16-bit number");
            if (target)
                *target = *word;
            else if (key == "alt")
                app.alt = appmgr::IconRef{*word, {}};
            else
                iconWord = *word;
        }
        return true;
    }

    fs::path Beside(std::string_view name) const
    {
        fs::path file(name);
        // For a manifest named without a folder parent_path is empty, so a relative name is then
        // taken from the working directory.
        return file.is_relative() ? manifest_.parent_path() / file : file;
    }

    // A new icon record from the file; raw takes an .ICN's 200 bytes whatever they hold (a
    // record need not be a picture: the picker shows none for it). Its picture name, or null.
    std::optional<std::string> AddRecord(const fs::path& file, bool raw)
    {
        if (description_.pictures.size() == (size_t)appmgr::kMaxIcons) {
            Fail(0, "more icon files than the 22 records an APPMGR.DAT holds");
            return std::nullopt;
        }
        std::string error;
        BitmapBytes icon;
        auto pending = pending_.find(file);
        if (raw && IconFormatOf(file) == IconFormat::Icn) {
            std::optional<std::string> bytes =
                pending != pending_.end() ? pending->second
                                          : common::ReadInputFile(file, appmgr::kIconSize, error);
            if (!bytes)
                error = file.string() + ": " + error;
            else if (bytes->size() != (size_t)appmgr::kIconSize)
                error = file.string() + " is not the 200 bytes of an icon record";
            // A wrong size leaves bytes set and shows only in error, so both are tested.
            if (!bytes || !error.empty()) {
                Fail(0, error);
                return std::nullopt;
            }
            icon.assign(bytes->begin(), bytes->end());
        } else {
            std::optional<BitmapBytes> loaded = LoadBitmapFile(file, std::nullopt, error);
            if (!loaded) {
                Fail(0, error);
                return std::nullopt;
            }
            // This is also what makes the copy below fit: 44 pixels take 6 bytes a row, 32 rows
            // take 192, and the 8-byte header makes 200.
            if (!IsIcon(*loaded)) {
                Fail(0, file.string() + " is not an icon (" +
                            std::to_string(BitmapWidthOf(*loaded)) + " x " +
                            std::to_string(BitmapHeightOf(*loaded)) + "; an icon is 44 x 32)");
                return std::nullopt;
            }
            icon = *loaded;
        }
        appmgr::Picture picture;
        // The number is the picture's place in the list, so names cannot clash: the first is #0,
        // the second #1. An application's IconRef refers to the record by this name.
        picture.name = "#" + std::to_string(description_.pictures.size());
        picture.record.emplace();
        std::copy(icon.begin(), icon.begin() + appmgr::kIconSize, picture.record->begin());
        picture.line = number_;
        description_.pictures.push_back(picture);
        // emplace leaves an existing entry alone, so when a record line repeats a file, later
        // application lines get its first record.
        recordOf_.emplace(file, picture.name);
        return picture.name;
    }

    fs::path manifest_;
    // A reference, so the map given to the constructor must outlive the reader.
    const PendingFiles& pending_;
    appmgr::Description description_;
    std::map<fs::path, std::string> recordOf_; // a file named twice is one record
    int number_ = 0;                           // the line being read
    std::string_view line_;
    std::string error_;
};

} // namespace

std::optional<appmgr::Description> ParseManifest(std::string_view text, const fs::path& manifest,
                                                 const PendingFiles& pending, std::string& error)
{
    // A new reader for each call, so that no description, record or line number carries over from
    // another manifest.
    return ManifestReader(manifest, pending).Read(text, error);
}

std::optional<appmgr::Description> ReadManifest(const fs::path& manifest, std::string& error)
{
    // A manifest may be a pipe from the command that writes it (pack <(...)).
    std::optional<std::string> text =
        common::ReadInputFile(manifest, kManifestSizeLimit, error, common::Pipes::Read);
    if (!text) {
        error = common::InputName(manifest) + ": " + error;
        return std::nullopt;
    }
    return ParseManifest(*text, manifest, {}, error);
}

std::string ManifestField(std::string_view dos)
{
    std::string text = common::Utf8FromDos(dos);
    // The counterpart of SplitFields: text that it would read back unchanged goes out as it is,
    // and a quote further in does no harm there. Other text is quoted with its own quotes doubled,
    // so A|"B" becomes "A|""B""" and is read back as A|"B".
    bool plain = !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
                 text.front() != '"' && text.front() != '#' && text.find('|') == std::string::npos;
    if (plain)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    return quoted + "\"";
}

} // namespace workshop
