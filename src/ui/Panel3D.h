#pragma once
// The 3-D panel: a light grey container with a raised bevel and an optional
// caption, word-wrapped and centred in its caption area.
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ui {

class Panel3D : public QWidget {
    Q_OBJECT
public:
    explicit Panel3D(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetTextColour(const QColor& colour);
    // The part of the panel the caption is laid out in; the whole panel when empty.
    void SetCaptionArea(const QRect& area);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    QColor textColour_;
    QRect captionArea_;
};

} // namespace ui
