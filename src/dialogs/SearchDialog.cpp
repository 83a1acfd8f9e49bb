/*
 * Asks for a month and year, or for a slot number, and hands the choice to the window that opened
 * the dialog. One of the Prepare methods must run before the dialog is shown: it sets the starting
 * values and remembers the target. The spin buttons then change the values kept here and their
 * labels, and OK passes them to the target and finishes. The three free functions at the end do
 * this in the right order for their callers.
 */
#include "dialogs/SearchDialog.h"

#include "core/Calendar.h"
#include "core/SearchSpin.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace dialogs {

using ui::PixelRect;

namespace {

constexpr double kTitlePoints = 9.75;
constexpr double kValuePoints = 15;
constexpr double kButtonPoints = 12;

// Both panels lie on the same spot, a little larger than the window.
constexpr int kPanelWidth = 4275, kPanelHeight = 1875;

// One label to build. The pointers to members name the panel that holds it and the field that
// receives it, so one loop can create labels for both panels. The place is measured inside the
// panel.
struct LabelPlace {
    ui::Panel3D* SearchDialog::*panel;
    ui::TextLabel* SearchDialog::*label;
    const char* text;
    double points;
    ui::Place place;
};
using D = SearchDialog;
constexpr LabelPlace kLabels[] = {
    {&D::frameSearchCal,
     &D::fldTitle,
     "Enter The Date To Find Below:",
     kTitlePoints,
     {540, 180, 3135, 315}},
    {&D::frameSearchCal, &D::fldMonth, "", kValuePoints, {780, 600, 1635, 495}},
    {&D::frameSearchCal, &D::fldYear, "", kValuePoints, {3120, 600, 975, 495}},
    {&D::frameSearchSaver,
     &D::fldSavTitle,
     "Enter The Photo To Find Below:",
     kTitlePoints,
     {540, 180, 3135, 315}},
    {&D::frameSearchSaver, &D::fldSavNum, "", kValuePoints, {2040, 600, 915, 495}},
};

struct SpinPlace {
    ui::Panel3D* SearchDialog::*panel;
    ui::SpinButton* SearchDialog::*spin;
    ui::Place place;
};
constexpr SpinPlace kSpins[] = {
    {&SearchDialog::frameSearchCal, &SearchDialog::spinMonth, {180, 600, 495, 495}},
    {&SearchDialog::frameSearchCal, &SearchDialog::spinYear, {2520, 600, 495, 495}},
    {&SearchDialog::frameSearchSaver, &SearchDialog::spinSave, {1380, 600, 495, 495}},
};

struct ButtonPlace {
    ui::Panel3D* SearchDialog::*panel;
    ui::LabelButton* SearchDialog::*button;
    const char* caption;
    ui::Place place;
};
constexpr ButtonPlace kButtons[] = {
    {&D::frameSearchCal, &D::btnXCancel, "Cancel", {180, 1200, 1035, 495}},
    {&D::frameSearchCal, &D::btnDoSearch, "OK", {3060, 1200, 1035, 495}},
    {&D::frameSearchSaver, &D::btnSavCancel, "Cancel", {180, 1200, 1035, 495}},
    {&D::frameSearchSaver, &D::btnSavOK, "OK", {3060, 1200, 1035, 495}},
};

} // namespace

SearchDialog::SearchDialog(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::SearchDialog), ui::WindowFrame::Titled,
                  parent),
      session_(session) {
    for (ui::Panel3D* SearchDialog::*panel :
         {&SearchDialog::frameSearchCal, &SearchDialog::frameSearchSaver}) {
        // The panels have to exist before the three loops below, which read them through p.panel
        // as the parents of the controls.
        this->*panel = new ui::Panel3D(this);
        (this->*panel)->setGeometry(PixelRect(0, 0, kPanelWidth, kPanelHeight));
    }
    for (const LabelPlace& p : kLabels) {
        auto* label = new ui::TextLabel(p.text, this->*p.panel);
        label->setGeometry(p.place.Pixels());
        label->setFont(ui::DesignFont("Arial", p.points, true));
        label->SetAlignment(Qt::AlignCenter);
        this->*p.label = label;
    }
    for (const SpinPlace& p : kSpins) {
        auto* spin = new ui::SpinButton(this->*p.panel);
        spin->setGeometry(p.place.Pixels());
        this->*p.spin = spin;
    }
    for (const ButtonPlace& p : kButtons) {
        auto* button = new ui::LabelButton(p.caption, this->*p.panel);
        button->setGeometry(p.place.Pixels());
        button->setFont(ui::DesignFont("Arial", kButtonPoints, true));
        this->*p.button = button;
    }
    // The month panel is the default. It is not hidden for the slot search either: the photo panel
    // was made later, so it lies above and covers it.
    frameSearchSaver->hide();

    // Down is a step of -1 and up a step of +1; what happens at the ends of a range is decided by
    // the core functions the handlers call.
    connect(spinMonth, &ui::SpinButton::SpinDown, this, [this] { SpinMonth(-1); });
    connect(spinMonth, &ui::SpinButton::SpinUp, this, [this] { SpinMonth(+1); });
    connect(spinYear, &ui::SpinButton::SpinDown, this, [this] { SpinYear(-1); });
    connect(spinYear, &ui::SpinButton::SpinUp, this, [this] { SpinYear(+1); });
    connect(spinSave, &ui::SpinButton::SpinDown, this, [this] { SpinSlot(-1); });
    connect(spinSave, &ui::SpinButton::SpinUp, this, [this] { SpinSlot(+1); });
    connect(btnDoSearch, &ui::LabelButton::clicked, this, &SearchDialog::MonthOk);
    connect(btnSavOK, &ui::LabelButton::clicked, this, &SearchDialog::SlotOk);
    connect(btnXCancel, &ui::LabelButton::clicked, this, [this] { Cancel(*btnXCancel); });
    connect(btnSavCancel, &ui::LabelButton::clicked, this, [this] { Cancel(*btnSavCancel); });
}

