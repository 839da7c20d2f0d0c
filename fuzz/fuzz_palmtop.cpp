// The fuzz targets' palmtop: the machine of lxsim with an in-memory DOS file layer in
// place of the drive folder, so that each input is fast and leaves nothing behind.
#include "fuzz/fuzz_palmtop.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "seam/dos.h"
#include "tests/support/toolkit_reset.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with &&, because a compiler without __has_feature could not parse the
// call even behind a false test.
#define FUZZ_HAVE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_HAVE_ASAN 1
#endif
#ifdef FUZZ_HAVE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace vor
{
// An open file names its contents by key instead of pointing at them, so each call looks the bytes
// up in the map again.
struct DosFile {
    std::string key;
    size_t position;
    bool writing;
};
} // namespace vor

namespace fuzz
{

namespace
{

// Shared by all the calls below and keyed by KeyOf, so a path must go through it before any
// lookup; Boot empties the map.
std::map<std::string, Bytes> files;
// Never destroyed at exit: the toolkit's static records may still go back through the
// machine's heap then. It stays reachable, so it is no leak either.
lxsim::Machine* machine = nullptr;

// Two spellings of one path must give one key: "c:/_dat//x" and "C:\_DAT\X" both become "_DAT\X".
// The drive letter is dropped, so the same path on two drives is one file.
std::string KeyOf(const char* dosPath)
{
    std::string key;
    const char* p = dosPath;
    if (p[0] && p[1] == ':')
        p += 2;
    for (; *p; ++p) {
        char ch = *p == '/' ? '\\' : (char)std::toupper((unsigned char)*p);
        if (ch == '\\' && (key.empty() || key.back() == '\\'))
            continue;
        key.push_back(ch);
    }
    return key;
}

vor::DosFile* Open(void*, const char* dosPath, const char* mode)
{
    if (!dosPath || !mode)
        return nullptr;
    // A path such as "C:\" leaves nothing after the drive and separator, so it cannot be opened.
    std::string key = KeyOf(dosPath);
    if (key.empty())
        return nullptr;
    bool writing = mode[0] == 'w';
    if (writing)
        files[key].clear();
    else if (!files.count(key))
        return nullptr;
    return new vor::DosFile{key, 0, writing};
}

// A name that no file of the folder has, as the machine's drive makes one.
vor::DosFile* CreateTemp(void*, const char* dosFolder, char* path, size_t room)
{
    if (!dosFolder || !path)
        return nullptr;
    for (int counter = 0; counter < 100; ++counter) {
        // The folder and name are joined with no separator, so dosFolder has to bring its own
        // trailing backslash.
        std::string dosPath = std::string(dosFolder) + "~TEMP" + std::to_string(counter) + ".$$$";
        std::string key = KeyOf(dosPath.c_str());
        if (files.count(key))
            continue;
        // The room must also hold the closing zero. Checking before the map is touched means a
        // refusal leaves no empty file behind.
        if (dosPath.size() >= room)
            return nullptr;
        std::memcpy(path, dosPath.c_str(), dosPath.size() + 1);
        files[key].clear();
        return new vor::DosFile{key, 0, true};
    }
    return nullptr;
}

size_t Read(void*, void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    // A zero item size is refused here because the result is divided by it.
    if (!file || file->writing || size == 0)
        return 0;
    const Bytes& bytes = files[file->key];
    // Seek may leave the position past the end; the comparison keeps the unsigned subtraction from
    // wrapping.
    size_t left = file->position < bytes.size() ? bytes.size() - file->position : 0;
    // Like fread: as many bytes as there are, counting only the whole items.
    size_t taken = std::min(left, count * size);
    if (taken)
        std::memcpy(buffer, bytes.data() + file->position, taken);
    file->position += taken;
    // With 10 bytes left, 3 items of 4 copy all 10 and move the position by 10, but count as 2.
    return taken / size;
}

size_t Write(void*, const void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    if (!file || !file->writing)
        return 0;
    Bytes& bytes = files[file->key];
    const uint8_t* from = (const uint8_t*)buffer;
    bytes.insert(bytes.end(), from, from + size * count);
    file->position = bytes.size();
    return count;
}

int Seek(void*, vor::DosFile* file, long offset, int whence)
{
    if (!file)
        return -1;
    // An unknown whence becomes base -1, which the next test refuses along with any target before
    // the start.
    long base = whence == vor::DOS_SEEK_SET   ? 0
                : whence == vor::DOS_SEEK_CUR ? (long)file->position
                : whence == vor::DOS_SEEK_END ? (long)files[file->key].size()
                                              : -1;
    if (base < 0 || base + offset < 0)
        return -1;
    file->position = (size_t)(base + offset);
    return 0;
}

long Tell(void*, vor::DosFile* file)
{
    return file ? (long)file->position : -1;
}
int Flush(void*, vor::DosFile* file)
{
    return file ? 0 : -1;
}
int Close(void*, vor::DosFile* file)
{
    if (!file)
        return -1;
    delete file;
    return 0;
}

int Rename(void*, const char* from, const char* to)
{
    auto it = files.find(KeyOf(from));
    if (it == files.end())
        return -1;
    // The bytes are taken out and the old entry erased before the new one is stored, so renaming a
    // file to its own name keeps it. An existing target is replaced.
    Bytes bytes = std::move(it->second);
    files.erase(it);
    files[KeyOf(to)] = std::move(bytes);
    return 0;
}

int Remove(void*, const char* dosPath)
{
    return files.erase(KeyOf(dosPath)) ? 0 : -1;
}

const char* GetEnv(void*, const char*)
{
    return nullptr;
}
int Run(void*, const char*, const char*)
{
    return -1;
}
void Exit(void*, int status)
{
    // Finding aborts, so control does not return to the code that asked to exit.
    Finding("the program ended with status %d (a fatal error, a queue overflow or a key wait "
            "with no keys left)\n",
            status);
}

// Filled by position, so the order must follow the fields of DosOps.
const vor::DosOps memoryDos = {Open,  CreateTemp, Read,    Write,   Seek,   Tell,
                               Flush, Close,      Rename,  Remove,  GetEnv, Run,
                               Exit,  nullptr,    nullptr, nullptr, nullptr};

} // namespace

void SetFile(const std::string& dosPath, const uint8_t* data, size_t size)
{
    files[KeyOf(dosPath.c_str())] = Bytes(data, data + size);
}

std::optional<Bytes> GetFile(const std::string& dosPath)
{
    auto it = files.find(KeyOf(dosPath.c_str()));
    if (it == files.end())
        return std::nullopt;
    return it->second;
}

size_t FileCount()
{
    return files.size();
}

// Starts each run from an empty file map and fresh toolkit globals. The returned reference is good
// only until the next Boot, which deletes that machine.
lxsim::Machine& Boot(int model, bool countingHeap)
{
    delete machine;
    machine = nullptr;
    files.clear();
    testsupport::ResetToolkitGlobals();

    lxsim::MachineConfig config;
    config.model = model;
    config.driveC = "/nonexistent-fuzz-drive";
    config.countingHeap = countingHeap;
    machine = new lxsim::Machine(std::move(config));
    vor::SetDosOps({&memoryDos, nullptr});
    return *machine;
}

// Reports and aborts, which the fuzzer records as a crash; callers rely on it not returning. The
// flush comes first because abort need not write out buffered text.
void Finding(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::fputs("FUZZ FINDING: ", stderr);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
    std::abort();
}

// Does nothing without AddressSanitizer. A poisoned range has to be unpoisoned before its block is
// reused or freed.
void Poison(const void* from, size_t size)
{
#ifdef FUZZ_HAVE_ASAN
    ASAN_POISON_MEMORY_REGION(from, size);
#else
    (void)from;
    (void)size;
#endif
}

void Unpoison(const void* from, size_t size)
{
#ifdef FUZZ_HAVE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(from, size);
#else
    (void)from;
    (void)size;
#endif
}

void TouchAll(const void* block, size_t size)
{
    // Volatile keeps the compiler from dropping reads whose sum is unused; the reads themselves
    // let AddressSanitizer catch a block shorter than size.
    const volatile uint8_t* p = (const volatile uint8_t*)block;
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = (uint8_t)(sum + p[i]);
    (void)sum;
}

} // namespace fuzz
