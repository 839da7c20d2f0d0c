// The entry of a program's own page: the program's PalmtopMain run by the web host under
// its name, with its reported line (or its status) as the page's outcome line, the screen in
// words for screen readers (its texts, and an open message box's focus), the hot keys of the
// dialog waiting for a key, which the page then takes as Alt with the letter, and whether the
// program holds unsaved work, over which the page asks before it is left.
#include <emscripten.h>

#include <string>

#include "common/dos_text.h"
#include "dialog/edit.h"
#include "dialog/msgbox.h"
#include "platform/program.h"
#include "seam/leave.h"
#include "web/screen_words.h"
#include "web/web_run.h"

namespace
{

// clang-format off
EM_JS(void, PageHotKeys, (const char* letters), {
    if (Module.glyfkeepHotKeys)
        Module.glyfkeepHotKeys(UTF8ToString(letters));
});
EM_JS(void, PageUnsaved, (int unsaved), {
    if (Module.glyfkeepUnsaved)
        Module.glyfkeepUnsaved(unsaved);
});
// clang-format on

// The screen's texts; with a message box up, its focus too. The page is told the hot keys of
// the dialog that waits for the key (the message box's, the file dialog's or the program's
// own), so that Alt with one of them is the program's and not the browser's.
std::string ProgramScreenText(const lxsim::Machine&)
{
    std::string text = web::ScreenWordsNow();
    const vor::Dialog& box = vor::MessageDialog;
    if (box.window) {
        std::string focus;
        int16_t current = vor::DialogCurrentItem(&box);
        // The input line's label is its prompt, which the texts already say.
        if (current >= 0 && box.items[current].handler != vor::IhEdit && box.items[current].label)
            focus = web::SpokenLabel(box.items[current].label);
        text += ". Focus: " + (focus.empty() ? std::string("the input line") : focus) + ".";
    }
    char letters[64] = "";
    if (const vor::Dialog* running = vor::DialogRunning())
        vor::DialogHotKeys(running, letters, (int16_t)sizeof letters);
    PageHotKeys(letters);
    PageUnsaved(vor::HoldsUnsavedWork());
    return common::Utf8FromDos(text);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_run_program(int model, const char* name)
{
    web::WebProgram program;
    program.name = name;
    program.entry = PalmtopMain;
    program.started = web::ScreenWordsWatch;
    program.describe = ProgramScreenText;
    return web::WebRun(program, model);
}
