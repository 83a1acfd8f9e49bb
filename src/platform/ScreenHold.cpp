#include "platform/ScreenHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A grab that fails (the window is not shown yet, another program holds
// one) is tried again after this long.
constexpr int kRetryMs = 100;
// Another program's window that maps or rises goes under the saver's after
// this long: its notices come together, and a program that keeps raising its
// window cannot keep the saver busy.
constexpr int kRestackMs = 10;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The notices of a window's children (SubstructureNotify), and whether they
// change the stacking. Each begins as a map notice does: the window it is
// reported on (the parent), then the child.
struct ChildNoticeKind {
    std::uint8_t type;
    bool stacking;
};
constexpr ChildNoticeKind kChildNotices[] = {
    {XCB_MAP_NOTIFY, true},      {XCB_CONFIGURE_NOTIFY, true}, {XCB_CIRCULATE_NOTIFY, true},
    {XCB_UNMAP_NOTIFY, false},   {XCB_DESTROY_NOTIFY, false},  {XCB_REPARENT_NOTIFY, false},
    {XCB_GRAVITY_NOTIFY, false}, {XCB_CREATE_NOTIFY, false},
};
#define SAME_PLACES(notice, parent)                                                                \
    static_assert(offsetof(notice, parent) == offsetof(xcb_map_notify_event_t, event) &&           \
                  offsetof(notice, window) == offsetof(xcb_map_notify_event_t, window))
SAME_PLACES(xcb_configure_notify_event_t, event);
SAME_PLACES(xcb_circulate_notify_event_t, event);
SAME_PLACES(xcb_unmap_notify_event_t, event);
SAME_PLACES(xcb_destroy_notify_event_t, event);
SAME_PLACES(xcb_reparent_notify_event_t, event);
SAME_PLACES(xcb_gravity_notify_event_t, event);
SAME_PLACES(xcb_create_notify_event_t, parent);
#undef SAME_PLACES

// For a child notice: the parent, the child, and whether the stacking changed.
bool ChildNotice(const xcb_generic_event_t* event, xcb_window_t& parent, xcb_window_t& child,
                 bool& stacking) {
    const std::uint8_t type = event->response_type & 0x7f;
    for (const ChildNoticeKind& kind : kChildNotices) {
        if (kind.type != type) continue;
        const auto* notice = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        parent = notice->event, child = notice->window, stacking = kind.stacking;
        return true;
    }
    return false;
}

int Depth(const QWindow* window) {
    int depth = 0;
    for (const QWindow* w = window->transientParent(); w; w = w->transientParent()) ++depth;
    return depth;
}

} // namespace

ScreenHold::ScreenHold(QWindow& base, HoldPointer pointer)
    : QObject(&base), base_(&base), grabPointer_(pointer == HoldPointer::Yes) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, &ScreenHold::Refresh);
    // The roots' child notices tell when another program's window maps or
    // rises. Event selections belong to each client: ours is added to Qt's.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        roots_.push_back(root);
        Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr),
            &std::free);
        if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY))
            continue;
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        watchedRoots_.push_back(root);
    }
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
    refresh_.start(0);
}

ScreenHold::~ScreenHold() {
    xcb_connection_t* c = Connection();
    if (!c) return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (keyboardHeld_) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    if (pointerHeld_) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    for (const xcb_window_t root : watchedRoots_) {
        Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr),
            &std::free);
        if (!attributes) continue;
        const std::uint32_t mask =
            attributes->your_event_mask & ~std::uint32_t(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(c);
}

std::vector<QWindow*> ScreenHold::Stack() const {
    // Bottom to top: the base, then the windows opened over it, each over the
    // one it was opened from (the covers of the other screens, the calendar,
    // its search dialog).
    std::vector<QWindow*> stack;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->handle()) stack.push_back(window);
    std::stable_sort(stack.begin(), stack.end(), [this](const QWindow* a, const QWindow* b) {
        if (a == base_ || b == base_) return a == base_ && b != base_;
        return Depth(a) < Depth(b);
    });
    return stack;
}

void ScreenHold::Refresh() {
    if (!base_) return;
    const std::vector<QWindow*> stack = Stack();
    if (stack.empty()) return;
    for (QWindow* window : stack) window->raise();
    FindOwnRootChildren(stack);
    QWindow* modal = QGuiApplication::modalWindow();
    const bool modalOpen = modal && std::find(stack.begin(), stack.end(), modal) != stack.end();
    Grab(modalOpen ? *modal : *base_);
    if (!Holding()) refresh_.start(kRetryMs);
}

void ScreenHold::Grab(QWindow& front) {
    xcb_connection_t* c = Connection();
    const xcb_window_t window = xcb_window_t(front.winId());
    // A window of this program over the others already holds the keys: the
    // grab moves with the front, so that every key reaches the window that
    // takes it. The keys go to the grab window whatever has the focus; the
    // pointer's reports over the program's own windows go to them as usual,
    // and only those over other windows to the grab window.
    const auto keyboard =
        xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_pointer_cookie_t pointer{};
    if (grabPointer_) {
        pointer = xcb_grab_pointer(c, 1, window,
                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_POINTER_MOTION,
                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                   XCB_CURRENT_TIME);
    }
    Owned<xcb_grab_keyboard_reply_t> keys(xcb_grab_keyboard_reply(c, keyboard, nullptr),
                                          &std::free);
    keyboardHeld_ = keys && keys->status == XCB_GRAB_STATUS_SUCCESS;
    if (grabPointer_) {
        Owned<xcb_grab_pointer_reply_t> held(xcb_grab_pointer_reply(c, pointer, nullptr),
                                             &std::free);
        pointerHeld_ = held && held->status == XCB_GRAB_STATUS_SUCCESS;
    }
}

void ScreenHold::FindOwnRootChildren(const std::vector<QWindow*>& stack) {
    xcb_connection_t* c = Connection();
    ownRootChildren_.clear();
    for (const QWindow* window : stack) {
        // Up from the window to the child of its root: a window manager puts
        // a frame of its own between them.
        xcb_window_t at = xcb_window_t(window->winId());
        for (int level = 0; level < 16; ++level) {
            Owned<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr), &std::free);
            if (!tree || tree->parent == XCB_NONE) break;
            if (tree->parent == tree->root) {
                ownRootChildren_.push_back(at);
                break;
            }
            at = tree->parent;
        }
    }
}

bool ScreenHold::OwnRootChild(std::uint32_t window) const {
    return std::find(ownRootChildren_.begin(), ownRootChildren_.end(), window) !=
           ownRootChildren_.end();
}

bool ScreenHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    xcb_window_t root = 0, child = 0;
    bool stacking = false;
    if (!ChildNotice(static_cast<const xcb_generic_event_t*>(message), root, child, stacking))
        return false;
    if (root == child || std::find(roots_.begin(), roots_.end(), root) == roots_.end())
        return false;
    if (stacking && !OwnRootChild(child) &&
        (!refresh_.isActive() || refresh_.remainingTime() > kRestackMs))
        refresh_.start(kRestackMs);
    // The notices that only this hold asked for are not Qt's to see.
    return std::find(watchedRoots_.begin(), watchedRoots_.end(), root) != watchedRoots_.end();
}

bool ScreenHold::eventFilter(QObject* watched, QEvent* event) {
    // A window of the program shown or hidden (the calendar's search dialog):
    // the stack and the grabs follow at once.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWindowType())
        refresh_.start(0);
    return false;
}

} // namespace platform
