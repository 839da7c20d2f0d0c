// The system services gateway over a fake interrupt vector table and fake services:
// presence, argument passing, the task table and the clipboard's call sequences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "platform/words.h"

namespace
{

// The two interrupt vectors that decide whether the services count as present. The fields of each
// are offset, segment and the first byte of code at that address. Read hands out the current
// statics, so a test changes what the toolkit sees by assigning to them.
struct Vectors {
    static inline vor::IntVector v7e{0x0100, 0xE000, 0x55};
    static inline vor::IntVector v7f{0x0200, 0xE000, 0xEA};
    static vor::IntVector Read(void*, uint8_t vector)
    {
        if (vector == 0x7E)
            return v7e;
        if (vector == 0x7F)
            return v7f;
        // A vector nobody asked to fake reads as zero, the same as one that was never set.
        return vor::IntVector{0, 0, 0};
    }
};

// One call as the gateway received it. The argument list is copied, but a pointer argument stays
// an address, so a test may follow it only while its target still lives.
struct LoggedCall {
    uint16_t service;
    std::vector<vor::SysArg> args;
};

// Task table and clipboard behind the gateway, with chosen answers.
struct Services {
    static inline std::vector<LoggedCall> log;
    static inline std::vector<uint8_t> tasks;
    static inline uint16_t taskCount = 0;
    // Zero lets the clipboard sequence go on; the tests use FFFFh for a refused open and FFFEh for
    // a refused new clip or find.
    static inline uint16_t openAnswer = 0, newAnswer = 0, findAnswer = 0;
    static inline std::string clipText; // the "TEXT" representation held
    static inline std::string written;  // bytes appended by 4709h
    static inline std::string owner, representation;

    static vor::SysAnswer Handle(void*, uint16_t service, const vor::SysArg* args, int count)
    {
        log.push_back({service, std::vector<vor::SysArg>(args, args + count)});
        // Services without a case below are logged too and answer zero, which the 4E00h call in a
        // later test relies on.
        vor::SysAnswer answer = {0, 0, nullptr};
        switch (service) {
        case vor::SYS_TASK_TABLE:
            answer.ptr = tasks.data();
            answer.dx = 0x1234; // a segment, which the caller must not read as a count
            break;
        case vor::SYS_TASK_COUNT:
            answer.ax = taskCount;
            break;
        case vor::SYS_CLIP_OPEN:
            answer.ax = openAnswer;
            break;
        case vor::SYS_CLIP_NEW:
            // Copied into a string during the call, so the name can be checked after the caller
            // has returned.
            owner = static_cast<const char*>(args[0].ptr);
            answer.ax = newAnswer;
            break;
        case vor::SYS_CLIP_BEGIN_REP:
            representation = static_cast<const char*>(args[0].ptr);
            break;
        case vor::SYS_CLIP_WRITE:
            // The length comes from the count word, not from a terminator, so a count of 0 appends
            // nothing.
            written.append(static_cast<const char*>(args[0].ptr), args[1].word);
            break;
        case vor::SYS_CLIP_FIND_REP:
            answer.ax = findAnswer;
            if (findAnswer == 0) {
                // The find answers through the caller's two pointers: first the index, then the
                // size. The index 3 is there to be recognised when the read passes it back. The
                // size is stored as 16 bits, so a text of 40000 bytes goes out as a word that
                // reads as -25536 when signed.
                vor::PutWord(static_cast<uint8_t*>(args[1].ptr), 3);
                vor::PutWord(static_cast<uint8_t*>(args[2].ptr), (int16_t)clipText.size());
            }
            break;
        case vor::SYS_CLIP_READ:
            // Copies just the count asked, without comparing it with the text, so the caller has
            // to cut the count to the text's size beforehand.
            std::memcpy(args[2].ptr, clipText.data(), args[3].word);
            break;
        }
        return answer;
    }

