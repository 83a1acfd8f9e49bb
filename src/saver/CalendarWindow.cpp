/*
 * Shows one month as a photo beside a grid of days, modally, until the user leaves it. The two
 * entry functions at the end choose a month and an opening photo, then Open builds the window,
 * colours it and shows it. shown_ holds the month on display: paging and the search dialog change
 * it through StepCalendarMonth, which picks a photo and then rewrites the title and the grid.
 * Places are given to layout_ in design units and laid out at scale_, so a new saver area needs
 * only a new scale and another layout.
 */
#include "saver/CalendarWindow.h"

#include "dialogs/SearchDialog.h"
#include "platform/EndProgram.h"
#include "saver/BackgroundColour.h"
#include "saver/ShowSaver.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>

namespace saver {

namespace {

// Page effects of the photo: the first photo is peeled in, the paging
// buttons turn the page back or forward. The effect stays set for later
// changes.
constexpr int kOpeningEffect = 98;
constexpr int kPrevEffect = 100;
constexpr int kNextEffect = 101;
constexpr int kEffectQuarterSeconds = 5;
constexpr int kEffectGrain = 5;

// The day grid: cell k at column k % 7 and row k / 7; the weekday headers
// share its columns.
constexpr int kGridLeft = 4680, kColumnStep = 660, kCellWidth = 675;
// The headers end at 1260 + 435 = 1695, 15 units into the first row of days. Day cells overlap
// their neighbours by the same 15, being 675 wide at a step of 660 and 615 high at a step of 600.
constexpr int kHeaderTop = 1260, kHeaderHeight = 435;
constexpr int kDaysTop = 1680, kRowStep = 600, kDayHeight = 615;
constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr double kLabelPoints = 15;
constexpr double kDayPoints = 24;

// The member pointer lets one loop in the constructor create each button and store it in its own
// field, so a new button needs a row here and a connect there.
struct ButtonPlace {
    ui::LabelButton* CalendarWindow::*button;
    const char* caption;
    ui::Place place;
};
constexpr ButtonPlace kButtons[] = {
    {&CalendarWindow::btnSearch, "Search", {8340, 6000, 1095, 435}},
    {&CalendarWindow::btnPrev, "Prev Month", {4620, 6600, 1755, 435}},
    {&CalendarWindow::btnNext, "Next Month", {6480, 6600, 1755, 435}},
    {&CalendarWindow::btnDone, "Return", {8340, 6600, 1095, 435}},
};

// The window's own thin border, visible over the black backdrop.
const QColor kBorder = ui::kFace;

// Changes a copy of the label's palette, so that the black background set by MakeLabel survives
// each new text colour.
void SetTextColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// A label of the window: black background, blue Arial bold, centred.
QLabel* MakeLabel(QWidget* parent, ui::ScaledLayout& layout, ui::Place place, const QString& text,
                  double points) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::DesignFont("Arial", points, true));
    layout.Add(*label, place, points);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    SetTextColour(*label, ui::kBlueText);
    return label;
}

} // namespace

