#include "ui/Dialog.h"

#include "ui/Twips.h"

#include <QCloseEvent>

namespace ui {

FixedDialog::FixedDialog(core::TwipsSize designedSize, WindowFrame frame, QWidget* parent)
    : QDialog(parent) {
    if (frame == WindowFrame::Titled)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    else
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(PixelSize(designedSize));
    setWindowTitle("Tessera");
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
    window.move(PixelPoint(state.positions[int(id)]));
    platform::SetScreenPointer(state.pointer, pointer);
    return window.exec();
}

} // namespace ui
