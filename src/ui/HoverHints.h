#pragma once
// Hover hints for a window with a status line: moving the mouse over a control
// that has a hint shows the hint; moving over the window's bare face (no
// control under the mouse) shows a single space in black. Other controls
// leave the status line as it is.
#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

namespace ui {

class HoverHints : public QObject {
    Q_OBJECT
public:
    // show writes a hint into the status line: its colour first, then its text.
    using Show = std::function<void(const QString& text, const QColor& colour)>;

    HoverHints(QWidget& face, Show show);

    void Add(QWidget& control, const QString& text, const QColor& colour = QColor(0, 0, 0));
    // A hint whose text depends on the control's state when the mouse arrives.
    void Add(QWidget& control, std::function<QString()> text,
             const QColor& colour = QColor(0, 0, 0));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hint {
        std::function<QString()> text;
        QColor colour;
    };

    QWidget& face_;
    Show show_;
    std::map<QObject*, Hint> hints_;
};

} // namespace ui