    // The service numbers alone, in call order, so that one comparison checks both which calls
    // were made and that no others came between them.
    static std::vector<uint16_t> Sequence()
    {
        std::vector<uint16_t> services;
        for (const LoggedCall& call : log)
            services.push_back(call.service);
        return services;
    }
};

class SysTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The fakes keep their state in statics, which outlive a test, so each one is set back
        // here before the bindings are installed.
        Vectors::v7e = {0x0100, 0xE000, 0x55};
        Vectors::v7f = {0x0200, 0xE000, 0xEA};
        Services::log.clear();
        Services::tasks.clear();
        Services::taskCount = 0;
        Services::openAnswer = Services::newAnswer = Services::findAnswer = 0;
        Services::clipText.clear();
        Services::written.clear();
        Services::owner.clear();
        Services::representation.clear();
        // The setters return the binding they replace; it is kept so that TearDown can put it back
        // for the tests that follow.
        previousReader = vor::SetVectorReader({Vectors::Read, nullptr});
        previousGateway = vor::SetSysGateway({Services::Handle, nullptr});
    }
    void TearDown() override
    {
        vor::SetSysGateway(previousGateway);
        vor::SetVectorReader(previousReader);
    }

    // Task records with the given (hot key, state) pairs; the other bytes are noise.
    static void MakeTasks(const std::vector<std::pair<uint16_t, uint8_t>>& records)
    {
        // Filling with A5h makes a read at a wrong offset find noise rather than a zero that might
        // pass by luck.
        Services::tasks.assign(records.size() * vor::TASK_RECORD_SIZE, 0xA5);
        for (size_t i = 0; i < records.size(); ++i) {
            uint8_t* record = Services::tasks.data() + i * vor::TASK_RECORD_SIZE;
            vor::PutWord(record + vor::TASK_HOTKEY_OFFSET, (int16_t)records[i].first);
            record[vor::TASK_STATE_OFFSET] = records[i].second;
        }
        // The count follows the table; a test that wants the two to disagree sets the count after
        // this call.
        Services::taskCount = (uint16_t)records.size();
    }

    vor::VectorReaderBinding previousReader = {};
    vor::SysGatewayBinding previousGateway = {};
};

TEST_F(SysTest, PresenceNeedsBothVectorsSetAndNotABareReturn)
{
    struct Case {
        const char* name;
        vor::IntVector v7e, v7f;
        int present;
    };
    // Each bad vector differs from the good one in one respect: zero keeps the harmless first byte
    // 55h, so only its address can rule it out, and iret keeps the good address, so only CFh, the
    // IRET instruction, can.
    const vor::IntVector set{0x0100, 0xE000, 0x55}, zero{0, 0, 0x55}, iret{0x0100, 0xE000, 0xCF};
    const Case cases[] = {
        {"both installed", set, set, 1},   {"segment only", {0, 0xF000, 0x55}, set, 1},
        {"7Eh zero", zero, set, 0},        {"7Fh zero", set, zero, 0},
        {"7Eh bare return", iret, set, 0}, {"7Fh bare return", set, iret, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vectors::v7e = c.v7e;
        Vectors::v7f = c.v7f;
        EXPECT_EQ(vor::SysServicesPresent(), c.present);
    }
    // With no reader bound nothing can be looked up, and the answer is absent.
    vor::SetVectorReader({});
    EXPECT_EQ(vor::SysServicesPresent(), 0);
}

TEST_F(SysTest, SysCallPassesTheGivenArgumentsInOrder)
{
    int cell = 0;
    // The kind of each argument follows from its C++ type: the address becomes a POINTER and the
    // integer a WORD. 8001h has its top bit set, so it also shows that the word arrives unchanged.
    vor::SysAnswer answer = vor::SysCall(0x4E00, &cell, 0x8001);
    ASSERT_EQ(Services::log.size(), 1u);
    const auto& args = Services::log[0].args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].kind, vor::SysArg::POINTER);
    EXPECT_EQ(args[0].ptr, &cell);
    EXPECT_EQ(args[1].kind, vor::SysArg::WORD);
    EXPECT_EQ(args[1].word, 0x8001);
    EXPECT_EQ(answer.ax, 0);

    Services::taskCount = 0xBEEF;
    EXPECT_EQ(vor::SysCall(vor::SYS_TASK_COUNT).ax, 0xBEEF);
    EXPECT_TRUE(Services::log[1].args.empty());

    vor::SetSysGateway({}); // no gateway: AX keeps the service number
    EXPECT_EQ(vor::SysCall(0x4F14).ax, 0x4F14);
}

