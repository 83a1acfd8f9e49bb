#pragma once
// The saver's exit rule, applied to every saver window in one place: a click,
// a key that produces a character, or mouse movement to another whole twip
// (after the first report, which only records the position) ends the saver.
// Watching a window covers its child controls too: their clicks end the
// saver, and movement over them counts in the window's coordinates.
#include "core/AppState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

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

    core::AppState& state_;
    QPointer<QWidget> photo_;
    QList<QPointer<QWidget>> windows_;
    bool ended_ = false;
};

} // namespace saver
