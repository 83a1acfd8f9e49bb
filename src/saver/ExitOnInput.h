#pragma once
// The saver's exit rule, applied to every saver window in one place: a click,
// a key that produces a character, or mouse movement to another whole twip
// (after the first report, which only records the position) ends the saver.
// Watching a window covers its child controls too: their clicks end the
// saver, and movement over them counts in the window's coordinates.
//
// The pointer's entry into one of these windows or their controls (the saver
// window, a cover, the photo box, which is a window of its own inside the
// saver window) is a report at its place too: on Wayland a pointer that goes
// from the photo box onto the saver window is reported there by its entry
// alone, with no movement after it, and a pointer resting where the saver
// shows is known only by its entry. A report at the screen's place of the
// report before it is no movement, whatever window it comes from (a window
// came under a still pointer, as the thumbnail window over its backdrop): it
// records the place in that window's coordinates.
#include "core/AppState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace saver {

class ExitOnInput : public QObject {
    Q_OBJECT
public:
    // state: the run's, for its mouse record and its pointer. photo: the
    // photo box that EndSaver hides first (none for the thumbnail window).
    explicit ExitOnInput(core::AppState& state, QWidget* photo = nullptr,
                         QObject* parent = nullptr);

    void SetPhoto(QWidget* photo) { photo_ = photo; }
    // Applies the rule to window and to every child it holds now. Movement
    // counts in the coordinates of the watched window that it happens in, so
    // one rule can watch several windows (the saver and its black covers of
    // the other monitors).
    void Watch(QWidget* window);

    // Hides the photo, shows the pointer again and ends the program (once).
    void EndSaver();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* WatchedWindowOf(const QWidget* widget) const;
    // A report of the pointer at a place in a watched window (global on the
    // screen): the exit rule's movement report, or, at the screen's place of
    // the report before it, only the place recorded in this window.
    void Report(QPointF place, QPointF global);

    core::AppState& state_;
    QPointer<QWidget> photo_;
    QList<QPointer<QWidget>> windows_;
    // The screen's twip of the last report, once there is one.
    std::optional<QPoint> screenPlace_;
    bool ended_ = false;
};

} // namespace saver