// The children belong to the window through Qt's parent link, so the raw pointers kept here need
// no delete. ApplyScale comes last because it lays out what has been added to layout_ by then.
CalendarWindow::CalendarWindow(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::CalendarWindow), ui::WindowFrame::Borderless,
                  parent),
      session_(session), scale_(SaverScaleFor(session, SaverAreaSize(session))) {
    // Tells Qt not to clear the window before painting, which holds only as long as paintEvent
    // fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
    // bring the focus back on a plain move.
    setMouseTracking(true);

    IMGCalGirl = new ui::ImageBox(this);
    layout_.Add(*IMGCalGirl, {240, 180, core::kPhotoBoxSize.width, core::kPhotoBoxSize.height});
    QPalette black = IMGCalGirl->palette();
    black.setColor(QPalette::Window, Qt::black);
    IMGCalGirl->setPalette(black);
    IMGCalGirl->SetFill(true);
    IMGCalGirl->SetEffect(kOpeningEffect, kEffectQuarterSeconds, kEffectGrain);

    FldDate = MakeLabel(this, layout_, {4680, 840, 4635, 435}, "", kLabelPoints);
    for (int i = 0; i < int(fldHeader.size()); ++i) {
        fldHeader[i] = MakeLabel(
            this, layout_, {kGridLeft + kColumnStep * i, kHeaderTop, kCellWidth, kHeaderHeight},
            kWeekdays[i], kLabelPoints);
    }
    for (int k = 0; k < core::kDayCells; ++k) {
        // Cell 9, for example, is in column 2 and row 1: left 4680 + 2 * 660 = 6000, top 1680 +
        // 600 = 2280.
        fldCalDay[k] = MakeLabel(this, layout_,
                                 {kGridLeft + kColumnStep * (k % 7), kDaysTop + kRowStep * (k / 7),
                                  kCellWidth, kDayHeight},
                                 "", kDayPoints);
    }

    for (const ButtonPlace& b : kButtons) {
        auto* button = new ui::LabelButton(b.caption, this);
        button->setFont(ui::DesignFont("Arial", kLabelPoints, true));
        layout_.Add(*button, b.place, kLabelPoints);
        this->*b.button = button;
    }
    connect(btnSearch, &ui::LabelButton::clicked, this, &CalendarWindow::Search);
    connect(btnPrev, &ui::LabelButton::clicked, this, &CalendarWindow::Prev);
    connect(btnNext, &ui::LabelButton::clicked, this, &CalendarWindow::Next);
    connect(btnDone, &ui::LabelButton::clicked, this, &CalendarWindow::Done);

    // The focus holder lies outside the visible area and takes the keyboard.
    focObject = new QLineEdit(this);
    layout_.Add(*focObject, {11640, 1500, 915, 495});
    focObject->setFocus();
    ApplyScale();
}

void CalendarWindow::ApplyScale() {
    ScaleTo(scale_);
    layout_.LayOut(scale_);
}

// The scale is renewed first, since both the size and the place depend on it. Only a window
// embedded in another is moved here; a top-level one keeps its position.
void CalendarWindow::FitSaverArea(QSize area) {
    scale_ = SaverScaleFor(session_, area);
    ApplyScale();
    if (!isWindow()) move(SaverWindowPlace(session_, core::WindowId::CalendarWindow, scale_));
}

// Takes the photo from the caller instead of drawing one for the month, as StepCalendarMonth does.
// shown_ must be set before the title and grid are written from it.
void CalendarWindow::ShowFirstMonth(core::MonthYear shown, const std::string& photo) {
    shown_ = shown;
    ShowPhoto(photo);
    ShowTitleAndGrid();
}

void CalendarWindow::StepCalendarMonth(int direction) {
    shown_ = core::StepMonth(shown_, direction);
    ShowPhoto(core::MonthPhoto(session_.calendar, session_.installation.PhotoFiles, shown_,
                               session_.random));
    ShowTitleAndGrid();
}

void CalendarWindow::ShowMonth(int month, int year) {
    if (month < 1 || month > 12 || year < core::kFirstCalendarYear ||
        year > core::kLastCalendarYear)
        return;
    // Starts one month early so that the step forward lands on the month asked for: for March,
    // month 2 is set and stepped to 3. January starts from month 0 of the same year, not from
    // December of the year before. A month or year out of range has already returned, leaving the
    // display as it was.
    shown_ = {month - 1, year};
    StepCalendarMonth(1);
}

void CalendarWindow::ShowPhoto(const std::string& photo) {
    if (!photo.empty()) {
        // A photo that cannot be read shows as the box's missing picture.
        IMGCalGirl->LoadPicture(photo);
        return;
    }
    // No photo: the area shows the box's black.
    IMGCalGirl->Clear();
}

void CalendarWindow::ShowTitleAndGrid() {
    FldDate->setText(QString::fromStdString(core::MonthTitle(shown_)));
    const core::DayGrid grid = core::MonthGrid(shown_, session_.clock.Today());
    // Every cell gets its text, colour and visibility anew, so nothing of the month shown before
    // stays behind.
    for (int k = 0; k < core::kDayCells; ++k) {
        const core::DayCell& cell = grid[k];
        QLabel& label = *fldCalDay[k];
        label.setText(QString::fromStdString(cell.text));
        SetTextColour(label, cell.red ? ui::kRedText : ui::kBlueText);
        label.setVisible(cell.visible);
    }
}

