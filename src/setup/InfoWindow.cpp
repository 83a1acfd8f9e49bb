/*
 * Shows the information pages in a modal window and lets the user import photos from the last one.
 * ShowPromo builds the window, turns to a page and runs it. Buttons and keys both go through
 * Click, which turns pages, closes, or starts and cancels an import. An import runs in importRun_,
 * whose signals move the bar and end in ImportFinished; success reloads the session's
 * installation. ShowImportControls works out the state of the buttons from page_ and the run, so
 * it is called after either changes.
 */
#include "setup/InfoWindow.h"

#include "setup/Artwork.h"

#include "core/InstallationChange.h"
#include "core/SystemFolders.h"
#include "dialogs/MessageWindow.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace setup {

namespace {

using ui::PixelRect;

// Both pointers refer to string literals, which last as long as the program, so nothing is copied
// or freed.
struct PageText {
    const char* title;
    const char* text; // rich text
};

// Indexed by page number, in step with the page pictures. The import controls belong to
// kImportPage, so moving a page here means moving its picture and that number as well.
const std::array<PageText, InfoWindow::kPages> kPageTexts{{
    {"Welcome to Tessera",
     "<p>A tessera is one small stone of a mosaic. Tessera the screen saver lays your "
     "photos out the same way: one at a time in the middle of the screen, floating across it, "
     "as the picture of the month on a wall calendar, or as a living mosaic of thumbnails.</p>"
     "<p>Choose how it shows them in the setup panel, rearrange them with Edit Photos, and "
     "press OK to keep your choice.</p>"
     "<p>Use Next to read on.</p>"},
    {"Photos that float",
     "<p><b>Centered Photos</b> shows one photo at a time in the middle of the screen. The "
     "next one comes in through one of about a hundred transition effects when Use Transitions "
     "is ticked.</p>"
     "<p><b>Floating Photos</b> lets the photo drift diagonally and bounce off the edges of "
     "the screen. Over tiles it leaves trails behind itself; over the starfield new stars keep "
     "appearing. Float Speed sets its pace, and Photo Acceleration makes it speed up and slow "
     "down at every bounce.</p>"},
    {"A calendar of your own",
     "<p><b>Calendar Viewer</b> turns the screen into a wall calendar: the photo you gave "
     "to this month above a grid of its days, with today in red.</p>"
     "<p>Which photo belongs to which month is up to you: open Edit Photos and drag a photo "
     "onto a month. Choose Tile picks the calendar's colour.</p>"},
    {"A mosaic that lives",
     "<p><b>Thumbnail Mosaic</b> lays small copies of your photos into a grid of ten by "
     "five and lets them live by the rules of Conway's Game of Life: a photo with two or three "
     "neighbours stays, a lonely or crowded one goes, and a new photo appears wherever exactly "
     "three meet.</p>"
     "<p>When a generation brings nothing new, the grid is sown afresh, so the pattern never "
     "stands still.</p>"},
    {"Bring your own photos",
     "<p>Tessera shows the photos of its installation folder. <b>Choose Folder...</b> "
     "brings in the pictures of a folder of yours and of its subfolders: JPEG, PNG, BMP, "
     "WebP, GIF, TIFF and more. The photos there already stay, with their places in your "
     "arrangements.</p>"
     "<p><b>Update Photos</b> brings the installation in step with its folders: new pictures "
     "join, changed ones are made again, and photos whose pictures are gone leave, with their "
     "places in the arrangements and sets.</p>"
     "<p>In a terminal the same is <code>tessera-install --photos DIR</code> and "
     "<code>tessera-install --update</code>.</p>"},
}};

static_assert(kPagePictures == InfoWindow::kPages, "a picture for every page");

} // namespace

