#pragma once
// A window of the design's fixed size (its client area) without a control box:
// the window manager cannot close it and Escape does not reject it; only the
// window's own answers close it. It has a title bar, or no frame at all.
#include "core/AppState.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QDialog>

namespace ui {

enum class WindowFrame { Titled, Borderless };

class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(core::TwipsSize designedSize, WindowFrame frame = WindowFrame::Titled,
                         QWidget* parent = nullptr);

    // Closes the window with its answer.
    void Finish(int result = 0);

    // The window's size at a scale of the design (factor 1 when made).
    void ScaleTo(const PixelScale& scale);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    core::TwipsSize designedSize_;
    bool finishing_ = false;
};

// Shows a window modally at the centred position of its kind: the pointer
// takes the given shape (the normal arrow unless a window says otherwise)
// just before. Tests answer such a window by queueing their input first with
// a zero-time timer.
int ShowModal(QDialog& window, core::AppState& state, core::WindowId id,
              platform::PointerShape pointer = platform::PointerShape::Default);
// The same at a place given in logical pixels (of the parent, for a window
// inside another).
int ShowModalAt(QDialog& window, core::AppState& state, QPoint place,
                platform::PointerShape pointer = platform::PointerShape::Default);

} // namespace ui
