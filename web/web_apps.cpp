// The application list's page side: the list editor run by the web host (web/web_run.h) on
// the page's APPMGR.DAT, C:\_DAT\APPMGR.DAT of its drive; its screen in words for screen
// readers; the line after the run as the launcher words it.
#include <emscripten.h>

#include <stdio.h>

#include <string>

#include "appdata/applist.h"
#include "apps/apps.h"
#include "common/dos_text.h"
#include "glyfkeep/apps_launch.h"
#include "web/web_run.h"

namespace
{

// The page is told at each wait for a key whether the list holds unsaved changes, how many
// dialogs and boxes are open over it (it asks before any way out that would lose the changes)
// and how many saves were made (it offers the file saved).
// clang-format off
EM_JS(void, PageAppsState, (int changed, int boxes, int saves), {
    if (Module.glyfkeepAppsState)
        Module.glyfkeepAppsState(changed, boxes, saves);
});
// clang-format on

std::string AppsScreenText(const lxsim::Machine& machine)
{
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
    int changed = apps::AppsUnsavedFile(&bytes, &length);
    const vor::AppList* list = apps::AppsEditedList();
    glyfkeep::AppsRun run = glyfkeep::AppsRunOf(machine);
    PageAppsState(changed, run.boxes, run.saves);
    if (!list)
        return "";
    if (run.boxes > 0)
        return "A dialog is open over the list.";
    int16_t line = apps::AppsSelection();
    char name[vor::APP_NAME_SIZE] = "", program[vor::APP_TEXT25_SIZE] = "";
    vor::AppListTexts(list, line, name, program, nullptr);
    std::string shown;
    for (const char* c = name; *c; ++c)
        if (*c != '&')
            shown += *c;
    char letter = vor::AppListLetter(list, line);
    char text[200];
    snprintf(text, sizeof text,
             "Application %d of %d: %s%s%s%s%s. %d of 38 slots, %d of 22 icon records. %s",
             line + 1, list->count, shown.c_str(), letter ? ", launch letter " : "",
             letter ? std::string(1, letter).c_str() : "",
             letter && vor::AppListLetterShared(list, line) ? ", shared" : "",
             program[0] ? (std::string(", runs ") + program).c_str() : "", list->count,
             vor::AppListRecordsUsed(list), changed ? "Unsaved changes." : "No unsaved change.");
    return common::Utf8FromDos(text);
}

web::WebEnding AppsEnding(const lxsim::Machine& machine, host::RunEnd end, int)
{
    return web::WebEnding{glyfkeep::AppsOutcome(machine, end),
                          glyfkeep::AppsRunOf(machine).saves > 0};
}

} // namespace

// Runs the list editor on C:\_DAT\APPMGR.DAT, the file the page wrote to its drive.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_apps(int model)
{
    web::WebProgram apps;
    apps.name = "glyfkeep";
    apps.entry = apps::AppsMain;
    apps.describe = AppsScreenText;
    apps.outcome = AppsEnding;
    return web::WebRun(apps, model);
}