// Builds the controls but leaves title, text and picture empty; TurnTo must follow before the
// window is shown. The widgets belong to their Qt parents and go with the window.
InfoWindow::InfoWindow(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::InfoWindow), ui::WindowFrame::Titled, parent),
      session_(session) {
    setWindowTitle("About Tessera");
    framePage = new ui::Panel3D(this);
    framePage->setGeometry(PixelRect(0, 0, 9480, 6780));
    imgPage = new ui::ImageBox(framePage);
    // The page pictures are drawn at this box's size, so it has to be set before the first
    // LoadPicture.
    imgPage->setGeometry(PixelRect(240, 240, 4230, 6300));
    imgPage->SetFill(true);
    fldTitle = new ui::TextLabel("", framePage);
    fldTitle->setGeometry(PixelRect(4710, 240, 4530, 600));
    fldTitle->setFont(ui::DesignFont("Arial", 15, true));
    fldText = new QLabel(framePage);
    fldText->setGeometry(PixelRect(4710, 960, 4530, 5580));
    fldText->setFont(ui::DesignFont("Arial", 10, false));
    fldText->setWordWrap(true);
    fldText->setTextFormat(Qt::RichText);
    fldText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The command can be copied from the text.
    fldText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette text = fldText->palette();
    text.setColor(QPalette::WindowText, QColor(0, 0, 0));
    fldText->setPalette(text);

    btnBack = new ui::LabelButton("Back", this);
    btnBack->setGeometry(PixelRect(240, 6870, 1215, 375));
    btnNext = new ui::LabelButton("Next", this);
    btnNext->setGeometry(PixelRect(1575, 6870, 1215, 375));
    fldPageNumber = new ui::TextLabel("", this);
    fldPageNumber->setGeometry(PixelRect(3900, 6870, 1680, 375));
    fldPageNumber->setFont(ui::DesignFont("Arial", 9.75, true));
    fldPageNumber->SetAlignment(Qt::AlignCenter);
    btnClose = new ui::LabelButton("Close", this);
    btnClose->setGeometry(PixelRect(8025, 6870, 1215, 375));
    btnChooseFolder = new ui::LabelButton("Choose Folder...", framePage);
    btnChooseFolder->setGeometry(PixelRect(4710, 5040, 2175, 375));
    btnUpdatePhotos = new ui::LabelButton("Update Photos", framePage);
    btnUpdatePhotos->setGeometry(PixelRect(7065, 5040, 2175, 375));
    barImport = new QProgressBar(framePage);
    barImport->setGeometry(PixelRect(4710, 5580, 3195, 315));
    barImport->setTextVisible(false);
    btnCancelImport = new ui::LabelButton("Cancel", framePage);
    btnCancelImport->setGeometry(PixelRect(8025, 5550, 1215, 375));
    fldImportStatus = new ui::TextLabel("", framePage);
    fldImportStatus->setGeometry(PixelRect(4710, 6060, 4530, 480));
    fldImportStatus->setFont(ui::DesignFont("Arial", 9.75, true));
    // Made before ShowImportControls is called below, since that asks it whether a run is going
    // on.
    importRun_ = new platform::InstallerRun(this);
    connect(importRun_, &platform::InstallerRun::Progress, this, [this](int done, int total) {
        // The first report ends the busy display that StartImport set: 3 of 12 then fills a
        // quarter of the bar.
        barImport->setRange(0, total);
        barImport->setValue(done);
        fldImportStatus->SetText(QString("%1 of %2 pictures").arg(done).arg(total));
    });
    connect(importRun_, &platform::InstallerRun::Finished, this, &InfoWindow::ImportFinished);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ui::kFace);
    setPalette(face);

    connect(btnBack, &ui::LabelButton::clicked, this, [this] { Click(btnBack); });
    connect(btnNext, &ui::LabelButton::clicked, this, [this] { Click(btnNext); });
    connect(btnClose, &ui::LabelButton::clicked, this, [this] { Click(btnClose); });
    // button is captured by value, because the loop variable is gone by the time of a click.
    for (ui::LabelButton* button : {btnChooseFolder, btnUpdatePhotos, btnCancelImport})
        connect(button, &ui::LabelButton::clicked, this, [this, button] { Click(button); });
    ShowImportControls();
}

// Draws a page's picture at its first use and keeps it. It indexes pictures_ directly, so page
// must lie between 0 and kPages - 1.
void InfoWindow::LoadPicture(int page) {
    if (!PictureLoaded(page)) pictures_[std::size_t(page)] = DrawPagePicture(page, imgPage->size());
}

// Draws the pages ahead of time, so that turning to one later needn't wait for its picture.
void InfoWindow::LoadPictures() {
    for (int page = 0; page < kPages; ++page) LoadPicture(page);
}

void InfoWindow::TurnTo(int page) {
    // Out-of-range pages go to the nearest end: -1 becomes 0 and 7 becomes 4. The array accesses
    // below depend on this.
    page_ = std::clamp(page, 0, kPages - 1);
    LoadPicture(page_);
    imgPage->SetPicture(pictures_[std::size_t(page_)]);
    fldTitle->SetText(kPageTexts[std::size_t(page_)].title);
    fldText->setText(kPageTexts[std::size_t(page_)].text);
    fldPageNumber->SetText(QString("Page %1 of %2").arg(page_ + 1).arg(kPages));
    ShowImportControls();
}

// Sets each state outright and not by toggling, so calling it again does no harm.
void InfoWindow::ShowImportControls() {
    const bool page = page_ == kImportPage, running = importRun_->Running();
    // During a run both page buttons are off, which keeps the user on the page with the progress
    // bar and Cancel. The arrow keys obey too, as Click tests the button.
    btnBack->setEnabled(page_ > 0 && !running);
    btnNext->setEnabled(page_ < kPages - 1 && !running);
    for (QWidget* control :
         std::initializer_list<QWidget*>{btnChooseFolder, btnUpdatePhotos, fldImportStatus})
        control->setVisible(page);
    btnChooseFolder->setEnabled(!running);
    // Updating needs an installation made from folders, so the button stays off for others even
    // when nothing runs.
    btnUpdatePhotos->setEnabled(!running &&
                                core::MadeFromFolders(session_.installation.InstallDir));
    barImport->setVisible(page && running);
    btnCancelImport->setVisible(page && running);
}

