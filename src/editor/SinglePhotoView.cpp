/*
 * Shows one photo of the installation in a modal window that a click or Enter closes.
 * ShowSinglePhoto builds the window, has ShowPhoto load and fit the picture, and only then shows
 * it.
 */
#include "editor/SinglePhotoView.h"

#include "ui/Look.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPainter>

namespace editor {

SinglePhotoView::SinglePhotoView(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::SinglePhotoView), ui::WindowFrame::Titled,
                  parent),
      session_(session) {
    setWindowTitle("      ");
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ui::kFace);
    setPalette(face);

    thePict = new ui::ImageBox(this);
    thePict->setGeometry(ui::PixelRect(0, 0, 4200, 6300));
    thePict->setPalette(face);
    thePict->SetFill(true);
    connect(thePict, &ui::ImageBox::Clicked, this, [this] { Finish(); });
}

// The result always has the size of area, and a null photo gives the plain face. A photo of 400 by
// 200 in an area of 280 by 420 is scaled to 280 by 140 and drawn at (0, 140).
QImage FitPhoto(const QImage& photo, QSize area, const QColor& face) {
    QImage fitted(area, QImage::Format_RGB32);
    fitted.fill(face);
    if (photo.isNull() || area.isEmpty()) return fitted;
    const QImage scaled = photo.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&fitted);
    painter.drawImage((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2,
                      scaled);
    return fitted;
}

void SinglePhotoView::ShowPhoto(int photoNumber) {
    const auto& photos = session_.installation.PhotoFiles;
    QImage photo;
    // Numbers start at 1, so 0 and negative ones are refused before the cast to an unsigned type.
    if (photoNumber >= 1 && std::size_t(photoNumber) <= photos.size())
        photo = ui::LoadPictureFile(photos[std::size_t(photoNumber) - 1]);
    // A null image is passed on unfitted, because FitPhoto would turn it into a blank face.
    thePict->SetPicture(photo.isNull() ? QImage() : FitPhoto(photo, thePict->size(), ui::kFace));
}

void SinglePhotoView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Finish();
}

void ShowSinglePhoto(core::Session& session, int photoNumber, QWidget* parent) {
    SinglePhotoView window(session, parent);
    window.ShowPhoto(photoNumber);
    ui::ShowModal(window, session, core::WindowId::SinglePhotoView);
}

} // namespace editor
