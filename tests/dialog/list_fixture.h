// Fixture for list box tests: a dialog with a labelled list (item 0, 200 x 158, so 13 rows
// of the 10 x 11 font) and a test item beside it (item 1) to move the focus to, with the
// list's pixel geometry on the emulated screen.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "dialog/listview.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/test_item.h"

namespace testsupport
{

constexpr int16_t kDialogX = 100, kDialogY = 20;

inline std::string LineName(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "Line %02d", i);
    return text;
}

class ListTest : public DialogTest
{
  public: // open to the case tables' lambdas
    void Build(int16_t height = 158, const vor::FontId* font = nullptr, int16_t initialItem = 0)
    {
        items.clear();
        vor::DialogItem list{};
        list.x = 10;
        list.y = 5;
        list.w = 200;
        list.h = height;
        list.label = "&Apps";
        list.initData = font;
        list.handler = vor::IhListView;
        list.privateSize = sizeof(vor::ListViewState);
        items.push_back(list);
        items.push_back(MakeTestItem(other, 220, 20, 40, 20));
        dialog = MakeDialog(items, initialItem, 300, 170);
    }
    // Shown, focused, with n own-string lines "Line 00", "Line 01", ... and line 0 selected.
    void Open(int n)
    {
        Build();
        Show(dialog, kDialogX, kDialogY);
        for (int i = 0; i < n; i++)
            vor::ListInsert(&dialog, 0, -1, LineName(i).c_str());
    }
    void CloseList()
    {
        Close(dialog);
        EXPECT_EQ(HeapInUse(), heapBaseline) << "the list released everything it held";
    }
    vor::ListViewState* State() { return static_cast<vor::ListViewState*>(items[0].privateData); }
    void Select(int line) { vor::ListSelect(&dialog, 0, (int16_t)line); }
    int16_t Key(uint16_t key) { return Press(dialog, key).result; }
    // The list's answer to a key, sent straight to it.
    int16_t ListKey(uint16_t key)
    {
        return vor::DialogSend(&dialog, 0, vor::IM_KEY, (int16_t)key, nullptr);
    }

    // Geometry of the shown list.
    int ListX() const { return ItemLeft(dialog, 0); }
    int ListY() const { return ItemTop(dialog, 0); }
    int ListX2() const { return ListX() + items[0].w - 1; }
    int ListY2() const { return ListY() + items[0].h - 1; }
    int FrameTop() const { return ListY() + 11 + 2; }
    int AreaLeft() const { return ListX() + 1; }
    int AreaRight() const { return ListX2() - 1; }
    int RowTop(int row) const { return FrameTop() + 1 + row * 11; }
    int RowBottom(int row) const { return FrameTop() + row * 11 + 11; }

    std::vector<vor::DialogItem> items;
    TestItem other;
    vor::Dialog dialog{};
};

} // namespace testsupport