void InfoWindow::ChooseFolder() {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = QFileDialog::getExistingDirectory(this, "Choose a Folder of Pictures",
                                                             start, QFileDialog::ShowDirsOnly);
    // An empty name means the dialog was cancelled; nothing is started.
    if (folder.isEmpty()) return;
    // Into the installation when it was made from folders (the folder joins
    // them), else into a new one in the user's data folder.
    QStringList arguments{"--photos", folder};
    const std::string& dir = session_.installation.InstallDir;
    // Trailing separators are cut off before the path is passed on: in photos/ the last other
    // character is at 5, so the first 6 are kept, giving photos.
    if (core::MadeFromFolders(dir))
        arguments << QString::fromStdString(dir.substr(0, dir.find_last_not_of("/\\") + 1));
    StartImport(arguments);
}

void InfoWindow::StartImport(const QStringList& arguments) {
    // When the run doesn't start, the bar, the text and the buttons stay as they were.
    if (!importRun_->Start(arguments)) return;
    barImport->setRange(0, 0); // busy until the first picture is counted
    fldImportStatus->SetText("Looking at the pictures...");
    ShowImportControls();
}

// Ends a run in one of three ways: cancelled, failed or done. The buttons are refreshed first, so
// they are right on the early returns too and while a message is open.
void InfoWindow::ImportFinished(bool ok, bool cancelled, const QString& summary,
                                const QString& error) {
    ShowImportControls();
    // Tested before ok, so that a run the user stopped isn't reported as a failure.
    if (cancelled) {
        fldImportStatus->SetText("Cancelled: the photos are as they were.");
        return;
    }
    if (!ok) {
        // Clears the progress text, which would otherwise still stand there after the message.
        fldImportStatus->SetText("");
        dialogs::ShowMessage("The photos could not be imported: " + error.toStdString(), session_);
        return;
    }
    fldImportStatus->SetText(summary);
    // The editor opened from now on, and the saver at its next start, show the new photos.
    if (const auto message = core::ReloadInstallation(core::WindowsFolder(), session_).fatal)
        dialogs::ShowMessage(*message, session_);
    // Refreshed once more because the reload can change InstallDir, and with it whether Update
    // Photos applies.
    ShowImportControls();
}

void InfoWindow::Click(ui::LabelButton* button) {
    // Keys come here without passing through the button, so a disabled one has to be refused here:
    // Left on the first page does nothing.
    if (!button->isEnabled()) return;
    // RunClick gets the sound and the action as two separate functions. The action captures button
    // by value, so it doesn't depend on this call's variables.
    ui::RunClick(
        session_.pointer, *button, [this] { session_.cues.PlayClick(); },
        [this, button] {
            if (button == btnBack) TurnTo(page_ - 1);
            if (button == btnNext) TurnTo(page_ + 1);
            if (button == btnClose) {
                // A running import is cancelled before the window finishes, as importRun_ belongs
                // to the window.
                importRun_->Cancel();
                Finish();
            }
            // The run may have ended by the time the action is carried out; the test keeps its
            // result text from being replaced by one that nothing would follow.
            if (button == btnCancelImport && importRun_->Running()) {
                fldImportStatus->SetText("Stopping...");
                importRun_->Cancel();
            }
            if (button == btnUpdatePhotos) {
                const std::string& dir = session_.installation.InstallDir;
                // Passes the installation's own folder without trailing separators, as
                // ChooseFolder does.
                StartImport({"--update", QString::fromStdString(
                                             dir.substr(0, dir.find_last_not_of("/\\") + 1))});
            }
            // The folder dialog opens once the click has run its course.
            if (button == btnChooseFolder) QTimer::singleShot(0, this, [this] { ChooseFolder(); });
        });
}

// Enter and Escape take the same way as the Close button, so they too cancel a running import.
void InfoWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Click(btnClose);
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        Click(btnBack);
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        Click(btnNext);
        break;
    default:
        break;
    }
}

// page may be out of range, since TurnTo limits it. loadPictures true draws the five pictures
// before the window appears; false draws each when its page is first turned to.
void ShowPromo(core::Session& session, int page, bool loadPictures, QWidget* parent) {
    InfoWindow window(session, parent);
    if (loadPictures) window.LoadPictures();
    // Fills in the page before the window is shown, so it doesn't open empty.
    window.TurnTo(page);
    ui::ShowModal(window, session, core::WindowId::InfoWindow);
}

} // namespace setup
