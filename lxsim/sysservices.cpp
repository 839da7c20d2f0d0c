// The emulated system services behind the gateway: the vector table entries 7Eh/7Fh,
// the task table, and the clipboard with one clip of named representations.
#include "lxsim/sysservices.h"

#include <algorithm>
#include <cstring>

namespace lxsim
{

namespace
{

// Answers in the services' own style: 0 ok, small negative codes for a refusal.
constexpr uint16_t kOk = 0;
constexpr uint16_t kRefused = 0xFFFF;    // -1: unknown service, bad arguments
constexpr uint16_t kNotOpen = 0xFFFE;    // -2: the clipboard is not open (or already is)
constexpr uint16_t kNotFound = 0xFFFD;   // -3: no such representation
constexpr uint16_t kClipFull = 0xFFFC;   // -4: the clip would exceed its store
constexpr uint16_t kNotWriting = 0xFFFB; // -5: no representation is being written

constexpr size_t kClipCapacity = 8192; // bytes of all representations of the clip
constexpr size_t kMaxNameLength = 40;  // representation names

// Interrupt vector entries the emulation answers; the addresses only need to be non-zero.
constexpr uint8_t kCodeCli = 0xFA;
constexpr uint8_t kCodeIret = 0xCF;

vor::SysAnswer Answer(uint16_t ax, void* ptr = nullptr)
{
    return vor::SysAnswer{ax, 0, ptr};
}

// A missing argument, one of another kind and a null pointer all come back as null, so callers
// need a single test.
const char* PointerArg(const vor::SysArg* args, int count, int index)
{
    if (index >= count || args[index].kind != vor::SysArg::POINTER)
        return nullptr;
    return static_cast<const char*>(args[index].ptr);
}

// The value comes back through word and success through the result, because 0 is a valid word. On
// failure word keeps what the caller put there.
bool WordArg(const vor::SysArg* args, int count, int index, uint16_t& word)
{
    if (index >= count || args[index].kind != vor::SysArg::WORD)
        return false;
    word = args[index].word;
    return true;
}

// Adds up the bytes afresh on each call, so there is no running total to keep in step when a
// representation is cleared or replaced. Names do not count.
size_t ClipSize(const Clipboard& clip)
{
    size_t total = 0;
    for (const auto& [name, bytes] : clip.representations)
        total += bytes.size();
    return total;
}

// The clipboard's services, one function each; every one but the opening needs it open.
vor::SysAnswer ClipOpen(Clipboard& clip)
{
    // Opening does not nest: a second open before a close is refused with the same code as an
    // unavailable clipboard.
    if (!clip.available || clip.open)
        return Answer(kNotOpen);
    clip.open = true;
    return Answer(kOk);
}

vor::SysAnswer ClipClose(Clipboard& clip)
{
    // Closing succeeds even when nothing is open. A representation still being written keeps the
    // bytes appended so far; only the writing state is dropped.
    clip.open = false;
    clip.writing.reset();
    return Answer(kOk);
}

vor::SysAnswer ClipNew(Clipboard& clip, const char* owner)
{
    if (!clip.open)
        return Answer(kNotOpen);
    if (!owner)
        return Answer(kRefused);
    // The old clip is emptied only after both checks, so a refused call leaves it whole.
    clip.owner = owner;
    clip.representations.clear();
    clip.writing.reset();
    return Answer(kOk);
}

vor::SysAnswer ClipBeginRepresentation(Clipboard& clip, const char* name)
{
    if (!clip.open)
        return Answer(kNotOpen);
    if (!name || std::strlen(name) > kMaxNameLength)
        return Answer(kRefused);
    // The index operator creates a new name or finds an existing one, so beginning a name again
    // discards its earlier bytes and leaves the other representations alone.
    clip.representations[name].clear();
    clip.writing = name;
    return Answer(kOk);
}

vor::SysAnswer ClipWrite(Clipboard& clip, const vor::SysArg* args, int count)
{
    const char* bytes = PointerArg(args, count, 0);
    uint16_t length = 0;
    if (!clip.open)
        return Answer(kNotOpen);
    if (!clip.writing)
        return Answer(kNotWriting);
    // A null pointer is accepted with length 0, which appends nothing.
    if (!WordArg(args, count, 1, length) || (length > 0 && !bytes))
        return Answer(kRefused);
    // An append that does not fit is refused whole: the clip keeps what it had.
    if (ClipSize(clip) + length > kClipCapacity)
        return Answer(kClipFull);
    // With 8000 bytes held, an append of 192 reaches exactly 8192 and gets here, while 193 is
    // refused above. The explicit length keeps zero bytes inside the data, and the empty string
    // stands in for a null pointer.
    clip.representations[*clip.writing].append(bytes ? bytes : "", length);
    return Answer(kOk);
}

vor::SysAnswer ClipEndRepresentation(Clipboard& clip)
{
    if (!clip.open)
        return Answer(kNotOpen);
    if (!clip.writing)
        return Answer(kNotWriting);
    clip.writing.reset();
    return Answer(kOk);
}

vor::SysAnswer ClipFindRepresentation(const Clipboard& clip, const vor::SysArg* args, int count)
{
    const char* name = PointerArg(args, count, 0);
    void* indexOut = const_cast<char*>(PointerArg(args, count, 1));
    void* sizeOut = const_cast<char*>(PointerArg(args, count, 2));
    if (!clip.open)
        return Answer(kNotOpen);
    if (!name || !indexOut || !sizeOut)
        return Answer(kRefused);
    // The index is the place in the map's name order, not the order of writing, and ClipRead
    // counts the same way. It holds only until the set of names changes: adding "A" before "TEXT"
    // moves "TEXT" from 0 to 1.
    int16_t index = 0;
    for (const auto& [repName, bytes] : clip.representations) {
        if (repName == name) {
            int16_t size = (int16_t)bytes.size();
            // Both results are written only on a match; a name not found leaves the caller's
            // variables untouched.
            std::memcpy(indexOut, &index, sizeof index);
            std::memcpy(sizeOut, &size, sizeof size);
            return Answer(kOk);
        }
        ++index;
    }
    return Answer(kNotFound);
}

vor::SysAnswer ClipRead(const Clipboard& clip, const vor::SysArg* args, int count)
{
    uint16_t index = 0, reserved = 0, length = 0;
    char* dest = const_cast<char*>(PointerArg(args, count, 2));
    if (!clip.open)
        return Answer(kNotOpen);
    // The second word must be present, but its value is not used.
    if (!WordArg(args, count, 0, index) || !WordArg(args, count, 1, reserved) ||
        !WordArg(args, count, 3, length))
        return Answer(kRefused);
    if (index >= clip.representations.size())
        return Answer(kNotFound);
    const std::string& bytes = std::next(clip.representations.begin(), index)->second;
    // The count is a signed word: a negative one moves nothing.
    int16_t asked = (int16_t)length;
    // Asking for 2000 bytes of a 300-byte representation copies 300. The answer does not carry the
    // number copied.
    size_t n = asked <= 0 ? 0 : std::min({(size_t)asked, bytes.size(), (size_t)vor::CLIP_READ_MAX});
    if (n > 0 && !dest)
        return Answer(kRefused);
    if (n > 0)
        std::memcpy(dest, bytes.data(), n);
    return Answer(kOk);
}

} // namespace

void Clipboard::SetText(const std::string& text)
{
    // The host's way in bypasses the open check and leaves the open flag alone. The writing state
    // must go with the old representations, or a later ClipWrite would bring the erased name back.
    owner = "lxsim";
    representations.clear();
    representations["TEXT"] = text;
    writing.reset();
}

std::optional<std::string> Clipboard::Text() const
{
    auto it = representations.find("TEXT");
    if (it == representations.end())
        return std::nullopt;
    return it->second;
}

void SystemServices::SetTasks(const std::vector<Task>& tasks)
{
    // Clearing first keeps records of an earlier, longer list from showing after a shorter one.
    std::memset(taskTable, 0, sizeof taskTable);
    size_t count = std::min(tasks.size(), (size_t)kTaskRecords);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = taskTable + i * vor::TASK_RECORD_SIZE;
        // The hot key is stored low byte first: 1234h becomes 34h, 12h.
        record[vor::TASK_HOTKEY_OFFSET] = (uint8_t)(tasks[i].hotKey & 0xFF);
        record[vor::TASK_HOTKEY_OFFSET + 1] = (uint8_t)(tasks[i].hotKey >> 8);
        record[vor::TASK_STATE_OFFSET] = tasks[i].state;
    }
    taskCount = (uint16_t)count;
}

