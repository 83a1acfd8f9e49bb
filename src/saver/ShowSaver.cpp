#include "saver/ShowSaver.h"

#include "saver/Backdrop.h"
#include "saver/SaverArea.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace saver {

namespace {

// Drops the window system's notices that a window has moved. The window's
// place is the widget's own, set by the program; and for each notice Qt asks
// the X server, and waits for its answers, where the window-manager frame
// around the window is, which a window inside another never has: at one move
// per displayed frame, a fifth of the saver's time.
class DropMoveNotices : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Move; }
};

void MakeChildOfHost(const core::AppState& state, QWidget& window) {
    window.winId(); // the native window, to be reparented into the host
    window.windowHandle()->setParent(HostWindow(state));
}

void LayOutInHost(const core::AppState& state, QWidget& root) {
    const QSize area = SaverAreaSize(state);
    root.setGeometry(QRect(QPoint(0, 0), area));
    // The windows over the backdrop take the new size's scale and stay in its middle.
    for (QDialog* dialog : root.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (auto* window = dynamic_cast<FitsSaverArea*>(dialog); window && !dialog->isWindow())
            window->FitSaverArea(area);
}

// The saver's windows shown in the host.
std::vector<QWidget*> RootsInHost(const core::AppState& state) {
    const QWindow* host = HostWindow(state);
    std::vector<QWidget*> roots;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->parentWidget()) continue;
        const QWindow* window = widget->windowHandle();
        if (window && window->parent() == host) roots.push_back(widget);
    }
    return roots;
}

std::vector<QWidget*> ShowInHost(const core::AppState& state, QWidget& root) {
    MakeChildOfHost(state, root);
    LayOutInHost(state, root);
    root.show();
    return {};
}

void ShowFullScreenOn(QWidget& window, QScreen* screen) {
    window.setScreen(screen);
    window.setGeometry(screen->geometry());
    window.showFullScreen();
}

} // namespace

void ResizeHostWindow(core::AppState& state, QSize devicePixels) {
    if (!InsideHostWindow(state) || devicePixels == QSize(state.host.width, state.host.height))
        return;
    state.host.width = devicePixels.width();
    state.host.height = devicePixels.height();
    for (QWidget* root : RootsInHost(state)) LayOutInHost(state, *root);
}

std::vector<QWidget*> ShowSaverWindow(const core::AppState& state, QWidget& root,
                                      platform::HoldPointer pointer) {
    if (InsideHostWindow(state)) return ShowInHost(state, root);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        root.setGeometry(QRect(QPoint(0, 0), kDesignScreen));
        root.show();
        return {};
    }
    // The saver shows on the primary screen; every other screen is black, so
    // that nothing of the desktop stays visible while the screen is saved.
    std::vector<QWidget*> covers;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary) continue;
        auto* cover = new Backdrop(&root);
        cover->setWindowFlags(root.windowFlags());
        ShowFullScreenOn(*cover, screen);
        covers.push_back(cover);
    }
    ShowFullScreenOn(root, primary);
    root.raise();
    root.activateWindow();
    new platform::ScreenHold(*root.windowHandle(), pointer); // ends with the window
    return covers;
}

void GiveWindowOfItsOwn(QWidget& child) {
    QWidget* parent = child.parentWidget();
    if (!parent || child.isWindow() || !parent->windowHandle()) return;
    const QRect at = child.geometry();
    const bool shown = !child.isHidden();
    QWindow* top = parent->windowHandle();
    while (top->parent()) top = top->parent();
    if (top == parent->window()->windowHandle()) {
        child.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        child.winId();
        child.windowHandle()->setParent(parent->windowHandle());
    } else {
        // Inside a host window: Qt makes a window of its own transient for
        // the window of its parent, which only a top-level window can be; a
        // native child window is the same without that step.
        child.setAttribute(Qt::WA_NativeWindow);
        child.winId();
    }
    QWindow* window = child.windowHandle();
    window->installEventFilter(new DropMoveNotices(&child));
    // Qt waits for the X server's answer after each move of a window inside
    // another, unless the window belongs to a top-level window: it belongs to
    // the top-level window that holds the parent.
    window->setTransientParent(top);
    child.setGeometry(at);
    if (shown) child.show();
}

void KeepInsideBackdrop(const core::AppState& state, QWidget& window) {
    if (!WindowsInsideBackdrop(state) || !window.parentWidget()) return;
    window.setWindowFlags(Qt::Widget);
}

} // namespace saver
