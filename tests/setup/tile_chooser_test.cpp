/*
 * Checks the tile chooser, a panel of fifteen cells laid over the setup panel, from opening to
 * pick. A test sets the display mode and tile number through Chooser, opens the chooser, then
 * looks at the cells' pictures, swatches and sunk state or clicks a cell and reads the session's
 * settings. Cell indexes count from 0 and stored tile numbers from 1, so cell 16 stands for tile
 * 17. Indexes 5 to 9 have no cell, which is why loops over all cells go through kCells.
 */
#include "SetupFixture.h"
#include "common/Layout.h"
#include "core/Backgrounds.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QFile>
#include <vector>

namespace {

using setup::Swatch;
using setup::TileChooser;
using setuptest::Click;
using setuptest::SetupTest;
using setuptest::TileColourOf;

// The cells in tile-number order: tile(0) .. tile(4), tile(10) .. tile(19).
const int kCells[] = {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Lets the core's colours be compared directly with swatch colours and grabbed pixels.
QColor Rgb(const core::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

class TileChooserTest : public SetupTest {
protected:
    // The settings are written before Open, so that the panel starts out with them. Each call
    // opens the panel again; use the reference from the latest call.
    TileChooser& Chooser(std::int16_t mode, std::int16_t tile) {
        session.settings.DisplayMode = mode;
        session.settings.TileNumber = tile;
        session.settings.BackgroundKind = 0;
        return *Open().frameTiles;
    }
    // What a cell shows in its middle.
    static QColor Shown(TileChooser& chooser, int i) {
        // The whole chooser is grabbed, not the cell alone: the picture and its swatch are
        // separate widgets in the same place, and an empty picture lets the swatch show through.
        // The cell's geometry is in the chooser's coordinates, so its centre can index the grab
        // directly.
        const QRect cell = chooser.tile[std::size_t(i)]->geometry();
        return chooser.grab().toImage().pixelColor(cell.center());
    }
};

TEST_F(TileChooserTest, FifteenCellsInThreeRowsOverTheWholePanel) {
    TileChooser& chooser = Chooser(core::Centered, 4);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.size(), ui::PixelRect(0, 0, 5955, 4095).size());
    // The gap between the picture row and the plain colours holds null pointers, so code that
    // walks the array must skip it.
    for (int i = 5; i < 10; ++i) EXPECT_EQ(chooser.tile[std::size_t(i)], nullptr);
    // Each cell's picture over its swatch, in rows of five 1140 twips apart.
    std::vector<TwipsPlace> places;
    for (int n = 0; n < 15; ++n) {
        const int i = kCells[n];
        // For n = 7 the column is 2 and the row 1, which puts cell 12 at 120 + 2280 = 2400 and 300
        // + 1200 = 1500 twips.
        const QRect cell(120 + 1140 * (n % 5), 300 + 1200 * (n / 5), 1095, 975);
        places.push_back({chooser.tile[std::size_t(i)], &chooser, cell});
        places.push_back({chooser.swatch[std::size_t(TileChooser::SwatchOf(i))], &chooser, cell});
    }
    ExpectPlaces(places);
    // The swatches are white until the chooser first sets their colours.
    for (Swatch* swatch : chooser.swatch) EXPECT_EQ(swatch->Colour(), QColor(255, 255, 255));
    // Swatches are numbered differently from cells: the plain colours come first, so cell 10 has
    // swatch 0 and cell 19 swatch 9, while cell 0 has swatch 10.
    EXPECT_EQ(TileChooser::SwatchOf(0), 10);
    EXPECT_EQ(TileChooser::SwatchOf(10), 0);
    EXPECT_EQ(TileChooser::SwatchOf(19), 9);
    chooser.OpenTileChooser();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.pos(), QPoint(0, 0));
}

TEST_F(TileChooserTest, RowZeroShowsTheTilePicturesOutsideCalendarMode) {
    for (std::int16_t mode : {core::Centered, core::Floating, core::Thumbnails}) {
        TileChooser& chooser = Chooser(mode, 4);
        chooser.OpenTileChooser();
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(chooser.tile[std::size_t(c)]->Picture().pixelColor(0, 0), TileColourOf(c + 1))
                << mode << " " << c;
            // Tile number 4 makes cell 3 the sunk one, so its middle is left out here; its picture
            // is still checked above.
            if (c != 3) EXPECT_EQ(Shown(chooser, c), TileColourOf(c + 1)) << mode << " " << c;
        }
    }
}

TEST_F(TileChooserTest, RowZeroShowsTheCalendarColoursInCalendarMode) {
    // Tile 20 is cell 19, so none of the row zero cells looked at here is sunk.
    TileChooser& chooser = Chooser(core::Calendar, 20);
    chooser.OpenTileChooser();
    for (int c = 0; c < 5; ++c) {
        // With no picture over it, the swatch must supply the colour seen in the cell.
        EXPECT_TRUE(chooser.tile[std::size_t(c)]->Empty()) << c;
        EXPECT_EQ(chooser.swatch[std::size_t(TileChooser::SwatchOf(c))]->Colour(),
                  Rgb(*core::CalendarColour(c + 1)));
        EXPECT_EQ(Shown(chooser, c), Rgb(*core::CalendarColour(c + 1))) << c;
    }
}

TEST_F(TileChooserTest, RowsOneAndTwoShowThePlainColours) {
    TileChooser& chooser = Chooser(core::Floating, 4);
    chooser.OpenTileChooser();
    for (int i = 10; i < 20; ++i) {
        EXPECT_TRUE(chooser.tile[std::size_t(i)]->Empty());
        EXPECT_EQ(Shown(chooser, i), Rgb(*core::TileColour(i + 1))) << i;
    }
    // A fixed value beside the loop, which takes its expected colours from the core's own table
    // and would not notice a change there.
    EXPECT_EQ(Shown(chooser, 12), QColor(0, 0, 192));
}

