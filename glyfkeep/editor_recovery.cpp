// The editor's recovery copy (glyfkeep/editor_recovery.h), on the shared RecoveryCopy.
#include "glyfkeep/editor_recovery.h"

#include "appdata/bitmap.h"
#include "editor/editor.h"
#include "glyfkeep/editor_launch.h"
#include "glyfkeep/recovery_copy.h"

namespace glyfkeep
{

namespace
{

// At file scope because a signal handler receives only the signal number: both functions below
// must reach the same object.
RecoveryCopy editorCopy;

} // namespace

void PrepareEditorRecovery(const lxsim::Machine& machine)
{
    EditorRun run = EditorRunOf(machine);
    // The pointer leads into the local run, so it is valid only during this call.
    editorCopy.Prepare(machine, run.stage == editor::EDITOR_EDITING ? run.path.c_str() : nullptr);
}

void KeepEditorRecovery(int signal)
{
    editorCopy.Keep(signal, editor::EditorUnsavedIcon(), vor::ICON_SIZE,
                    {"the editor", "icon", "the icon file"});
}

} // namespace glyfkeep
