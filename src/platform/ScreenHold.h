#pragma once
// The saver's hold on the screen, on X11: the program's windows stay above
// every other window, and the keyboard (and, where the pointer ends the saver,
// the pointer) is grabbed, so that no other program's window shows over the
// saver or takes its input, whatever has the focus. Another program's window
// that maps or rises goes under the saver's again at once; a grab that cannot
// be had yet (a window not shown yet, another program's grab) is tried again
// until it holds. The X server gives the grabs back when the program's
// connection closes, which every end of the program does (a key, a signal,
// a lost display). Without an X11 display it does nothing.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <vector>

namespace platform {

enum class HoldPointer { No, Yes };

class ScreenHold : public QObject, public QAbstractNativeEventFilter {
public:
    // base: the window under the program's others (the saver window, or the
    // backdrop behind the calendar and the mosaic); it takes the keyboard and
    // the pointer unless a modal window is open over it, which takes them
    // instead. The hold ends with base.
    ScreenHold(QWindow& base, HoldPointer pointer);
    ~ScreenHold() override;

    // The grabs are in place.
    bool Holding() const { return keyboardHeld_ && (!grabPointer_ || pointerHeld_); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Raises the program's windows over the others and grabs for the window in front.
    void Refresh();
    std::vector<QWindow*> Stack() const;
    void Grab(QWindow& front);
    // The root windows' children that hold the program's windows (their
    // window-manager frames, or themselves).
    void FindOwnRootChildren(const std::vector<QWindow*>& stack);
    bool OwnRootChild(std::uint32_t window) const;

    QPointer<QWindow> base_;
    bool grabPointer_;
    bool keyboardHeld_ = false;
    bool pointerHeld_ = false;
    QTimer refresh_;
    std::vector<std::uint32_t> roots_;        // the screens' root windows
    std::vector<std::uint32_t> watchedRoots_; // those whose children we watch for Qt
    std::vector<std::uint32_t> ownRootChildren_;
};

} // namespace platform
