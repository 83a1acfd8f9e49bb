#pragma once
// Qt's scroll bar and list box, reached by Tab and marked with the classic
// dotted focus mark while they have the keyboard focus. The scroll bar moves
// with the arrow keys, Page Up and Page Down; the list box moves its
// selection with the arrow keys and reports Chosen on Space, the keyboard's
// double click.
#include <QListWidget>
#include <QScrollBar>

namespace ui {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

signals:
    void Chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
