#include "saver/ExitOnInput.h"

#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace saver {

ExitOnInput::ExitOnInput(core::AppState& state, QWidget* photo, QObject* parent)
    : QObject(parent), state_(state), photo_(photo) {}

void ExitOnInput::Watch(QWidget* window) {
    windows_.append(window);
    window->setMouseTracking(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

const QWidget* ExitOnInput::WatchedWindowOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const QPointer<QWidget>& watched : windows_)
            if (watched.data() == w) return w;
    return nullptr;
}

namespace {
QPoint ScreenTwip(QPointF global) {
    return {int(std::floor(global.x() * ui::kTwipsPerPixel)),
            int(std::floor(global.y() * ui::kTwipsPerPixel))};
}
} // namespace

void ExitOnInput::Report(QPointF place, QPointF global) {
    const QPoint screen = ScreenTwip(global);
    const bool still = screenPlace_ == screen;
    screenPlace_ = screen;
    const double x = place.x() * ui::kTwipsPerPixel, y = place.y() * ui::kTwipsPerPixel;
    if (still)
        state_.exitRule.Record(x, y);
    else if (state_.exitRule.MouseMoved(x, y))
        EndSaver();
}

bool ExitOnInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter: {
        // Its place on the screen, which a window inside another (the photo
        // box) and the window around it agree on. Qt also tells of an entry
        // when a widget shows under a still pointer: at the place of the
        // report before it.
        const QWidget* window = WatchedWindowOf(static_cast<QWidget*>(watched));
        const QPointF global = static_cast<QEnterEvent*>(event)->globalPosition();
        if (window) Report(window->mapFromGlobal(global), global);
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        EndSaver();
        return true;
    case QEvent::KeyPress:
        // Keys that produce a character end the saver (Enter and Escape among
        // them); Shift, Control, function and cursor keys produce none.
        if (static_cast<QKeyEvent*>(event)->text().isEmpty()) return false;
        EndSaver();
        return true;
    case QEvent::MouseMove: {
        const auto* widget = static_cast<QWidget*>(watched);
        const auto* move = static_cast<QMouseEvent*>(event);
        if (const QWidget* window = WatchedWindowOf(widget))
            Report(widget->mapTo(window, move->position()), move->globalPosition());
        return true;
    }
    default:
        return false;
    }
}

void ExitOnInput::EndSaver() {
    if (ended_) return;
    ended_ = true;
    if (photo_) photo_->hide();
    platform::ShowPointer(state_.pointer);
    platform::EndProgram(0);
}

} // namespace saver
