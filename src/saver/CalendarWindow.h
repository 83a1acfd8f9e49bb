#pragma once
// The monthly calendar window: the photo of the shown month, its name and
// year, and the day numbers laid out by weekday. The user pages with "Prev
// Month" and "Next Month" and leaves with "Return" or Enter: in configuration
// mode the window closes, otherwise (the calendar is the saver) the program
// ends. Mouse movement and other keys leave it open.
//
// The window has no frame of the window manager: over the saver's black
// backdrop a title bar would not belong, so it draws a thin line of its own
// around its black (or coloured) face.
//
// In the saver the window draws the design at the scale of the saver's area
// (saver/SaverArea.h): its controls, their fonts and its photo; clicks land
// on the controls where they are drawn.
#include "core/Calendar.h"
#include "core/Session.h"
#include "dialogs/SearchTarget.h"
#include "saver/SaverArea.h"
#include "ui/Dialog.h"
#include "ui/ImageBox.h"
#include "ui/LabelButton.h"
#include "ui/ScaledLayout.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <string>
#include <string_view>

namespace saver {

class CalendarWindow : public ui::FixedDialog, public dialogs::SearchTarget, public FitsSaverArea {
    Q_OBJECT
public:
    explicit CalendarWindow(core::Session& session, QWidget* parent = nullptr);

    // Shows a month with the given photo ("" leaves the photo area empty).
    void ShowFirstMonth(core::MonthYear shown, const std::string& photo);
    // Direction 1: the next month, any other value the previous one, with
    // that month's photo, title and day grid.
    void StepCalendarMonth(int direction);
    // The search dialog's way to show a month: from the month before it, one
    // step forward. Months outside 1 to 12 and years outside the calendar's
    // are ignored.
    void ShowMonth(int month, int year) override;

    void SetBackgroundColour(const QColor& colour);
    // In the saver the window draws the design at the scale of the saver's
    // area (1 from the editor); a new area lays it out again.
    const ui::PixelScale& Scale() const { return scale_; }
    void FitSaverArea(QSize area) override;
    QColor BackgroundColour() const { return background_; }
    core::MonthYear Shown() const { return shown_; }

    ui::ImageBox* IMGCalGirl;
    QLabel* FldDate;
    std::array<QLabel*, 7> fldHeader{};
    std::array<QLabel*, core::kDayCells> fldCalDay{};
    ui::LabelButton* btnSearch;
    ui::LabelButton* btnPrev;
    ui::LabelButton* btnNext;
    ui::LabelButton* btnDone;
    QLineEdit* focObject;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyScale();
    void ShowPhoto(const std::string& photo);
    void ShowTitleAndGrid();
    void Click(ui::LabelButton& button, const std::function<void()>& action);
    void Next();
    void Prev();
    void Search();
    void Done();

    core::Session& session_;
    ui::PixelScale scale_;
    ui::ScaledLayout layout_;
    core::MonthYear shown_;
    QColor background_ = Qt::black;
};

// Opens the calendar modally at the current month, with the photo of
// CalendarEntry item (0, or a number that names no entry: a random photo).
// StartSaver passes fromSaver 1. What "Return" does follows ConfigMode alone,
// so the flag changes nothing here; the editor opens at a cell through
// OpenCalendarAt.
void OpenCalendar(core::Session& session, int item, int fromSaver, QWidget* parent = nullptr);

// Opens the calendar modally at the month of an editor cell: its caption
// ("Mar 2027") and its calendar link (the CalendarEntry whose photo shows;
// 0: a random photo). A caption that names no month and year opens at the
// current month.
void OpenCalendarAt(core::Session& session, std::string_view caption, int calendarLink,
                    QWidget* parent = nullptr);

} // namespace saver
