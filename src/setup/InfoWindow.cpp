#include "setup/InfoWindow.h"

#include "setup/Artwork.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <algorithm>

namespace setup {

namespace {

using ui::PixelRect;

struct PageText {
    const char* title;
    const char* text; // rich text
};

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
     "<p>Tessera shows the photos of its installation folder. To make an installation from "
     "a folder of your own JPEG, PNG or BMP pictures, run this command in a terminal:</p>"
     "<p style=\"margin-left:12px\"><code>tessera-install --photos DIR TARGET</code></p>"
     "<p>DIR is the folder that holds your pictures; TARGET is a new (or empty) folder for "
     "the installation. The installer makes a photo and a thumbnail of every picture and "
     "records TARGET for the saver, so the next start of Tessera shows your photos.</p>"
     "<p>Then open Edit Photos to choose their order and the photo of each month.</p>"},
}};

static_assert(kPagePictures == InfoWindow::kPages, "a picture for every page");

} // namespace

InfoWindow::InfoWindow(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::InfoWindow), ui::WindowFrame::Titled, parent),
      session_(session) {
    setWindowTitle("About Tessera");
    framePage = new ui::Panel3D(this);
    framePage->setGeometry(PixelRect(0, 0, 9480, 6780));
    imgPage = new ui::ImageBox(framePage);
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
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ui::kFace);
    setPalette(face);

    connect(btnBack, &ui::LabelButton::clicked, this, [this] { Click(btnBack); });
    connect(btnNext, &ui::LabelButton::clicked, this, [this] { Click(btnNext); });
    connect(btnClose, &ui::LabelButton::clicked, this, [this] { Click(btnClose); });
}

void InfoWindow::LoadPicture(int page) {
    if (!PictureLoaded(page)) pictures_[std::size_t(page)] = DrawPagePicture(page, imgPage->size());
}

void InfoWindow::LoadPictures() {
    for (int page = 0; page < kPages; ++page) LoadPicture(page);
}

void InfoWindow::TurnTo(int page) {
    page_ = std::clamp(page, 0, kPages - 1);
    LoadPicture(page_);
    imgPage->SetPicture(pictures_[std::size_t(page_)]);
    fldTitle->SetText(kPageTexts[std::size_t(page_)].title);
    fldText->setText(kPageTexts[std::size_t(page_)].text);
    fldPageNumber->SetText(QString("Page %1 of %2").arg(page_ + 1).arg(kPages));
    btnBack->setEnabled(page_ > 0);
    btnNext->setEnabled(page_ < kPages - 1);
}

void InfoWindow::Click(ui::LabelButton* button) {
    if (!button->isEnabled()) return;
    ui::RunClick(
        session_.pointer, *button, [this] { session_.cues.PlayClick(); },
        [this, button] {
            if (button == btnBack) TurnTo(page_ - 1);
            if (button == btnNext) TurnTo(page_ + 1);
            if (button == btnClose) Finish();
        });
}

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

void ShowPromo(core::Session& session, int page, bool loadPictures, QWidget* parent) {
    InfoWindow window(session, parent);
    if (loadPictures) window.LoadPictures();
    window.TurnTo(page);
    ui::ShowModal(window, session, core::WindowId::InfoWindow);
}

} // namespace setup
