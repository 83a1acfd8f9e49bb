#include "TestApp.h"
#include "ui/CheckOption.h"
#include "ui/LabelButton.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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
            SCOPED_TRACE(testing::Message() << control->metaObject()->className() << ", " << c.what);
            control->resize(60, 25);
            control->setEnabled(c.enabled);
            control->show();
            QSignalSpy clicked(control.get(), &QAbstractButton::clicked);
            c.input(*control);
            EXPECT_EQ(clicked.count(), c.clicks);
        }
    }
}

} // namespace
