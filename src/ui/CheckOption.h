#pragma once
// The check box and the option button of the classic look: a sunken white
// box (square with a tick, or round with a dot) and a caption in blue text on
// the light grey face, grey while disabled. A click on an enabled control
// ticks or unticks a check box, or selects an option button, and then
// reports clicked(); SetValue changes the state without a report (the
// window's own selections). Keeping one option of a group selected is the
// window's job. Qt's button does the press, the release and the state; Space
// clicks the control that has the keyboard focus (reached by Tab; a dotted
// mark round the caption shows it).
#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace ui {

class CheckOption : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Check, Option };

    CheckOption(Kind kind, const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
    // Ticked (check box) or selected (option button).
    void SetValue(bool value) { setChecked(value); }
    bool Value() const { return isChecked(); }
    // Blue while enabled, grey while disabled.
    QColor TextColour() const;

protected:
    void paintEvent(QPaintEvent*) override;
    // The arrow keys are the window's, not a move of the focus.
    void keyPressEvent(QKeyEvent* event) override;
    // A click unticks a ticked check box; an option stays selected.
    void nextCheckState() override;

private:
    QRect BoxRect() const;

    Kind kind_;
};

} // namespace ui
