// The web host: the same emulated palmtop and program as the launcher, built to WebAssembly.
// The drive is emscripten's in-memory file system (/drive, its APPMGR.DAT written there by
// the page); the screen goes to the page at every wait for a key; keys come from the page,
// which the program waits for through Asyncify; the end of the run (status, what came of
// it, the saved icon) is handed to the page.
#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/picker.h"
#include "dialog/listview.h"
#include "host/dos_text.h"
#include "host/lcd_colors.h"
#include "host/run_report.h"
#include "lxsim/keyscript.h"
#include "lxsim/machine.h"

namespace
{

// The page's side (web/page.js): the frame, the next key, the end of the run.
// The JavaScript inside these must stay as written.
// clang-format off
EM_JS(void, PagePresent, (const uint8_t* bits, int length), {
    Module.glyfkeepPresent(HEAPU8.slice(bits, bits + length));
});
EM_JS(void, PageDescribe, (const char* text), {
    Module.glyfkeepDescribe(UTF8ToString(text));
});
EM_ASYNC_JS(int, PageNextKey, (), { return await Module.glyfkeepNextKey(); });
EM_JS(int, PagePendingKey, (), { return Module.glyfkeepPendingKey(); });
EM_JS(void, PageEnded, (int status, const char* outcome, int saved), {
    Module.glyfkeepEnded(status, UTF8ToString(outcome), !!saved);
});
// A run that ended through DOS's exit stays where it is: the page starts a new instance for
// the next run, and an exit would only throw through the page.
EM_ASYNC_JS(void, PageHalt, (), { await new Promise(function() {}); });
// clang-format on

lxsim::Machine* machine = nullptr;
std::deque<uint16_t> typed; // keys taken from the page that the buffer had no room for yet

bool waited = false; // the program has waited for a key: the page shows that screen

// What the picker's screen says, in words, for the page's screen readers: the list's
// selection, the preview and the focus while the dialog runs; the message box after a save.
std::string PickerScreenText()
{
    const vor::PickerReport& report = vor::PickerLastRun;
    if (report.stage == vor::PICKER_CLOSING && report.saveResult == 1)
        return "Saved your icon as C:\\_DAT\\SAVED.ICN. OK button, Enter closes it.";
    if (report.stage != vor::PICKER_CHOOSING || !vor::PickerTable || !vor::PickerDialog.window)
        return "";
    int16_t count = vor::AppCount(vor::PickerTable);
    if (count <= 0)
        return "Select icon to save. The list of applications is empty.";
    int16_t selected = vor::ListSelection(&vor::PickerDialog, 0);
    char name[vor::APP_NAME_SIZE] = "";
    int16_t icon = 0;
    vor::AppEntryInfo(vor::PickerTable, selected, name, nullptr, nullptr, nullptr, nullptr, &icon);
    std::string shown = host::Utf8FromDos(host::ShownName(name));
    bool hasIcon = vor::AppIcon(vor::PickerTable, icon, vor::BuiltinIcon) != nullptr;
    const vor::DialogItem& focused = vor::PickerItems[vor::DialogCurrentItem(&vor::PickerDialog)];
    std::string focus;
    for (const char* p = focused.label; p && *p; ++p)
        if (*p != '&')
            focus += *p;
    return "Select icon to save. Applications: " + shown + ", " + std::to_string(selected + 1) +
           " of " + std::to_string(count) + ". Preview: " +
           (hasIcon ? "the icon of " + shown : std::string("no icon")) + ". Focus: " +
           (focus.empty() ? "the preview" : focus) + ".";
}

void Report(host::RunEnd end, int status)
{
    // As the launcher's screenshot: the screen of the last wait, or the screen as it is when
    // the program never waited (a fatal error at start).
    if (!waited)
        PagePresent(machine->lcd.bits.data(), (int)machine->lcd.bits.size());
    std::string outcome = host::RunOutcome(*machine, end);
    PageEnded(status, outcome.c_str(), vor::PickerLastRun.saveResult == 1);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_run(int model)
{
    lxsim::MachineConfig config;
    config.model = model;
    config.driveC = "/drive";
    machine = new lxsim::Machine(config);
    lxsim::Keyboard& keyboard = machine->keyboard;
    // Keys the page has queued go into the palmtop's buffer as it has room; with none, the
    // program waits for the page's next key.
    auto feed = [&keyboard] {
        for (int code = 0; (code = PagePendingKey()) != 0;)
            typed.push_back((uint16_t)code);
        while (!typed.empty() && keyboard.Store(typed.front()))
            typed.pop_front();
    };
    keyboard.onWait = [feed] {
        waited = true;
        PagePresent(machine->lcd.bits.data(), (int)machine->lcd.bits.size());
        PageDescribe(PickerScreenText().c_str());
        feed();
    };
    keyboard.onEmpty = [feed] {
        if (typed.empty())
            typed.push_back((uint16_t)PageNextKey());
        feed();
    };
    machine->onExit = [](int status) {
        Report(host::RunEnd::Exited, status);
        PageHalt();
    };
    int status = vor::PickerMain();
    Report(host::RunEnd::Returned, status);
    return status;
}

// The accepted lengths, for the page's refusal of a file before it runs anything.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glyfkeep_length_problem(double length)
{
    static std::string problem;
    problem = host::AppmgrLengthProblem((uintmax_t)length);
    return problem.c_str();
}

// The BIOS code of a key by its key-script name ("Down", "Alt+O", "a"), from the same table
// as the launcher's key scripts; 0 for a name it does not know.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_key_code(const char* name)
{
    lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(name);
    return parsed.ok && parsed.keys.size() == 1 ? parsed.keys[0] : 0;
}

// The LCD's paper (which 0) and ink (which 1) as 0xRRGGBB, the native window's own.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_lcd_colour(int which)
{
    host::LcdColor c = which ? host::kLcdInk : host::kLcdPaper;
    return c.red << 16 | c.green << 8 | c.blue;
}