TEST_F(TileChooserTest, AMissingTilePictureShowsTheMissingPicture) {
    // Cell 1 shows tile2.bmp and cell 2 tile3.bmp. Both files are spoilt before the chooser opens,
    // because opening is when the pictures are loaded.
    ASSERT_TRUE(QFile::remove(dir.path() + "/DATA/tile2.bmp"));
    QFile damaged(dir.path() + "/DATA/tile3.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Starts with a bitmap's two signature letters, so the file has to be rejected for what
    // follows them.
    damaged.write("BM not a picture");
    damaged.close();
    // Tile 11 sinks cell 10 and leaves row zero flat for the colour checks.
    TileChooser& chooser = Chooser(core::Centered, 11);
    chooser.OpenTileChooser();
    for (int c : {1, 2}) {
        EXPECT_TRUE(chooser.tile[std::size_t(c)]->Missing()) << c;
        EXPECT_EQ(Shown(chooser, c), ui::kMissingFace) << c;
    }
    EXPECT_EQ(Shown(chooser, 0), TileColourOf(1));
    // A missing picture can still be picked.
    Click(chooser.tile[1]);
    EXPECT_EQ(session.settings.TileNumber, 2);
}

TEST_F(TileChooserTest, TheCurrentCellIsSunk) {
    // Tile 4 is cell 3. Numbers 6 and 10 fall in the gap, at indexes 5 and 9, and 0 and 99 lie
    // outside the range; -1 matches no cell, so all of them must then be flat.
    const std::pair<std::int16_t, int> cases[] = {{4, 3},  {1, 0},   {11, 10}, {20, 19},
                                                  {6, -1}, {10, -1}, {0, -1},  {99, -1}};
    for (const auto& [tileNumber, sunk] : cases) {
        TileChooser& chooser = Chooser(core::Centered, tileNumber);
        chooser.OpenTileChooser();
        for (int i : kCells)
            EXPECT_EQ(chooser.tile[std::size_t(i)]->Sunk(), i == sunk) << tileNumber << " " << i;
    }
}

TEST_F(TileChooserTest, PickingStoresTheNumberClosesAndReleasesThePictures) {
    TileChooser& chooser = Chooser(core::Centered, 4);
    chooser.OpenTileChooser();
    // While the click sounds the cell is sunk and the pointer is the hourglass.
    bool sunkMeanwhile = false;
    platform::PointerShape pointerMeanwhile{};
    // Recorded from within the sound, because by the time Click returns the chooser has closed and
    // both states are back to normal.
    onHeard = [&] {
        sunkMeanwhile = chooser.tile[16]->Sunk();
        pointerMeanwhile = session.pointer.shape;
    };
    EXPECT_EQ(HeardDuring([&] { Click(chooser.tile[16]); }), 1);
    // The callback refers to this test's local variables, so it is removed once the click is over.
    onHeard = nullptr;
    EXPECT_TRUE(sunkMeanwhile);
    EXPECT_EQ(pointerMeanwhile, platform::PointerShape::Hourglass);
    EXPECT_EQ(session.settings.TileNumber, 17);
    EXPECT_FALSE(chooser.isVisible());
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(chooser.tile[std::size_t(c)]->Empty()) << c;
    EXPECT_FALSE(chooser.tile[16]->Sunk());
    EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
    // Opened again, the pictures are loaded again and the new cell is sunk.
    chooser.OpenTileChooser();
    EXPECT_EQ(chooser.tile[0]->Picture().pixelColor(0, 0), TileColourOf(1));
    EXPECT_TRUE(chooser.tile[16]->Sunk());
    EXPECT_FALSE(chooser.tile[3]->Sunk());
}

TEST_F(TileChooserTest, PickingTheCurrentCellClicksStoresItAndCloses) {
    TileChooser& chooser = Chooser(core::Centered, 4);
    chooser.OpenTileChooser();
    // The current cell is no special case: picking it gives the click, the stored number and the
    // closing like any other.
    EXPECT_EQ(HeardDuring([&] { Click(chooser.tile[3]); }), 1);
    EXPECT_EQ(session.settings.TileNumber, 4);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_F(TileChooserTest, InFloatingModeThePickSetsTrailsOrTiles) {
    const std::pair<int, const char*> cases[] = {
        {0, "Trails"}, {4, "Trails"}, {10, "Tiles"}, {19, "Tiles"}};
    for (const auto& [i, caption] : cases) {
        // Starts on a tile of the other kind, so that the pick crosses over: cell 4 is picked from
        // tile 17, cell 19 from tile 4.
        TileChooser& chooser = Chooser(core::Floating, i < 10 ? 17 : 4);
        // Choose Tile is disabled in floating mode; the tiles option enables it.
        Click(panel->BGAnimate[0]);
        Click(panel->btnChooseTile);
        ASSERT_TRUE(chooser.isVisible());
        Click(chooser.tile[std::size_t(i)]);
        EXPECT_EQ(panel->BGAnimate[0]->Caption(), caption) << i;
    }
    // Other modes keep "Tiles" whatever the pick.
    TileChooser& chooser = Chooser(core::Centered, 17);
    chooser.OpenTileChooser();
    Click(chooser.tile[0]);
    EXPECT_EQ(panel->BGAnimate[0]->Caption(), "Tiles");
}

} // namespace
