/*
 * Draws one line of text on a filled face, with setters that store a value and queue a repaint.
 */
#include "ui/TextLabel.h"

#include "ui/Look.h"

#include <QPainter>

namespace ui {

TextLabel::TextLabel(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), colour_(kBlueText) {}

void TextLabel::SetText(const QString& text) {
    text_ = text;
    update();
}

void TextLabel::SetTextColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void TextLabel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kFace);
    // TextSingleLine treats line breaks as spaces. FitFont and drawText share these flags and
    // rect(), so what was measured is what is drawn.
    const int flags = int(alignment_) | Qt::TextSingleLine;
    painter.setFont(FitFont(font(), rect(), flags, text_));
    painter.setPen(colour_);
    painter.drawText(rect(), flags, text_);
}

} // namespace ui
