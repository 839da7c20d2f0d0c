// The icon editor's page side: the editor run by the web host (web/web_run.h) on the icon
// file the page wrote to /edit (drive D:, as `glyfkeep edit FILE` makes FILE's folder), or
// on a new icon in C:\_DAT; the line after the run as the launcher words it.
#include <emscripten.h>

#include <string>

#include "editor/editor.h"
#include "glyfkeep/editor_launch.h"
#include "web/web_run.h"

namespace
{

web::WebEnding EditorEnding(const lxsim::Machine& machine, host::RunEnd end, int)
{
    return web::WebEnding{host::EditorOutcome(machine, end), vor::EditorLastRun.saves > 0};
}

} // namespace

// Runs the editor on D:\NAME (the file the page wrote as /edit/NAME), or, with an empty
// name, on a new icon as the editor names it in C:\_DAT.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_edit(int model, const char* name)
{
    web::WebProgram editor;
    editor.name = "glyfkeep";
    editor.entry = vor::EditorMain;
    if (*name) {
        editor.drives[host::kEditorFileDrive] = "/edit";
        editor.args.push_back(std::string(1, host::kEditorFileDrive) + ":\\" + name);
    }
    editor.outcome = EditorEnding;
    return web::WebRun(editor, model);
}
