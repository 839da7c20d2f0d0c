// The picker's page: the picker run by the web host (web/web_run.h) on the APPMGR.DAT that
// the page wrote to /drive, its screen in words for screen readers, the end of the run
// with the saved icon offered, and the lengths an APPMGR.DAT may have.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "picker/picker.h"
#include "common/appmgr_problem.h"
#include "common/dos_text.h"
#include "glyfkeep/run_report.h"
#include "web/web_run.h"

namespace
{

// What the picker's screen says, in words, for the page's screen readers: the list's
// selection, the preview and the focus while the dialog runs; the message box after a save.
std::string PickerScreenText(const lxsim::Machine& machine)
{
    glyfkeep::PickerRun report = glyfkeep::PickerRunOf(machine);
    if (report.stage == picker::PICKER_CLOSING && report.saveResult == 1)
        return "Saved your icon as C:\\_DAT\\SAVED.ICN. OK button, Enter closes it.";
    picker::PickerScreen screen;
    if (!picker::PickerScreenNow(&screen))
        return "";
    if (screen.count <= 0)
        return "Select icon to save. The list of applications is empty.";
    std::string shown = common::Utf8FromDos(common::ShownName(screen.name));
    std::string focus = web::SpokenLabel(screen.focusLabel);
    return "Select icon to save. Applications: " + shown + ", " +
           std::to_string(screen.selected + 1) + " of " + std::to_string(screen.count) +
           ". Preview: " + (screen.hasIcon ? "the icon of " + shown : std::string("no icon")) +
           ". Focus: " + (focus.empty() ? "the preview" : focus) + ".";
}

int PickerEntry(int, char**)
{
    return picker::PickerMain();
}

web::WebEnding PickerEnding(const lxsim::Machine& machine, host::RunEnd end, int)
{
    return web::WebEnding{glyfkeep::RunOutcome(machine, end),
                          glyfkeep::PickerRunOf(machine).saveResult == 1};
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_run(int model)
{
    web::WebProgram picker;
    picker.name = "glyfkeep";
    picker.entry = PickerEntry;
    picker.describe = PickerScreenText;
    picker.outcome = PickerEnding;
    return web::WebRun(picker, model);
}

// The accepted lengths, for the page's refusal of a file before it runs anything.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glyfkeep_length_problem(double length)
{
    static std::string problem;
    problem = common::AppmgrLengthProblem((uintmax_t)length);
    return problem.c_str();
}
