#pragma once
// The single-photo view: one photo of the installation at a larger size than
// its thumbnail. The photo keeps its proportions: it is scaled to fit inside
// the picture area, larger or smaller as needed, and centred on the light
// grey face. A click on the photo or Enter closes the view; nothing else does.
#include "core/Session.h"
#include "ui/Dialog.h"
#include "ui/ImageBox.h"

#include <QImage>
#include <QSize>

namespace editor {

class SinglePhotoView : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit SinglePhotoView(core::Session& session, QWidget* parent = nullptr);

    // Shows photo photoNumber (from 1) of the photo list; a number that names
    // no photo, or a file that cannot be read, shows the missing picture.
    void ShowPhoto(int photoNumber);

    ui::ImageBox* thePict;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::Session& session_;
};

// The photo scaled to fit inside area with its proportions kept, centred on a
// face of that size.
QImage FitPhoto(const QImage& photo, QSize area, const QColor& face);

// Opens the view modally at its centred position; returns when it closes.
void ShowSinglePhoto(core::Session& session, int photoNumber, QWidget* parent = nullptr);

} // namespace editor
