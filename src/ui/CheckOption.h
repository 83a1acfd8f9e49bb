#pragma once
// The check box and the option button of the classic look: a sunken white
// box (square with a tick, or round with a dot) and a caption in blue text on
// the light grey face, grey while disabled. A click on an enabled control
// ticks or unticks a check box, or selects an option button, and then
// reports Clicked; SetValue changes the state without a report (the window's
// own selections). Keeping one option of a group selected is the window's job.
#include <QColor>
#include <QString>
#include <QWidget>

namespace ui {

class CheckOption : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Check, Option };

    CheckOption(Kind kind, const QString& caption, QWidget* parent = nullptr);

    Kind ControlKind() const { return kind_; }
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    // Ticked (check box) or selected (option button).
    void SetValue(bool value);
    bool Value() const { return value_; }
    // Blue while enabled, grey while disabled.
    QColor TextColour() const;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect BoxRect() const;

    Kind kind_;
    QString caption_;
    bool value_ = false;
    bool mouseDown_ = false;
};

} // namespace ui
