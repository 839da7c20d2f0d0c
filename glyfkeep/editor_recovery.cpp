// The editor's recovery copy (glyfkeep/editor_recovery.h), on the shared RecoveryCopy.
#include "glyfkeep/editor_recovery.h"

#include "appdata/bitmap.h"
#include "editor/editor.h"
#include "glyfkeep/recovery_copy.h"

namespace glyfkeep
{

namespace
{

RecoveryCopy editorCopy;

} // namespace

void PrepareEditorRecovery(const lxsim::Machine& machine)
{
    editorCopy.Prepare(machine, vor::EditorLastRun.stage == vor::EDITOR_EDITING
                                    ? vor::EditorLastRun.path
                                    : nullptr);
}

void KeepEditorRecovery(int signal)
{
    editorCopy.Keep(signal, vor::EditorUnsavedIcon(), vor::ICON_SIZE,
                    {"the editor", "icon", "the icon file"});
}

} // namespace glyfkeep
