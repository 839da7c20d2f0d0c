// The web host's run of any program, and the page's look-ups that every program's page
// shares (key codes by name, the LCD's colours).
#include "web/web_run.h"

#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "common/lcd_colors.h"
#include "lxsim/keyscript.h"
#include "seam/outcome.h"

namespace web
{

namespace
{

// The page's side: the frame, the screen in words, the next key, the end of the run.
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
EM_JS(void, PageEnded, (int status, const char* outcome, int offer), {
    Module.glyfkeepEnded(status, UTF8ToString(outcome), !!offer);
});
// A run that ended through DOS's exit stays where it is: the page starts a new instance for
// the next run, and an exit would only throw through the page.
EM_ASYNC_JS(void, PageHalt, (), { await new Promise(function() {}); });
// clang-format on

const WebProgram* program = nullptr;
lxsim::Machine* machine = nullptr;
std::deque<uint16_t> typed; // keys taken from the page that the buffer had no room for yet
bool waited = false;        // the program has waited for a key: the page shows that screen
std::optional<std::string> reported;

void TakeReportedLine(const char* line)
{
    reported = line;
}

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
        ending.line = reported ? *reported : "ended with status " + std::to_string(status);
    PageEnded(status, ending.line.c_str(), ending.offer);
}

// Keys the page has queued go into the palmtop's buffer as it has room.
void Feed()
{
    for (int code = 0; (code = PagePendingKey()) != 0;)
        typed.push_back((uint16_t)code);
    while (!typed.empty() && machine->keyboard.Store(typed.front()))
        typed.pop_front();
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
    vor::SetOutcomeHandler(TakeReportedLine);
    lxsim::Keyboard& keyboard = machine->keyboard;
    keyboard.onWait = [] {
        waited = true;
        PagePresent(machine->lcd.bits.data(), (int)machine->lcd.bits.size());
        if (program->describe)
            PageDescribe(program->describe().c_str());
        Feed();
    };
    // With no key queued, the program waits for the page's next key.
    keyboard.onEmpty = [] {
        if (typed.empty())
            typed.push_back((uint16_t)PageNextKey());
        Feed();
    };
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
    host::LcdColor c = which ? host::kLcdInk : host::kLcdPaper;
    return c.red << 16 | c.green << 8 | c.blue;
}
