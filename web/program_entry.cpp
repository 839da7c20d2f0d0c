// The entry of a program's own page: the program's PalmtopMain run by the web host under
// its name, with its reported line (or its status) as the page's outcome line, the screen in
// words for screen readers (its texts, and an open message box's focus), and the hot keys of
// an open message box, which the page then takes as Alt with the letter.
#include <emscripten.h>

#include <cctype>
#include <cstring>
#include <string>

#include "common/dos_text.h"
#include "dialog/edit.h"
#include "dialog/msgbox.h"
#include "platform/program.h"
#include "web/screen_words.h"
#include "web/web_run.h"

namespace
{

// clang-format off
EM_JS(void, PageHotKeys, (const char* letters), {
    if (Module.glyfkeepHotKeys)
        Module.glyfkeepHotKeys(UTF8ToString(letters));
});
// clang-format on

// The screen's texts; with a message box up, its focus too, and its hot keys told the page.
std::string ProgramScreenText()
{
    std::string text = web::ScreenWordsNow();
    std::string letters;
    const vor::Dialog& box = vor::MessageDialog;
    if (box.window) {
        std::string focus;
        for (int16_t i = 0; i < box.itemCount; ++i) {
            const char* label = box.items[i].label;
            const char* mark = label ? strchr(label, '&') : nullptr;
            if (mark && isalnum((unsigned char)mark[1]))
                letters += (char)toupper((unsigned char)mark[1]);
            // The input line's label is its prompt, which the texts already say.
            if (i == vor::DialogCurrentItem(&box) && box.items[i].handler != vor::IhEdit)
                focus = label ? web::SpokenLabel(label) : "";
        }
        text += ". Focus: " + (focus.empty() ? std::string("the input line") : focus) + ".";
    }
    PageHotKeys(letters.c_str());
    return host::Utf8FromDos(text);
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
