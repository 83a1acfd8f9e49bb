#pragma once
// The label of the classic look: one line of text on the light grey face, in
// the colour it is given (blue unless told otherwise). A text too wide for the
// label is drawn in a smaller font rather than cut off.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ui {

class TextLabel : public QWidget {
    Q_OBJECT
public:
    explicit TextLabel(const QString& text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetTextColour(const QColor& colour);
    QColor TextColour() const { return colour_; }
    // Left and vertically centred unless told otherwise.
    void SetAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor colour_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace ui
