#include "saver/ExitOnInput.h"

#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>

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

bool ExitOnInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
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
        const QWidget* window = WatchedWindowOf(widget);
        if (!window) return false;
        const QPointF at = widget->mapTo(window, static_cast<QMouseEvent*>(event)->position());
        if (state_.exitRule.MouseMoved(at.x() * ui::kTwipsPerPixel, at.y() * ui::kTwipsPerPixel))
            EndSaver();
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
