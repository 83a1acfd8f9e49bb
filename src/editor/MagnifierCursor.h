#pragma once
// The magnifier cursor of the editor's photo frames (the strip's picFrame
// controls). It is made from two 32 × 32 icons of a magnifying glass: the
// cursor's AND plane is the first icon's AND mask, its XOR plane the second
// icon's AND mask, and its hot spot the pixel of the marker colour in the
// first icon's image.
//
// The frames share one cursor, as the windows of one class share their class
// cursor: BuildEditorCursor replaces it (keeping the one before),
// RestoreEditorCursor puts that one back, and either change reaches the frames
// that are open at the time as well as those made later. Configuration mode
// builds it before the setup panel shows, and every way out of the panel
// restores the frames' previous cursor.
#include "core/CursorHotSpot.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

namespace editor {

struct GlassIcon {
    // Palette indexes, row by row.
    std::array<std::uint8_t, core::kIconPixels> image{};
    // 1 where the icon is transparent, 0 where its image is drawn.
    std::array<std::uint8_t, core::kIconPixels> andMask{};
};

// The two icons the cursor is made from (glass1 and glass2 of the editor).
const GlassIcon& Glass1();
const GlassIcon& Glass2();
// An icon as it shows: its image in the system palette, transparent where
// its AND mask is set.
QImage IconPicture(const GlassIcon& icon);

// The cursor of two icons, with the hot spot from the first one's marker.
QCursor MakeMagnifierCursor(const GlassIcon& first, const GlassIcon& second);

// Builds the magnifier and makes it the frames' cursor; the frames' cursor
// before it is kept. A second call keeps the first one's saved cursor.
void BuildEditorCursor();
// Makes the kept cursor the frames' cursor again; nothing when none was built.
void RestoreEditorCursor();
// True between a build and the next restore.
bool EditorCursorBuilt();
// The frames' cursor: none means the normal arrow.
std::optional<QCursor> FrameCursor();
// A frame takes the frames' cursor now and follows its changes while it lives.
void UseFrameCursor(QWidget& frame);

} // namespace editor
