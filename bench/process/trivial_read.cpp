// The yardstick for a start of the program: a trivial C++ program that reads the same
// APPMGR.DAT whole and ends, the least any tool working on the file must do.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? 1 : 0;
}