vor::IntVector SystemServices::Vector(uint8_t vector) const
{
    if (vector != 0x7E && vector != 0x7F)
        return vor::IntVector{0, 0, 0};
    switch (vectors) {
    case VectorState::Installed:
        // Gives 7Eh the offset 0100h and 7Fh the offset 0110h, so the two entries differ.
        return vor::IntVector{(uint16_t)(0x0100 + (vector - 0x7E) * 0x10), 0xE000, kCodeCli};
    case VectorState::BareIret:
        return vor::IntVector{0x0050, 0xF000, kCodeIret};
    case VectorState::Absent:
        break;
    }
    return vor::IntVector{0, 0, 0};
}

vor::SysAnswer SystemServices::Call(uint16_t service, const vor::SysArg* args, int count)
{
    // Recorded before the dispatch, so refused and unknown services appear in the list too.
    calls.push_back(service);
    switch (service) {
    case vor::SYS_TASK_TABLE:
        // Passes the address of the member array itself, which SetTasks rewrites in place.
        return Answer(kOk, taskTable);
    case vor::SYS_TASK_COUNT:
        // Here AX carries the count instead of a status, so 0 means no tasks.
        return Answer(taskCount);
    case vor::SYS_CLIP_OPEN:
        return ClipOpen(clipboard);
    case vor::SYS_CLIP_CLOSE:
        return ClipClose(clipboard);
    case vor::SYS_CLIP_NEW:
        return ClipNew(clipboard, PointerArg(args, count, 0));
    case vor::SYS_CLIP_BEGIN_REP:
        return ClipBeginRepresentation(clipboard, PointerArg(args, count, 0));
    case vor::SYS_CLIP_WRITE:
        return ClipWrite(clipboard, args, count);
    case vor::SYS_CLIP_END_REP:
        return ClipEndRepresentation(clipboard);
    case vor::SYS_CLIP_FIND_REP:
        return ClipFindRepresentation(clipboard, args, count);
    case vor::SYS_CLIP_READ:
        return ClipRead(clipboard, args, count);
    default:
        return Answer(kRefused);
    }
}

} // namespace lxsim
