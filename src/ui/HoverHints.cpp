/*
 * One event filter watches the face and the controls with hints, and passes a text and colour to
 * the show callback; it consumes no event, so the widgets behave as before.
 */
#include "ui/HoverHints.h"

#include <QEvent>
#include <QMouseEvent>

namespace ui {

HoverHints::HoverHints(QWidget& face, Show show)
    : QObject(&face), face_(face), show_(std::move(show)) {
    // Without tracking, Qt sends moves only while a button is held.
    face_.setMouseTracking(true);
    face_.installEventFilter(this);
}

void HoverHints::Add(QWidget& control, const QString& text, const QColor& colour) {
    Add(
        control, [text] { return text; }, colour);
}

void HoverHints::Add(QWidget& control, std::function<QString()> text, const QColor& colour) {
    control.setMouseTracking(true);
    control.installEventFilter(this);
    // Adding a control again replaces its hint.
    hints_[&control] = {std::move(text), colour};
    // The map is keyed by address: a stale entry could give its hint to a later control at the
    // same address.
    connect(&control, &QObject::destroyed, this, [this](QObject* gone) { hints_.erase(gone); });
}

bool HoverHints::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Enter) return false;
    if (auto hint = hints_.find(watched); hint != hints_.end()) {
        show_(hint->second.text(), hint->second.colour);
    } else if (watched == &face_ && type == QEvent::MouseMove) {
        // Moves over controls without tracking of their own arrive here too;
        // only a point with no control under it is the bare face.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!face_.childAt(at)) show_(" ", QColor(0, 0, 0));
    }
    return false;
}

} // namespace ui
