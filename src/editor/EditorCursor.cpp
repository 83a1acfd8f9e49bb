/*
 * Passes building, restoring and querying the editor's cursor on to the magnifier cursor functions
 * and keeps no state itself.
 */
#include "editor/EditorCursor.h"

#include "editor/MagnifierCursor.h"

namespace editor {

void BuildEditorCursor() {
    InstallMagnifierCursor();
}

void RestoreEditorCursor() {
    RestoreFrameCursor();
}

bool EditorCursorBuilt() {
    return MagnifierInstalled();
}

} // namespace editor
