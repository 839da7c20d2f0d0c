// The web host's run of any program, and the page's look-ups that every program's page
// shares (key codes by name, the LCD's colours).
#include "web/web_run.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "common/lcd_colors.h"
#include "common/typed_input.h"
#include "lxsim/keyscript.h"

namespace web
{

namespace
{

// The page's side: the frame, the screen in words, the next input (a key or what the pointer
// did), whether the page shows its own pointer over the screen, the end of the run.
// The JavaScript inside these must stay as written.
// clang-format off
EM_JS(void, PagePresent, (const uint8_t* bits, int length), {
    Module.glyfkeepPresent(HEAPU8.slice(bits, bits + length));
});
EM_JS(void, PageDescribe, (const char* text), {
    if (Module.glyfkeepDescribe)
        Module.glyfkeepDescribe(UTF8ToString(text));
});
EM_ASYNC_JS(int, PageNextKey, (), { return await Module.glyfkeepNextKey(); });
EM_JS(int, PagePendingKey, (), { return Module.glyfkeepPendingKey(); });
EM_JS(void, PagePointerShown, (int shown), {
    if (Module.glyfkeepPointerShown)
        Module.glyfkeepPointerShown(!!shown);
});
EM_JS(void, PageEnded, (int status, const char* outcome, int offer), {
    Module.glyfkeepEnded(status, UTF8ToString(outcome), !!offer);
});
// A run that ended through DOS's exit stays where it is: the page starts a new instance for
// the next run, and an exit would only throw through the page.
EM_ASYNC_JS(void, PageHalt, (), { await new Promise(function() {}); });
// clang-format on

const WebProgram* program = nullptr;
lxsim::Machine* machine = nullptr;
std::deque<lxsim::ScriptEvent> typed; // the page's input the palmtop has not taken yet
bool waited = false; // the program has waited for a key: the page shows that screen
void Report(host::RunEnd end, int status)
{
    // As the launcher's screenshot: the screen of the last wait, or the screen as it is when
    // the program never waited (a fatal error at start).
    if (!waited)
        PagePresent(machine->lcd.bits.data(), (int)machine->lcd.bits.size());
    WebEnding ending;
    if (program->outcome)
        ending = program->outcome(*machine, end, status);
    else
        ending.line = machine->record.line ? *machine->record.line
                                           : "ended with status " + std::to_string(status);
    PageEnded(status, ending.line.c_str(), ending.offer);
}

// The page's input as the palmtop takes it: a BIOS key code (below 10000h), or what the
// pointer did, as the page's pointerInput() (web/lcd_screen.js) packs it: bit 24 set, the
// kind in bits 21-22 (0 a move, 1 a press, 2 a release), the button in bit 20 (0 left,
// 1 right), y in bits 10-17 and x in bits 0-9, in the LCD's pixels.
lxsim::ScriptEvent Unpack(int input)
{
    lxsim::ScriptEvent event;
    if (!(input & 0x1000000)) {
        event.key = (uint16_t)input;
        return event;
    }
    event.isPointer = true;
    int kind = input >> 21 & 3;
    event.pointer.kind = kind == 1   ? lxsim::PointerEvent::Kind::Press
                         : kind == 2 ? lxsim::PointerEvent::Kind::Release
                                     : lxsim::PointerEvent::Kind::Move;
    event.pointer.button = input >> 20 & 1 ? lxsim::PointerEvent::Right : lxsim::PointerEvent::Left;
    event.pointer.x = std::min(input & 0x3FF, lxsim::Lcd::kWidth - 1);
    event.pointer.y = std::min(input >> 10 & 0xFF, lxsim::Lcd::kHeight - 1);
    return event;
}

// The page's input in its order, as the window's launcher feeds the palmtop
// (common/typed_input.h).
void Feed()
{
    for (int input = 0; (input = PagePendingKey()) != 0;)
        typed.push_back(Unpack(input));
    common::FeedTyped(typed, *machine);
}

} // namespace

std::string SpokenLabel(const char* label)
{
    std::string spoken;
    for (const char* p = label; p && *p; ++p)
        if (*p != '&')
            spoken += *p;
    size_t first = spoken.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return spoken.substr(first, spoken.find_last_not_of(' ') - first + 1);
}

int WebRun(const WebProgram& run, int model)
{
    program = &run;
    lxsim::MachineConfig config;
    config.model = model;
    config.driveC = "/drive";
    config.otherDrives = run.drives;
    machine = new lxsim::Machine(config);
    lxsim::Keyboard& keyboard = machine->keyboard;
    keyboard.onWait = [] {
        waited = true;
        PagePresent(machine->lcd.bits.data(), (int)machine->lcd.bits.size());
        if (program->describe)
            PageDescribe(program->describe(*machine).c_str());
        Feed();
    };
    // With nothing queued, the program waits for the page's next key or pointer event.
    keyboard.onEmpty = [] {
        if (typed.empty())
            typed.push_back(Unpack(PageNextKey()));
        Feed();
    };
    // Double clicks by the user's own timing; the page's own pointer over the screen while
    // the program shows the mouse's (the LCD draws none).
    machine->clock.FollowHostTime();
    machine->mouse.onShow = [](bool shown) { PagePointerShown(shown); };
    machine->onExit = [](int status) {
        Report(host::RunEnd::Exited, status);
        PageHalt();
    };
    if (run.started)
        run.started();
    std::vector<std::string> words{run.name};
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int status = run.entry((int)words.size(), argv.data());
    Report(host::RunEnd::Returned, status);
    return status;
}

} // namespace web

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
    common::LcdColor c = which ? common::kLcdInk : common::kLcdPaper;
    return c.red << 16 | c.green << 8 | c.blue;
}
