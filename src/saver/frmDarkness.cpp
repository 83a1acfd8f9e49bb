/*
 * Makes a frameless window painted entirely black; ShowBackdrop hands it to ShowSaverWindow, which
 * decides how it is put on the screen.
 */
#include "saver/frmDarkness.h"

#include "saver/SaverLook.h"

namespace saver {

frmDarkness::frmDarkness(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle("Tessera");
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void frmDarkness::ShowBackdrop() {
    ShowSaverWindow(*this);
}

} // namespace saver