// The target is captured by reference and used when OK is pressed, so it must live as long as the
// dialog can be answered.
void SearchDialog::PrepareMonth(int month, int year, SearchTarget& calendar) {
    SetMonth(month, year);
    showMonth_ = [&calendar](int m, int y) { calendar.ShowMonth(m, y); };
}

void SearchDialog::PrepareMonth(int month, int year, PageTarget& editor) {
    SetMonth(month, year);
    showMonth_ = [&editor](int m, int y) { editor.FillCalendarPage(m, y); };
}

// Setting pages_ gives SlotOk its target, and showing the photo panel also makes Enter mean SlotOk
// instead of MonthOk.
void SearchDialog::PrepareSlot(int slot, PageTarget& editor) {
    slot_ = slot;
    fldSavNum->SetText(QString::number(slot));
    pages_ = &editor;
    frameSearchSaver->show();
}

void SearchDialog::SetMonth(int month, int year) {
    month_ = month;
    year_ = year;
    fldMonth->SetText(QString::fromStdString(core::MonthName(month)));
    fldYear->SetText(QString::number(year));
}

void SearchDialog::SpinMonth(int step) {
    month_ = core::SpinSearchMonth(month_, step);
    fldMonth->SetText(QString::fromStdString(core::MonthName(month_)));
    fldMonth->repaint();
    session_.cues.PlayClick();
}

// When the step gives no year, the value stays as it is and there is neither a repaint nor a click
// sound.
void SearchDialog::SpinYear(int step) {
    const std::optional<int> year = core::SpinSearchYear(year_, step);
    if (!year) return;
    year_ = *year;
    fldYear->SetText(QString::number(year_));
    fldYear->repaint();
    session_.cues.PlayClick();
}

void SearchDialog::SpinSlot(int step) {
    // The size of the arrangement is read at each step and bounds the slot number.
    slot_ = core::SpinSearchSlot(slot_, step, int(session_.saver.size()));
    fldSavNum->SetText(QString::number(slot_));
    fldSavNum->repaint();
    session_.cues.PlayClick();
}

void SearchDialog::Click(ui::LabelButton& button, const std::function<void()>& action) {
    ui::RunClick(
        session_.pointer, button, [this] { session_.cues.PlayClick(); }, action);
}

// The target is steered before Finish, so the opener shows the new month by the time the dialog
// goes. Without a prepared target OK just closes.
void SearchDialog::MonthOk() {
    Click(*btnDoSearch, [this] {
        if (showMonth_) showMonth_(month_, year_);
        Finish();
    });
}

void SearchDialog::SlotOk() {
    Click(*btnSavOK, [this] {
        if (pages_) pages_->FillSaverPage(slot_);
        Finish();
    });
}

void SearchDialog::Cancel(ui::LabelButton& button) {
    Click(button, [this] { Finish(); });
}

// isHidden tells whether the panel itself was hidden, so it gives the right panel even while the
// window is not on screen, where isVisible would be false for both. Other keys are dropped here
// and do not reach the base class.
void SearchDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    if (!frameSearchSaver->isHidden())
        SlotOk();
    else
        MonthOk();
}

namespace {

void Show(SearchDialog& window, core::Session& session) {
    ui::ShowModal(window, session, core::WindowId::SearchDialog);
}

} // namespace

void SearchFromCalendar(core::Session& session, int month, int year, SearchTarget& calendar,
                        QWidget* parent) {
    SearchDialog window(session, parent);
    window.PrepareMonth(month, year, calendar);
    Show(window, session);
}

void SearchCalendarView(core::Session& session, PageTarget& editor, QWidget* parent) {
    SearchDialog window(session, parent);
    const core::Date today = session.clock.Today();
    window.PrepareMonth(today.month, today.year, editor);
    Show(window, session);
}

// Slots count from 1, so the size is also the number of the last one: 12 entries open the dialog
// at 12. An empty arrangement opens it at 0.
void SearchSaverView(core::Session& session, PageTarget& editor, QWidget* parent) {
    SearchDialog window(session, parent);
    window.PrepareSlot(int(session.saver.size()), editor);
    Show(window, session);
}

} // namespace dialogs
