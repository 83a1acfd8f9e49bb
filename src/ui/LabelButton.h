#pragma once
// The label button of the classic look: a text label with a 3-D bevel. Resting
// look: raised, blue text unless the button is given other colours; pressed
// look (while its action runs): sunk, red text unless given another;
// disabled: grey text, clicks ignored. Qt's button does the press and the
// release: a left press and a release over the button report clicked(), and
// so does Space while the button has the keyboard focus (reached by Tab; a
// dotted mark shows it).
#include "core/AppState.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>

namespace ui {

class LabelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LabelButton(const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
    // Pressed look (text style 1, red) or resting look (text style 2, blue).
    void SetPressedLook(bool pressed);
    bool PressedLook() const { return pressed_; }
    // The text colours of the resting and the pressed look.
    void SetColours(const QColor& resting, const QColor& pressed);
    QColor TextColour() const { return pressed_ ? pressedColour_ : restingColour_; }

protected:
    void paintEvent(QPaintEvent*) override;
    // The arrow keys are the window's, not a move of the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor restingColour_, pressedColour_;
    bool pressed_ = false;
};

// The standard click: hourglass pointer; pressed look, repainted at once; the
// click cue; the action; resting look; normal pointer. The button may be gone
// after the action (its window closed), which is handled.
void RunClick(core::PointerState& pointer, LabelButton& button,
              const std::function<void()>& playClick, const std::function<void()>& action);

} // namespace ui
