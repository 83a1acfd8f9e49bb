#pragma once
// Answers to modal windows. A test sets the answer before the call that opens
// the window; the answer runs once the window's modal loop runs.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Runs input against the modal window that is about to open (null when none is).
inline void WhenModalOpens(std::function<void(QWidget*)> input) {
    QTimer::singleShot(0, [input] { input(QApplication::activeModalWidget()); });
}

// What becomes of a window that the answer has left open.
enum class IfLeftOpen { Close, FailAndClose };

// Runs input against the window of type W (a ui::FixedDialog) that is about
// to open modally, then closes the window if input did not, as ifLeftOpen
// says. When no W is open modally the test fails and every W is closed, so
// that the test cannot hang in a modal loop. `what` names the window in the
// failures: "the search dialog".
template <class W>
void AnswerModal(const char* what, IfLeftOpen ifLeftOpen, std::function<void(W&)> input) {
    QTimer::singleShot(0, [name = std::string(what), ifLeftOpen, input] {
        auto* open = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!open) {
            ADD_FAILURE() << name << " is not open modally";
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<W*>(widget)) other->Finish();
            return;
        }
        input(*open);
        if (!open->isVisible()) return;
        if (ifLeftOpen == IfLeftOpen::FailAndClose) ADD_FAILURE() << name << " stayed open";
        open->Finish();
    });
}