TEST_F(SysTest, TaskActiveNeedsTheHotKeyOnAnActiveRecord)
{
    // A400h stands first in an inactive record and then in an active one, so the search must go on
    // past a match whose state is 0. States 1, 2 and 8 all count as active.
    MakeTasks({{0xB000, 1}, {0xA400, 0}, {0xB400, 2}, {0xA400, 8}});
    struct Case {
        uint16_t hotKey;
        int active;
    };
    const Case cases[] = {{0xA400, 1}, {0xB400, 1}, {0xB000, 1}, {0xB800, 0}, {0x0000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotKey);
        EXPECT_EQ(vor::TaskActive(c.hotKey), c.active);
    }
    // The table is fetched before the count; these are the first two calls of the first case.
    EXPECT_EQ(Services::log[0].service, vor::SYS_TASK_TABLE);
    EXPECT_EQ(Services::log[1].service, vor::SYS_TASK_COUNT);

    MakeTasks({{0xA400, 0}, {0xA400, 1}});
    Services::taskCount = 1; // the active record lies beyond the count
    EXPECT_EQ(vor::TaskActive(0xA400), 0);
}

TEST_F(SysTest, TaskActiveWithNoTasksOrNoServices)
{
    Services::taskCount = 0; // and no table behind the pointer at all
    EXPECT_EQ(vor::TaskActive(0xA400), 0);

    // With 7Fh pointing at a bare return the services are absent, so the matching active task is
    // not found and the gateway is not called even once.
    Services::log.clear();
    Vectors::v7f.firstByte = 0xCF;
    MakeTasks({{0xA400, 1}});
    EXPECT_EQ(vor::TaskActive(0xA400), 0);
    EXPECT_TRUE(Services::log.empty());
}

TEST_F(SysTest, TaskCountIsUnsigned)
{
    // 8001h is 32769 records, which as a signed 16-bit count would be -32767 and end a loop before
    // it began. The only match is the last record, so the whole table has to be walked.
    std::vector<std::pair<uint16_t, uint8_t>> records(0x8001, {0xB000, 0});
    records.back() = {0xA400, 1};
    MakeTasks(records);
    EXPECT_EQ(vor::TaskActive(0xA400), 1);
}

TEST_F(SysTest, PutWritesOneTextClipUnderItsOwner)
{
    // The order is open, new clip, begin representation, write, 4706h, and the close, 4702h, last.
    vor::ClipPutText("copied words");
    EXPECT_EQ(Services::Sequence(),
              (std::vector<uint16_t>{0x4701, 0x4703, 0x4705, 0x4709, 0x4706, 0x4702}));
    EXPECT_EQ(Services::owner, "IhEdit");
    EXPECT_EQ(Services::representation, "TEXT");
    EXPECT_EQ(Services::written, "copied words");

    Services::log.clear();
    Services::written = "untouched";
    // An empty text still makes a clip: all six calls are made, and the write, fourth in the log,
    // carries a count of 0.
    vor::ClipPutText("");
    EXPECT_EQ(Services::Sequence().size(), 6u);
    EXPECT_EQ(Services::log[3].args[1].word, 0);
    EXPECT_EQ(Services::written, "untouched");
}

