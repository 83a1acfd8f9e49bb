#pragma once
// The search dialog: a month and year to find (the month panel), or a slot
// of the saver arrangement (the photo panel on the same spot). OK steers the
// window that opened it, through SearchTarget (the calendar window) or
// PageTarget (the editor's matrix); Cancel changes nothing. Enter is the shown
// panel's OK.
#include "core/Session.h"
#include "dialogs/SearchTarget.h"
#include "ui/Dialog.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/SpinButton.h"
#include "ui/TextLabel.h"

#include <functional>

namespace dialogs {

class SearchDialog : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit SearchDialog(core::Session& session, QWidget* parent = nullptr);

    // The month panel with a month (1 to 12) and a year. OK shows that month
    // in the calendar window, or fills the editor's calendar page from it.
    void PrepareMonth(int month, int year, SearchTarget& calendar);
    void PrepareMonth(int month, int year, PageTarget& editor);
    // The photo panel over the month panel with a slot; OK fills the editor's
    // saver page from it.
    void PrepareSlot(int slot, PageTarget& editor);

    int Month() const { return month_; }
    int Year() const { return year_; }
    int Slot() const { return slot_; }

    ui::Panel3D* frameSearchCal;
    ui::TextLabel* fldTitle;
    ui::SpinButton* spinMonth;
    ui::TextLabel* fldMonth;
    ui::SpinButton* spinYear;
    ui::TextLabel* fldYear;
    ui::LabelButton* btnXCancel;
    ui::LabelButton* btnDoSearch;
    ui::Panel3D* frameSearchSaver;
    ui::TextLabel* fldSavTitle;
    ui::SpinButton* spinSave;
    ui::TextLabel* fldSavNum;
    ui::LabelButton* btnSavCancel;
    ui::LabelButton* btnSavOK;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetMonth(int month, int year);
    void SpinMonth(int step);
    void SpinYear(int step);
    void SpinSlot(int step);
    void MonthOk();
    void SlotOk();
    void Cancel(ui::LabelButton& button);
    void Click(ui::LabelButton& button, const std::function<void()>& action);

    core::Session& session_;
    int month_ = 0, year_ = 0, slot_ = 0;
    std::function<void(int month, int year)> showMonth_;
    PageTarget* pages_ = nullptr;
};

// The three ways in: the calendar window's Search at its shown month; the
// editor's Search in the calendar view (today's month) and in the saver view
// (the last slot). Each shows the dialog modally at its centred position.
void SearchFromCalendar(core::Session& session, int month, int year, SearchTarget& calendar,
                        QWidget* parent = nullptr);
void SearchCalendarView(core::Session& session, PageTarget& editor, QWidget* parent = nullptr);
void SearchSaverView(core::Session& session, PageTarget& editor, QWidget* parent = nullptr);

} // namespace dialogs