void CalendarWindow::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    repaint();
}

void CalendarWindow::Click(ui::LabelButton& button, const std::function<void()>& action) {
    ui::RunClick(
        session_.pointer, button, [this] { session_.cues.PlayClick(); }, action);
}

void CalendarWindow::Next() {
    Click(*btnNext, [this] {
        // Set before the step, because the step loads the photo that the effect is for. A later
        // ShowMonth sets no effect and so reuses the last one.
        IMGCalGirl->SetEffect(kNextEffect, kEffectQuarterSeconds, kEffectGrain);
        StepCalendarMonth(1);
    });
}

void CalendarWindow::Prev() {
    Click(*btnPrev, [this] {
        IMGCalGirl->SetEffect(kPrevEffect, kEffectQuarterSeconds, kEffectGrain);
        // Direction 2 goes back a month, where 1 goes forward; it is not a count of months.
        StepCalendarMonth(2);
    });
}

void CalendarWindow::Search() {
    // The search dialog steers this window through ShowMonth.
    Click(*btnSearch, [this] {
        dialogs::SearchFromCalendar(session_, shown_.month, shown_.year, *this, this);
    });
}

// Also reached from the Enter keys, which thus go through the same click handling as the mouse.
// With ConfigMode 1 only this window closes; otherwise the whole program ends.
void CalendarWindow::Done() {
    Click(*btnDone, [this] {
        if (session_.ConfigMode == 1)
            Finish();
        else
            platform::EndProgram(0);
    });
}

void CalendarWindow::keyPressEvent(QKeyEvent* event) {
    // Enter, from either key, acts as "Return"; other keys do nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Done();
    else
        event->ignore();
}

void CalendarWindow::mouseMoveEvent(QMouseEvent*) {
    focObject->setFocus();
}

void CalendarWindow::paintEvent(QPaintEvent*) {
    // The border as a frame of filled pixels: whole at any device pixel ratio.
    QPainter painter(this);
    painter.fillRect(rect(), kBorder);
    // Leaves one logical pixel of the border colour on each side: a window of 800 by 600 gets an
    // inner area of 798 by 598.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), background_);
}

namespace {

// The window lives on the stack, so it is gone once the modal call returns. Its colour, month and
// photo are set before it shows, so that the first paint already has them.
void Open(core::Session& session, core::MonthYear shown, const std::string& photo,
          QWidget* parent) {
    CalendarWindow window(session, parent);
    KeepInsideBackdrop(session, window);
    if (session.settings.BackgroundsOn == 1) {
        ApplyBackgroundColour(session.settings, core::ColouredWindow::Calendar,
                              [&window](const QColor& c) { window.SetBackgroundColour(c); });
    }
    window.ShowFirstMonth(shown, photo);
    // From the editor at its centred place on the desktop; in the saver in
    // the middle of its area, at its scale.
    const core::WindowId id = core::WindowId::CalendarWindow;
    if (session.ConfigMode == 1)
        ui::ShowModal(window, session, id);
    else
        ui::ShowModalAt(window, session, SaverWindowPlace(session, id, window.Scale()));
}

core::MonthYear CurrentMonth(const core::Session& session) {
    const core::Date today = session.clock.Today();
    return {today.month, today.year};
}

} // namespace

void OpenCalendar(core::Session& session, int item, int /*fromSaver*/, QWidget* parent) {
    Open(
        session, CurrentMonth(session),
        core::OpeningPhoto(session.calendar, session.installation.PhotoFiles, item, session.random),
        parent);
}

void OpenCalendarAt(core::Session& session, std::string_view caption, int calendarLink,
                    QWidget* parent) {
    // A caption that yields no month falls back to the current one. The link only chooses the
    // opening photo and has no say in the month.
    Open(session, core::CaptionMonth(caption).value_or(CurrentMonth(session)),
         core::OpeningPhoto(session.calendar, session.installation.PhotoFiles, calendarLink,
                            session.random),
         parent);
}

} // namespace saver
