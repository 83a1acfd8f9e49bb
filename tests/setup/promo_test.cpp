/*
 * Exercises the promo window in two ways: built directly on the fixture's session, so its pages
 * and controls can be driven step by step, and opened through ShowPromo as a modal window. A modal
 * run has to be prepared first: WhenModalOpens takes the callback that inspects and closes the
 * window, and the assertions follow once ShowPromo has returned. The page pictures and the icon
 * are drawn without a window and judged by counting their colours.
 */
#include "SetupFixture.h"
#include "setup/Artwork.h"
#include "setup/InfoWindow.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <set>

namespace {

using setup::InfoWindow;
using setuptest::Click;
using setuptest::SetupTest;

using PromoTest = SetupTest;

TEST_F(PromoTest, TheWindowHasItsDesignedSizeAndPlace) {
    QPoint place;
    QSize size;
    // Set before ShowPromo, since the callback is what closes the window. Place and size are
    // copied while it is open and compared after ShowPromo returns.
    WhenModalOpens([&](QWidget* w) {
        place = w->pos();
        size = w->size();
        Click(static_cast<InfoWindow*>(w)->btnClose);
    });
    setup::ShowPromo(session, 0, true);
    // At 15 twips to the pixel, 9480 / 15 = 632 and 7365 / 15 = 491.
    EXPECT_EQ(size, QSize(632, 491)); // 9480 x 7365 twips
    EXPECT_EQ(place, ui::PixelPoint(session.positions[int(core::WindowId::InfoWindow)]));
}

TEST_F(PromoTest, ThePagesTurnBackAndForthWithinTheirNumber) {
    InfoWindow promo(session);
    promo.LoadPictures();
    promo.TurnTo(0);
    promo.show();
    EXPECT_FALSE(promo.btnBack->isEnabled());
    std::set<QString> titles;
    for (int page = 0; page < InfoWindow::kPages; ++page) {
        EXPECT_EQ(promo.Page(), page);
        EXPECT_EQ(promo.fldPageNumber->Text(), QString("Page %1 of 5").arg(page + 1));
        EXPECT_FALSE(promo.imgPage->Picture().isNull());
        titles.insert(promo.fldTitle->Text());
        EXPECT_FALSE(promo.fldText->text().isEmpty());
        // The comparison yields 1 or 0: one sound for each click on pages 0 to 3, none on page 4,
        // where Next is disabled. The loop therefore ends on the last page, not past it.
        EXPECT_EQ(HeardDuring([&] { Click(promo.btnNext); }), page < InfoWindow::kPages - 1);
    }
    EXPECT_EQ(promo.Page(), InfoWindow::kPages - 1);
    EXPECT_FALSE(promo.btnNext->isEnabled());
    // A set drops duplicates, so five entries mean that no two pages share a title.
    EXPECT_EQ(titles.size(), std::size_t(InfoWindow::kPages));
    QTest::keyClick(&promo, Qt::Key_Left);
    EXPECT_EQ(promo.Page(), 3);
    Click(promo.btnBack);
    EXPECT_EQ(promo.Page(), 2);
    QTest::keyClick(&promo, Qt::Key_Right);
    EXPECT_EQ(promo.Page(), 3);
    // Numbers out of range are clamped, not refused: 99 gives page 4 and -3 gives page 0.
    promo.TurnTo(99);
    EXPECT_EQ(promo.Page(), InfoWindow::kPages - 1);
    promo.TurnTo(-3);
    EXPECT_EQ(promo.Page(), 0);
}

TEST_F(PromoTest, TheImportPageGivesTheImportsButtonsAndTheInstallersCommand) {
    InfoWindow promo(session);
    promo.show();
    promo.TurnTo(InfoWindow::kImportPage);
    EXPECT_TRUE(promo.fldText->text().contains("<code>tessera-install --photos DIR</code>"));
    EXPECT_TRUE(promo.fldText->text().contains("<code>tessera-install --update</code>"));
    EXPECT_TRUE(promo.PictureLoaded(4));
    // The import's buttons, on this page only; Update Photos only for an
    // installation made from folders; the bar and Cancel only while one runs.
    EXPECT_TRUE(promo.btnChooseFolder->isVisible() && promo.btnChooseFolder->isEnabled());
    EXPECT_TRUE(promo.btnUpdatePhotos->isVisible());
    EXPECT_FALSE(promo.btnUpdatePhotos->isEnabled());
    EXPECT_FALSE(promo.barImport->isVisible());
    EXPECT_FALSE(promo.btnCancelImport->isVisible());
    // LoadPictures is not called in this test, so going straight to the import page must load
    // picture 4 and leave pictures 0 to 3 alone.
    for (int page = 0; page < 4; ++page) EXPECT_FALSE(promo.PictureLoaded(page)) << page;
    promo.TurnTo(0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             promo.btnChooseFolder, promo.btnUpdatePhotos, promo.barImport, promo.btnCancelImport})
        EXPECT_FALSE(control->isVisible());
}

TEST_F(PromoTest, EveryPageHasAPictureOfItsOwn) {
    // 4230 x 6300 twips are 282 x 420 pixels.
    const QSize size = ui::PixelRect(0, 0, 4230, 6300).size();
    std::vector<QImage> pictures;
    for (int page = 0; page < setup::kPagePictures; ++page) {
        const QImage picture = setup::DrawPagePicture(page, size);
        EXPECT_EQ(picture.size(), size);
        // Drawn, not a plain face: many colours.
        std::set<QRgb> colours;
        // Every seventh pixel each way is enough: 41 columns by 60 rows give 2460 samples.
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7) colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << page;
        // Compared with all the earlier pictures, so by the end each pair has been checked once.
        for (const QImage& other : pictures) EXPECT_NE(picture, other) << page;
        pictures.push_back(picture);
        // The same every time.
        EXPECT_EQ(setup::DrawPagePicture(page, size), picture) << page;
    }
    // Page 7 still gives an image, with plain grey at its middle, not a null one.
    const QImage none = setup::DrawPagePicture(7, QSize(10, 10));
    EXPECT_EQ(none.pixelColor(5, 5), QColor(192, 192, 192));
}

TEST_F(PromoTest, CloseEnterAndEscapeCloseTheWindow) {
    const std::function<void(InfoWindow*)> closers[] = {
        [](InfoWindow* w) { Click(w->btnClose); },
        [](InfoWindow* w) { QTest::keyClick(w, Qt::Key_Return); },
        [](InfoWindow* w) { QTest::keyClick(w, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        bool refused = false;
        WhenModalOpens([&](QWidget* w) {
            // Tried before the real closer: close() returns false when the window refuses the
            // close event, and the window must still be open for the closer to work on.
            refused = !w->close(); // the window manager cannot close it
            close(static_cast<InfoWindow*>(w));
        });
        setup::ShowPromo(session, 2, false);
        EXPECT_TRUE(refused);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PromoTest, TheIconIsAThirtyTwoPixelMosaic) {
    const QIcon icon = setup::TesseraIcon();
    // Required first, because a pixmap scaled from another size could blend in colours that are
    // not in the icon and upset the count below.
    ASSERT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image = icon.pixmap(32, 32).toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GE(colours.size(), 8u);
}

} // namespace
