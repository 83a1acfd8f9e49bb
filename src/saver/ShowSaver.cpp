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

// A scaled-down picture of the saver's window, for a host window smaller than
// the smallest area: the window itself lays out at the area's size without
// showing on the screen, and this view paints it scaled into the host a few
// times a second. Input on the view goes to the window's control under the
// same place, so the exit rule and the calendar's buttons work as on a screen.
class ScaledView : public QWidget {
public:
    explicit ScaledView(QWidget& scene)
        : QWidget(&scene, Qt::Window | Qt::FramelessWindowHint), scene_(scene) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { update(); });
        timer->start(kRefreshMs);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(Scale(), Scale());
        scene_.render(&painter, QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = mouse->position() / Scale();
            QWidget* target = scene_.childAt(at.toPoint());
            if (!target) target = &scene_;
            QMouseEvent copy(mouse->type(), target->mapFrom(&scene_, at), mouse->globalPosition(),
                             mouse->button(), mouse->buttons(), mouse->modifiers());
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(KeyTarget(), &copy);
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }

private:
    static constexpr int kRefreshMs = 40;

    double Scale() const { return scene_.width() > 0 ? double(width()) / scene_.width() : 1.0; }
    // The keys go where they would go on a screen: to the focus of the
    // window in front (the calendar or the mosaic over the backdrop).
    QWidget* KeyTarget() const {
        QWidget* front = &scene_;
        for (QDialog* dialog : scene_.findChildren<QDialog*>())
            if (dialog->isVisible()) front = dialog;
        QWidget* focus = front->focusWidget();
        return focus ? focus : front;
    }

    QWidget& scene_;
};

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

// The windows over the backdrop stay in its middle when the host changes size.
void CentreOverBackdrop(QWidget& root) {
    for (QDialog* dialog : root.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isWindow()) continue;
        const QSize free = root.size() - dialog->size();
        dialog->move(free.width() / 2, free.height() / 2);
    }
}

ScaledView* ViewOf(QWidget& root) {
    for (QObject* child : root.children())
        if (auto* view = dynamic_cast<ScaledView*>(child)) return view;
    return nullptr;
}

void LayOutInHost(const core::AppState& state, QWidget& root) {
    root.setGeometry(QRect(QPoint(0, 0), SaverAreaSize(state)));
    if (ScaledView* view = ViewOf(root))
        view->setGeometry(QRect(QPoint(0, 0), HostLogicalSize(state)));
    CentreOverBackdrop(root);
}

// The saver's windows shown in the host: in it themselves, or through a view.
std::vector<QWidget*> RootsInHost(const core::AppState& state) {
    const QWindow* host = HostWindow(state);
    std::vector<QWidget*> roots;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->parentWidget()) continue;
        const QWindow* window = widget->windowHandle();
        if ((window && window->parent() == host) || ViewOf(*widget)) roots.push_back(widget);
    }
    return roots;
}

std::vector<QWidget*> ShowInHost(const core::AppState& state, QWidget& root) {
    if (HostShowsScaledDown(state)) {
        // The window lays out at the area's size off the screen; the view
        // shows it in the host.
        root.setAttribute(Qt::WA_DontShowOnScreen);
        auto* view = new ScaledView(root);
        MakeChildOfHost(state, *view);
        LayOutInHost(state, root);
        root.show();
        view->show();
        view->setFocus();
    } else {
        MakeChildOfHost(state, root);
        LayOutInHost(state, root);
        root.show();
    }
    return {};
}

void ShowFullScreenOn(QWidget& window, QScreen* screen) {
    window.setScreen(screen);
    window.setGeometry(screen->geometry());
    window.showFullScreen();
}

} // namespace

void ResizeHostWindow(core::AppState& state, QSize devicePixels) {
    if (!InsideHostWindow(state) ||
        devicePixels == QSize(state.host.width, state.host.height))
        return;
    state.host.width = devicePixels.width();
    state.host.height = devicePixels.height();
    for (QWidget* root : RootsInHost(state)) LayOutInHost(state, *root);
}

std::vector<QWidget*> ShowSaverWindow(const core::AppState& state, QWidget& root) {
    if (InsideHostWindow(state)) return ShowInHost(state, root);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        root.setGeometry(QRect(QPoint(0, 0), kSmallestSaverArea));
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
    return covers;
}

void GiveWindowOfItsOwn(QWidget& child) {
    QWidget* parent = child.parentWidget();
    if (!parent || child.isWindow() || !parent->windowHandle()) return;
    const QRect at = child.geometry();
    const bool shown = !child.isHidden();
    child.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    child.winId();
    QWindow* window = child.windowHandle();
    window->setParent(parent->windowHandle());
    window->installEventFilter(new DropMoveNotices(&child));
    // Qt waits for the X server's answer after each move of a window inside
    // another, unless the window belongs to a top-level window: it belongs to
    // the top-level window that holds the parent.
    QWindow* top = parent->windowHandle();
    while (top->parent()) top = top->parent();
    window->setTransientParent(top);
    child.setGeometry(at);
    if (shown) child.show();
}

void KeepInsideBackdrop(const core::AppState& state, QWidget& window) {
    if (!InsideHostWindow(state) || !window.parentWidget()) return;
    window.setWindowFlags(Qt::Widget);
}

} // namespace saver
