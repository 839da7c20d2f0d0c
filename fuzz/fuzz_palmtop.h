// The emulated palmtop for fuzz targets: a fresh machine per input with its DOS files
// served from memory (nothing touches the disk), the toolkit's globals put back to their
// load-time values, and one way to stop on a finding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lxsim/machine.h"

namespace fuzz
{

using Bytes = std::vector<uint8_t>;

// Files by DOS path, compared without case and with either separator ("C:\_DAT\X" and
// "c:/_dat/x" are one file).
void SetFile(const std::string& dosPath, const uint8_t* data, size_t size);
std::optional<Bytes> GetFile(const std::string& dosPath);
size_t FileCount();

// Destroys the previous machine, clears the files and the toolkit's globals, and builds
// a machine of that model whose DOS serves the memory files. The DOS exit and a key wait
// with no keys left are findings: no target expects the program to end or to hang.
lxsim::Machine& Boot(int model, bool countingHeap = false);

// Prints the finding and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Finding(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::Finding("check failed: " #condition "\n" __VA_ARGS__);                         \
    } while (0)

// Marks bytes that no call may read (under AddressSanitizer; a no-op elsewhere).
void Poison(const void* from, size_t size);
void Unpoison(const void* from, size_t size);

// Reads every byte of a block so that AddressSanitizer checks the whole of it.
void TouchAll(const void* block, size_t size);

} // namespace fuzz
