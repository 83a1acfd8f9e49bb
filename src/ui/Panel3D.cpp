/*
 * Paints a raised grey face and, over it, the caption in the largest font that fits. The setters
 * only store a value and ask for a repaint; all layout happens in paintEvent.
 */
#include "ui/Panel3D.h"

#include "ui/Look.h"

#include <QPainter>

namespace ui {

Panel3D::Panel3D(QWidget* parent) : QWidget(parent), textColour_(kBlueText) {
    setAutoFillBackground(false);
}

void Panel3D::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Panel3D::SetTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void Panel3D::SetCaptionArea(const QRect& area) {
    captionArea_ = area;
    update();
}

void Panel3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kFace);
    DrawBevel(painter, rect(), Bevel::Raised);
    if (caption_.isEmpty()) return;
    // The margins keep the text off the two-pixel bevel: a 100 x 40 area leaves 88 x 34. Fitting
    // starts from the widget's own font at each paint, so a caption grows back when its area does.
    const QRect area = (captionArea_.isEmpty() ? rect() : captionArea_).adjusted(6, 3, -6, -3);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // A long caption (a deep folder path, say) gets a smaller font rather than
    // being cut off.
    painter.setFont(FitFont(font(), area, flags, caption_));
    painter.setPen(textColour_);
    painter.drawText(area, flags, caption_);
}

} // namespace ui
