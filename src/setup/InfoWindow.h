#pragma once
// The information window: a few pages about Tessera, each a picture and a
// short text, with buttons to page back and forward and to close it.
#include "core/Session.h"
#include "platform/InstallerRun.h"
#include "ui/Dialog.h"
#include "ui/ImageBox.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/TextLabel.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <array>

namespace setup {

class InfoWindow : public ui::FixedDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 5;
    // The page about bringing photos in, with the import's controls.
    static constexpr int kImportPage = 4;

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
    // On the import page: a folder of pictures into the installation, and the
    // installation brought in step with its folders, in the background.
    ui::LabelButton* btnChooseFolder;
    ui::LabelButton* btnUpdatePhotos;
    ui::LabelButton* btnCancelImport;
    QProgressBar* barImport;
    ui::TextLabel* fldImportStatus;

    // Runs the installer with these arguments as the import buttons do.
    void StartImport(const QStringList& arguments);
    bool Importing() const { return importRun_->Running(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadPicture(int page);
    void Click(ui::LabelButton* button);
    void ChooseFolder();
    void ShowImportControls();
    void ImportFinished(bool ok, bool cancelled, const QString& summary, const QString& error);

    core::Session& session_;
    std::array<QImage, kPages> pictures_;
    int page_ = 0;
    platform::InstallerRun* importRun_;
};

// Opens the information window modally at its centred position at page,
// after drawing all its pictures when loadPictures is set.
void ShowPromo(core::Session& session, int page, bool loadPictures, QWidget* parent = nullptr);

} // namespace setup
