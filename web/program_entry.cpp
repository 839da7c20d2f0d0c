// The entry of a program's own page: the program's PalmtopMain run by the web host under
// its name, with its reported line (or its status) as the page's outcome line.
#include <emscripten.h>

#include "platform/program.h"
#include "web/web_run.h"

extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_run_program(int model, const char* name)
{
    web::WebProgram program;
    program.name = name;
    program.entry = PalmtopMain;
    return web::WebRun(program, model);
}