TEST_F(SysTest, ClipboardRefusalsStopTheSequence)
{
    Services::openAnswer = 0xFFFF; // not available: not closed either
    vor::ClipPutText("x");
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // Each of the two calls stops after its own refused open, hence 4701h twice and no 4702h.
    EXPECT_EQ(vor::ClipGetText(buffer, 4), 0);
    EXPECT_EQ(Services::Sequence(), (std::vector<uint16_t>{0x4701, 0x4701}));

    Services::log.clear();
    Services::openAnswer = 0;
    Services::newAnswer = 0xFFFE;  // no new clip: closed
    Services::findAnswer = 0xFFFE; // no "TEXT": closed
    // Once the open has succeeded, a later refusal must still lead to the close: put gives 4701h,
    // 4703h, 4702h and get gives 4701h, 4708h, 4702h. The buffer keeps its old bytes.
    vor::ClipPutText("x");
    EXPECT_EQ(vor::ClipGetText(buffer, 4), 0);
    EXPECT_EQ(Services::Sequence(),
              (std::vector<uint16_t>{0x4701, 0x4703, 0x4702, 0x4701, 0x4708, 0x4702}));
    EXPECT_EQ(Services::written, "");
    EXPECT_EQ(std::string(buffer, 4), "abcd");

    Services::log.clear();
    Vectors::v7e = {0, 0, 0};
    // Absent services are noticed before the open, so the log stays empty.
    vor::ClipPutText("x");
    EXPECT_EQ(vor::ClipGetText(buffer, 4), 0);
    EXPECT_TRUE(Services::log.empty());
}

TEST_F(SysTest, GetNeverReportsMoreThanOneReadMoves)
{
    // The service moves at most 1,024 bytes per read; a text of 32 KB or more has a size
    // word that is negative as a signed number, and still gives its first bytes.
    for (size_t length : {1024u, 1025u, 2000u, 32767u, 32768u, 40000u}) {
        SCOPED_TRACE(length);
        Services::clipText.assign(length, 'A');
        Services::log.clear();
        std::string buffer(2100, '#');
        EXPECT_EQ(vor::ClipGetText(buffer.data(), 2000), 1024);
        // Four calls mean one read only: a longer text is cut, not fetched in pieces.
        ASSERT_EQ(Services::log.size(), 4u);
        EXPECT_EQ(Services::log[2].args[3].word, 1024) << "the count asked of the read";
    }
}

TEST_F(SysTest, GetStoresTheSmallerOfMaxAndSize)
{
    Services::clipText = "0123456789abcdefghijklmno"; // 25 bytes
    struct Case {
        int16_t max;
        int16_t stored;
    };
    // A max of 0 or -3 stores nothing, yet the full sequence still runs with a read of 0 bytes.
    const Case cases[] = {{10, 10}, {40, 25}, {25, 25}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        Services::log.clear();
        std::string buffer(48, '#');
        EXPECT_EQ(vor::ClipGetText(buffer.data(), c.max), c.stored);
        EXPECT_EQ(Services::Sequence(), (std::vector<uint16_t>{0x4701, 0x4708, 0x470A, 0x4702}));
        EXPECT_EQ(buffer.substr(0, c.stored), Services::clipText.substr(0, c.stored));
        // The rest of the buffer must still hold the filler, so the get adds no terminator: with
        // max 10, byte 10 is still '#'.
        EXPECT_EQ(buffer.substr(c.stored), std::string(48 - c.stored, '#'));
        const auto& read = Services::log[2].args;
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[0].word, 3); // the index the find answered
        EXPECT_EQ(read[1].word, 0);
        EXPECT_EQ(read[2].ptr, buffer.data());
        EXPECT_EQ(read[3].word, c.stored);
        EXPECT_EQ(std::string(static_cast<const char*>(Services::log[1].args[0].ptr)), "TEXT");
    }
}

} // namespace
