#pragma once
// The classic look: light grey faces, 3-D bevels, blue, grey and red text.
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QRect>

namespace ui {

inline const QColor kFace(192, 192, 192);
inline const QColor kBlueText(0, 0, 255);
inline const QColor kGreyText(128, 128, 128);
inline const QColor kRedText(255, 0, 0);
// The missing picture: a dark grey face with a thin lighter border.
inline const QColor kMissingFace(64, 64, 64);
inline const QColor kMissingBorder(128, 128, 128);

// A font of the design, e.g. DesignFont("Arial", 12, true).
QFont DesignFont(const QString& family, double points, bool bold);

enum class Bevel { Raised, Sunk };
// The font, made smaller in half points (down to 6 points) until text laid
// out with flags fits inside area: a text too long for its control is drawn
// smaller rather than cut off.
QFont FitFont(QFont font, const QRect& area, int flags, const QString& text);

// Two-pixel 3-D bevel drawn inside rect.
void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, int width = 2);

// The keyboard focus mark of the classic look: a dotted rectangle drawn on
// rect's outermost pixels, its dots black between white so that it shows on
// the grey face and on a photo alike.
void DrawFocusMark(QPainter& painter, const QRect& rect);

// Left, Right, Up or Down.
bool IsArrowKey(const QKeyEvent& event);
// Where an arrow key goes from cell index of a grid of rows x columns laid
// out row by row: the next cell that way, or index itself at an edge (and
// for a key that is not an arrow).
int ArrowStep(const QKeyEvent& event, int index, int rows, int columns);

} // namespace ui
