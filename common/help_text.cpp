// Help texts cut at blanks to the terminal's width, counting characters, not bytes.
#include "common/help_text.h"

namespace common
{

namespace
{

// WrappedLines walks a text line by line and hands each one that is too wide, without its indent,
// to WrappedText, which fills lines greedily word by word. Both measure with Characters, which
// leaves out UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
size_t Characters(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string WrappedText(const std::string& text, size_t width)
{
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        std::string word =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // The 1 is the joining blank: at width 10, words of 5 and 4 characters just fit together.
        // An empty line takes a word of any length.
        if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

std::string WrappedLines(const std::string& text, size_t width)
{
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (Characters(line) > width) {
            size_t indent = line.find_first_not_of(' ');
            indent = indent == std::string::npos ? 0 : indent;
            // A line indented by 4 is wrapped at 76 here, leaving room for the blanks put back
            // before each piece.
            std::string wrapped = WrappedText(line.substr(indent), width - indent);
            std::string blanks(indent, ' ');
            line = blanks;
            for (char c : wrapped)
                line += c == '\n' ? "\n" + blanks : std::string(1, c);
        }
        out += line;
        if (end == std::string::npos)
            break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace common
