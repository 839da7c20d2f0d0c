// mkappmgr: writes an application manager data file (APPMGR.DAT) from a text description.
//
//   mkappmgr DESCRIPTION.txt OUTPUT.DAT
//
// The description is read line by line; spaces around a line do not count, and a line
// that begins with '#' (outside a picture) is a comment. Directives:
//
//   head N           the word at file offset 0 (default 0)
//   count N          the entry count word at offset 2 (default: the number of 'app's)
//   app NAME         begins the next entry slot; NAME is the rest of the line, 1-15
//                    characters, '&' before the launch letter ("P&hone Book")
//     icon REF       the slot's icon reference (required)
//     alt REF        the alternate icon reference (default: the same as icon)
//     word2 N        the words at slot offsets 2, 4 and 6 (default 0)
//     word4 N
//     word6 N
//     text25 TEXT    the text at slot offset 25, up to 64 characters (default empty)
//     text89 TEXT    the text at slot offset 89, up to 26 characters (default empty)
//   picture NAME     an icon record of the file: the next 32 lines are its rows, each
//                    44 characters of '#' (set) and '.' (clear); records are stored in
//                    the order the pictures appear
//
// N is a 16-bit number, decimal or 0x hex, negative allowed. REF is either a number,
// stored as the reference word unchanged (0-20 name built-in icons, -1 - j icon record j),
// or the NAME of a picture, stored as the reference of its record. Slots past the last
// 'app' stay zero; the file ends after the last icon record.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/mkappmgr/appmgr_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkappmgr DESCRIPTION.txt OUTPUT.DAT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkappmgr: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto bytes = appmgr::MakeAppmgr(text, error);
    if (!bytes) {
        std::fprintf(stderr, "mkappmgr: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes->data(), (std::streamsize)bytes->size());
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkappmgr: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
