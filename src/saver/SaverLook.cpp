#include "saver/SaverLook.h"

#include "saver/Backdrop.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>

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

struct Host {
    QPointer<QWindow> window;
    QSize device;
    QPointer<QWidget> root;
    QPointer<ScaledView> view;
};
Host host;

// The host's size in logical pixels, rounded up so that nothing of it stays bare.
QSize HostLogicalSize() {
    const double ratio = host.window ? host.window->devicePixelRatio() : 1.0;
    return {int(std::ceil(host.device.width() / ratio)),
            int(std::ceil(host.device.height() / ratio))};
}

// How many area pixels one host pixel shows: 1 unless the host is smaller
// than the smallest area.
double AreaScale(QSize logical) {
    if (logical.isEmpty()) return 1;
    return std::max({1.0, double(kSmallestSaverArea.width()) / logical.width(),
                     double(kSmallestSaverArea.height()) / logical.height()});
}

QSize HostAreaSize() {
    const QSize logical = HostLogicalSize();
    const double scale = AreaScale(logical);
    return {int(std::ceil(logical.width() * scale)), int(std::ceil(logical.height() * scale))};
}

void MakeChildOfHost(QWidget& window) {
    window.winId(); // the native window, to be reparented into the host
    window.windowHandle()->setParent(host.window);
}

// The windows over the backdrop stay in its middle when the host changes size.
void CentreOverBackdrop(QWidget& root) {
    for (QDialog* dialog : root.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isWindow()) continue;
        const QSize free = root.size() - dialog->size();
        dialog->move(free.width() / 2, free.height() / 2);
    }
}

void LayOutInHost() {
    if (!host.root) return;
    host.root->setGeometry(QRect(QPoint(0, 0), HostAreaSize()));
    if (host.view) host.view->setGeometry(QRect(QPoint(0, 0), HostLogicalSize()));
    CentreOverBackdrop(*host.root);
}

std::vector<QWidget*> ShowInHost(QWidget& root) {
    host.root = &root;
    if (AreaScale(HostLogicalSize()) > 1) {
        // The window lays out at the area's size off the screen; the view
        // shows it in the host.
        root.setAttribute(Qt::WA_DontShowOnScreen);
        host.view = new ScaledView(root);
        MakeChildOfHost(*host.view);
        LayOutInHost();
        root.show();
        host.view->show();
        host.view->setFocus();
    } else {
        MakeChildOfHost(root);
        LayOutInHost();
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

void ApplyBackgroundColour(const core::SaverSettings& settings, core::ColouredWindow window,
                           const std::function<void(const QColor&)>& setColour) {
    if (auto c = core::BackgroundColourFor(window, settings)) setColour(QColor(c->r, c->g, c->b));
}

void UseHostWindow(QWindow* window, QSize devicePixels) {
    host = Host{window, devicePixels, nullptr, nullptr};
}

bool InsideHostWindow() {
    return !host.window.isNull();
}

void ResizeHostWindow(QSize devicePixels) {
    if (!host.window || devicePixels == host.device) return;
    host.device = devicePixels;
    LayOutInHost();
}

QSize SaverAreaSize() {
    if (host.window) return HostAreaSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : kSmallestSaverArea;
}

std::vector<QWidget*> ShowSaverWindow(QWidget& root) {
    if (host.window) return ShowInHost(root);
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

void KeepInsideBackdrop(QWidget& window) {
    if (!host.window || !window.parentWidget()) return;
    window.setWindowFlags(Qt::Widget);
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
    return QRectF(logical.left() * ratio, logical.top() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

QRect LogicalRect(const QRect& device, qreal ratio) {
    const int left = int(std::floor(device.left() / ratio));
    const int top = int(std::floor(device.top() / ratio));
    const int right = int(std::ceil((device.right() + 1) / ratio));
    const int bottom = int(std::ceil((device.bottom() + 1) / ratio));
    return {left, top, right - left, bottom - top};
}

void PaintDevicePixels(QPainter& painter, qreal ratio) {
    painter.scale(1 / ratio, 1 / ratio);
}

void KeepImageWorkOnOneThread() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace saver
