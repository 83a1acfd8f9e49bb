#pragma once
// The information window: a few pages about Tessera, each a picture and a
// short text, with buttons to page back and forward and to close it.
#include "core/Session.h"
#include "ui/Dialog.h"
#include "ui/ImageBox.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/TextLabel.h"

#include <QImage>
#include <QLabel>
#include <array>

namespace setup {

class InfoWindow : public ui::FixedDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 5;

    explicit InfoWindow(core::Session& session, QWidget* parent = nullptr);

    // Draws the pictures of every page now; a page whose picture was not
    // loaded draws it when it is first turned to.
    void LoadPictures();
    bool PictureLoaded(int page) const { return !pictures_[std::size_t(page)].isNull(); }
    // Shows page (clamped to the pages there are).
    void TurnTo(int page);
    int Page() const { return page_; }

    ui::Panel3D* framePage;
    ui::ImageBox* imgPage;
    ui::TextLabel* fldTitle;
    QLabel* fldText;
    ui::TextLabel* fldPageNumber;
    ui::LabelButton* btnBack;
    ui::LabelButton* btnNext;
    ui::LabelButton* btnClose;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadPicture(int page);
    void Click(ui::LabelButton* button);

    core::Session& session_;
    std::array<QImage, kPages> pictures_;
    int page_ = 0;
};

// Opens the information window modally at its centred position at page,
// after drawing all its pictures when loadPictures is set.
void ShowPromo(core::Session& session, int page, bool loadPictures, QWidget* parent = nullptr);

} // namespace setup
