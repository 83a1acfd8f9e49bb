#pragma once
// The spin button: an up arrow over a down arrow, each on a bevelled face.
// Pressing an arrow reports SpinUp or SpinDown at once, and again while it is
// held on that arrow: after a first delay, then at a steady rate. The arrows
// are blue, grey while the control is disabled (it then ignores input).
// From the keyboard each arrow is a stop of Tab and Shift+Tab, marked with a
// dotted rectangle: Space presses it (again as the key repeats), and the Up
// and Down keys press the up and the down arrow.
#include <QTimer>
#include <QWidget>

namespace ui {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit SpinButton(QWidget* parent = nullptr);

    void SetRepeat(int delayMs, int intervalMs);
    QColor ArrowColour() const;
    // The arrow held down at present (none, up or down).
    enum class Arrow { None, Up, Down };
    Arrow Held() const { return held_; }
    // The arrow that Space presses while the control has the keyboard focus.
    Arrow FocusArrow() const { return focusArrow_; }

signals:
    void SpinUp();
    void SpinDown();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent*) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Arrow ArrowAt(QPoint point) const;
    QRect ArrowRect(Arrow arrow) const;
    void Report(Arrow arrow);
    void Repeat();
    void Release();

    QTimer repeat_;
    int delayMs_ = kRepeatDelayMs, intervalMs_ = kRepeatIntervalMs;
    Arrow held_ = Arrow::None;
    bool over_ = false; // the pointer is on the held arrow
    Arrow focusArrow_ = Arrow::Up;
    Arrow keyHeld_ = Arrow::None; // pressed by Space
};

} // namespace ui
