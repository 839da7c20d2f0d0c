// Items whose creation failed: with a memory hook that gives up, a dialog can be left with
// items that hold no record; every message to them is answered without touching one.
#include <gtest/gtest.h>
#include "dialog/checkbox.h"
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/listview.h"
#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "dialog/push.h"
#include "dialog/radio.h"
#include "tests/support/dialog_harness.h"

using namespace vor;

namespace
{

class UncreatedItemTest : public testsupport::DialogTest
{
};

TEST_F(UncreatedItemTest, EveryMessageIsAnsweredWithoutARecord)
{
    struct Handler {
        const char* name;
        ItemHandler handler;
    } handlers[] = {{"list", IhListView},    {"push", IhPush},          {"picture", IhPicture},
                    {"edit", IhEdit},        {"check box", IhCheckBox}, {"pixel grid", IhPixelGrid},
                    {"radio group", IhRadio}};
    int16_t count = 3;
    ListLine line = {0, "text"};
    char buffer[64] = "";
    for (const Handler& h : handlers) {
        // A null privateData without any DialogCreate call stands for the state that a failed
        // creation leaves. The item and its dialog are built anew for each handler, so nothing one
        // handler does reaches the next.
        DialogItem item = {0, 0, 100, 40, 0, "&Item", nullptr, h.handler, 256, nullptr};
        Dialog dialog = {200, 100, 0, 0, 1, &item, DialogProc, nullptr, nullptr, 0};
        // The same ten messages go to all seven handlers, so a handler also meets kinds and
        // pointers meant for another type of item, such as the ListLine. Each must look for its
        // record before it acts on the argument. The two keys are a cursor key and the character
        // 'a' (0x61 in the low byte).
        struct Message {
            uint16_t message;
            int16_t argument;
            void* pointer;
        } messages[] = {
            {IM_DRAW, 0, nullptr},  {IM_SET, 0, (void*)"text"},  {IM_SET, 1, &line},
            {IM_SET, 5, &count},    {IM_KEY, KEY_DOWN, nullptr}, {IM_KEY, 0x1E61, nullptr},
            {IM_FOCUS, 0, nullptr}, {IM_BLUR, 0, nullptr},       {IM_GET, 0, buffer},
            {IM_GET, 2, &count},
        };
        for (const Message& m : messages)
            EXPECT_EQ(h.handler(m.message, m.argument, m.pointer, &dialog, &item), 0)
                << h.name << " message " << m.message << " kind " << m.argument;
        // Destroy comes last and is the one message answered with 1: having no record to release
        // still counts as success, and privateData must stay null.
        EXPECT_EQ(h.handler(IM_DESTROY, 0, nullptr, &dialog, &item), 1) << h.name;
        EXPECT_EQ(item.privateData, nullptr) << h.name;
    }
}

} // namespace
