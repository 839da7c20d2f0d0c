// The icon editor's page side: the editor run by the web host (web/web_run.h) on the icon
// file the page wrote to /edit (drive D:, as `glyfkeep edit FILE` makes FILE's folder), or
// on a new icon in C:\_DAT; its screen in words for screen readers; the line after the run
// as the launcher words it.
#include <emscripten.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "appdata/bitmap.h"
#include "common/dos_text.h"
#include "dialog/edit.h"
#include "dialog/msgbox.h"
#include "editor/editor.h"
#include "glyfkeep/editor_launch.h"
#include "web/web_run.h"

namespace
{

// The page is told at each wait for a key whether the icon holds unsaved changes and a message
// box is up (it asks before any way out that would lose them), and how many saves were made
// (it offers the file saved).
// clang-format off
EM_JS(void, PageEditorState, (int changed, int box, int saves), {
    if (Module.glyfkeepEditorState)
        Module.glyfkeepEditorState(changed, box, saves);
});
// clang-format on

// The open message box: its title, its lines as sentences (runs of blanks made one), its
// buttons and the focus.
std::string BoxText(const editor::EditorScreen& screen)
{
    std::string text = screen.boxTitle ? screen.boxTitle : "";
    text += ": "; // taken back by an empty first line, which the next line's blank replaces
    size_t lineStart = text.size();
    for (const char* p = screen.boxText;; ++p) {
        if (*p && *p != '|') {
            if (*p != ' ' || text.back() != ' ')
                text += *p;
            continue;
        }
        while (text.back() == ' ')
            text.pop_back();
        if (text.size() > lineStart && !strchr(".:,?!", text.back()))
            text += '.';
        if (!*p)
            break;
        text += ' ';
        lineStart = text.size();
    }
    const vor::Dialog& box = vor::MessageDialog;
    const char* separator = " Buttons: ";
    std::string focus = "the input line";
    for (int16_t i = 0; box.window && i < box.itemCount; ++i) {
        const vor::DialogItem& item = box.items[i];
        if (item.handler == vor::IhEdit)
            continue;
        std::string label = web::SpokenLabel(item.label);
        text += separator;
        text += label;
        separator = ", ";
        if (i == vor::DialogCurrentItem(&box))
            focus = label;
    }
    if (*separator == ',')
        text += ". Focus: " + focus + ".";
    return common::Utf8FromDos(text);
}

// What the editor's screen says, in words: the cursor's pixel, the pen and the save state
// while it edits; an open message box instead of them. The page's state is told on the way.
std::string EditorScreenText(const lxsim::Machine& machine)
{
    editor::EditorScreen screen;
    if (!editor::EditorScreenNow(&screen)) {
        PageEditorState(0, 0, 0);
        return "";
    }
    PageEditorState(screen.changed, screen.boxText != nullptr,
                    glyfkeep::EditorRunOf(machine).saves);
    if (screen.boxText)
        return BoxText(screen);
    static const char* const kPens[] = {"off", "draws", "erases"};
    char text[80];
    snprintf(text, sizeof text, "Pixel %d, %d of %d x %d: %s. ", screen.cursorX + 1,
             screen.cursorY + 1, vor::ICON_WIDTH, vor::ICON_HEIGHT, screen.ink ? "ink" : "paper");
    std::string said = text;
    // The pen by its mode; another tool by its line and what its next Space does.
    if (!screen.tool)
        said += std::string("Pen ") + kPens[screen.pen] + ". ";
    else
        said +=
            std::string(screen.tool) + ". " + (*screen.next ? std::string(screen.next) + ". " : "");
    return said + (screen.changed ? "Unsaved changes." : "No unsaved change.");
}

web::WebEnding EditorEnding(const lxsim::Machine& machine, host::RunEnd end, int)
{
    return web::WebEnding{glyfkeep::EditorOutcome(machine, end),
                          glyfkeep::EditorRunOf(machine).saves > 0};
}

} // namespace

// Runs the editor on D:\NAME (the file the page wrote as /edit/NAME), or, with an empty
// name, on a new icon as the editor names it in C:\_DAT.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_edit(int model, const char* name)
{
    web::WebProgram editor;
    editor.name = "glyfkeep";
    editor.entry = editor::EditorMain;
    if (*name) {
        editor.drives[glyfkeep::kFileDrive] = "/edit";
        editor.args.push_back(std::string(1, glyfkeep::kFileDrive) + ":\\" + name);
    }
    editor.describe = EditorScreenText;
    editor.outcome = EditorEnding;
    return web::WebRun(editor, model);
}
