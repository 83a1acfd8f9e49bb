#include "TestApp.h"
#include "ui/CheckOption.h"
#include "ui/ImageBox.h"
#include "ui/LabelButton.h"
#include "ui/SpinButton.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The classic controls that report a click: what counts as one.
TEST(Clickable, OnlyALeftPressAndReleaseOverAnEnabledControlIsAClick) {
    TestApp();
    const struct {
        const char* what;
        std::function<void(QAbstractButton&)> input;
        bool enabled;
        int clicks;
    } cases[] = {
        {"left click", [](QAbstractButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }, true, 1},
        {"right click", [](QAbstractButton& b) { QTest::mouseClick(&b, Qt::RightButton); }, true,
         0},
        {"released outside",
         [](QAbstractButton& b) {
             QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(b.width() + 20, 5));
         },
         true, 0},
        {"disabled", [](QAbstractButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }, false, 0},
    };
    const std::function<std::unique_ptr<QAbstractButton>()> controls[] = {
        [] { return std::make_unique<ui::LabelButton>("OK"); },
        [] { return std::make_unique<ui::CheckOption>(ui::CheckOption::Kind::Check, "Tiles"); },
        [] { return std::make_unique<ui::CheckOption>(ui::CheckOption::Kind::Option, "Tiles"); },
    };
    for (const auto& make : controls) {
        for (const auto& c : cases) {
            std::unique_ptr<QAbstractButton> control = make();
            SCOPED_TRACE(testing::Message()
                         << control->metaObject()->className() << ", " << c.what);
            control->resize(60, 25);
            control->setEnabled(c.enabled);
            control->show();
            QSignalSpy clicked(control.get(), &QAbstractButton::clicked);
            c.input(*control);
            EXPECT_EQ(clicked.count(), c.clicks);
        }
    }
}

// A window of controls in a row, as the program's windows hold them: the
// window itself has the focus until Tab moves it; it records the keys that
// reach it.
class KeyWindow : public QWidget {
public:
    KeyWindow() { resize(400, 40); }
    template <typename Control> Control* Add(Control* control) {
        control->setParent(this);
        control->setGeometry(10 + 70 * int(controls.size()), 5, 60, 30);
        controls.push_back(control);
        return control;
    }
    void Open() {
        setFocus();
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }
    std::vector<QWidget*> controls;
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Tab and Shift+Tab go through the enabled controls in their order, each
// spin button arrow a stop of its own, and Space works the one reached.
TEST(Clickable, TabReachesEveryEnabledControlAndSpaceWorksIt) {
    TestApp();
    KeyWindow window;
    auto* ok = window.Add(new ui::LabelButton("OK"));
    auto* grey = window.Add(new ui::LabelButton("Off"));
    auto* check = window.Add(new ui::CheckOption(ui::CheckOption::Kind::Check, "Tiles"));
    auto* option = window.Add(new ui::CheckOption(ui::CheckOption::Kind::Option, "Stars"));
    auto* spin = window.Add(new ui::SpinButton);
    grey->setEnabled(false);
    QSignalSpy okClicks(ok, &QAbstractButton::clicked),
        checkClicks(check, &QAbstractButton::clicked),
        optionClicks(option, &QAbstractButton::clicked), up(spin, &ui::SpinButton::SpinUp),
        down(spin, &ui::SpinButton::SpinDown);
    window.Open();
    EXPECT_EQ(QApplication::focusWidget(), &window);

    const auto space = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
    const auto tab = [](bool back = false) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab);
    };
    tab();
    EXPECT_EQ(QApplication::focusWidget(), ok);
    space();
    EXPECT_EQ(okClicks.count(), 1);
    tab(); // past the disabled button
    EXPECT_EQ(QApplication::focusWidget(), check);
    space();
    EXPECT_TRUE(check->Value());
    space();
    EXPECT_FALSE(check->Value());
    EXPECT_EQ(checkClicks.count(), 2);
    tab();
    space();
    space();
    EXPECT_TRUE(option->Value()); // an option stays selected
    EXPECT_EQ(optionClicks.count(), 2);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), spin);
    EXPECT_EQ(spin->FocusArrow(), ui::SpinButton::Arrow::Up);
    space();
    tab();
    EXPECT_EQ(QApplication::focusWidget(), spin);
    EXPECT_EQ(spin->FocusArrow(), ui::SpinButton::Arrow::Down);
    space();
    space();
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
    // Back the other way: the up arrow, then the option.
    tab(true);
    EXPECT_EQ(spin->FocusArrow(), ui::SpinButton::Arrow::Up);
    tab(true);
    EXPECT_EQ(QApplication::focusWidget(), option);
    // A mouse click clicks without taking the focus.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(okClicks.count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), option);
    EXPECT_TRUE(window.keys.empty());
}

// The dotted mark shows while a control has the keyboard focus and goes with
// it; it has black and white dots, so it shows on any face or picture.
TEST(Clickable, TheFocusMarkShowsOnlyWhileTheControlHasTheFocus) {
    TestApp();
    KeyWindow window;
    window.Add(new ui::LabelButton("OK"));
    window.Add(new ui::CheckOption(ui::CheckOption::Kind::Check, "Tiles"));
    window.Add(new ui::CheckOption(ui::CheckOption::Kind::Option, "Stars"));
    window.Add(new ui::SpinButton);
    // An image box takes the focus where its owner lets it (the editor's).
    window.Add(new ui::ImageBox)->setFocusPolicy(Qt::TabFocus);
    window.Open();
    for (QWidget* control : window.controls) {
        SCOPED_TRACE(control->metaObject()->className());
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        window.setFocus();
        const QImage after = control->grab().toImage();
        EXPECT_EQ(after, before);
        ASSERT_NE(focused, before);
        int black = 0, white = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == before.pixel(x, y)) continue;
                black += focused.pixel(x, y) == qRgb(0, 0, 0);
                white += focused.pixel(x, y) == qRgb(255, 255, 255);
            }
        EXPECT_GT(black, 10);
        EXPECT_GT(white, 0);
    }
}

// The arrow keys on a focused button or check box are the window's: they
// neither move the focus nor click.
TEST(Clickable, ArrowKeysOnAControlReachTheWindow) {
    TestApp();
    KeyWindow window;
    auto* ok = window.Add(new ui::LabelButton("OK"));
    auto* check = window.Add(new ui::CheckOption(ui::CheckOption::Kind::Check, "Tiles"));
    window.Open();
    for (QWidget* control : {static_cast<QWidget*>(ok), static_cast<QWidget*>(check)}) {
        control->setFocus(Qt::TabFocusReason);
        window.keys.clear();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(control, key);
        EXPECT_EQ(window.keys,
                  (std::vector<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}));
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    EXPECT_FALSE(check->Value());
}

} // namespace
