#pragma once
// The magnifier cursor of the editor's photo frames. Configuration mode builds
// it before the setup panel shows, and every way out of the panel restores
// the frames' previous cursor.
namespace editor {

void BuildEditorCursor();
// Puts the frames' previous cursor back; nothing when none was built.
void RestoreEditorCursor();
// True between a build and the next restore.
bool EditorCursorBuilt();

} // namespace editor
