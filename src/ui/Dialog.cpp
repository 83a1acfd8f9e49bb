#include "ui/Dialog.h"

#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

namespace ui {

FixedDialog::FixedDialog(core::TwipsSize designedSize, WindowFrame frame, QWidget* parent)
    : QDialog(parent), designedSize_(designedSize) {
    if (frame == WindowFrame::Titled)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    else
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(PixelSize(designedSize));
    setWindowTitle("Tessera");
    // The window itself holds the keyboard focus when it opens, so that no
    // control shows the focus mark until Tab moves it there (a window that
    // gives a control the focus, as a text box, does so after this).
    setFocus();
}

void FixedDialog::ScaleTo(const PixelScale& scale) {
    setFixedSize(scale.Size(designedSize_));
}

void FixedDialog::Finish(int result) {
    finishing_ = true;
    done(result);
    finishing_ = false;
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    if (!finishing_) event->ignore();
}

int ShowModal(QDialog& window, core::AppState& state, core::WindowId id,
              platform::PointerShape pointer) {
    return ShowModalAt(window, state, PixelPoint(state.positions[int(id)]), pointer);
}

int ShowModalAt(QDialog& window, core::AppState& state, QPoint place,
                platform::PointerShape pointer) {
    // Where the window system places windows itself (Wayland), a window
    // opened over another goes over that one, its transient parent, as a
    // child window does: the compositor centres it there.
    if (!window.parentWidget()) {
        if (QWidget* opener = QApplication::activeWindow(); opener && opener != &window) {
            window.winId();
            window.windowHandle()->setTransientParent(opener->windowHandle());
        }
    }
    window.move(place);
    platform::SetScreenPointer(state.pointer, pointer);
    return window.exec();
}

} // namespace ui
