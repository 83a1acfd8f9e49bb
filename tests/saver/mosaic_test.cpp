/*
 * Tests the thumbnail pattern, a grid of cells in which a state of 0 is dead and a state k shows
 * thumbnail k of the window's list. Most tests go through MakeWindow, sow a pattern, set up the
 * background and then call NextGeneration by hand, so that they do not depend on the timer. What
 * should happen is worked out from the states, from the core rule run on a copy of the random
 * generator, or from a count of file reads. The last test runs the whole pattern over its backdrop
 * in a real event loop.
 */
#include "common/Layout.h"
#include "common/SessionFixture.h"
#include "core/Life.h"
#include "saver/Backdrop.h"
#include "saver/MosaicWindow.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using core::kLifeCells;

// An installation whose TNS folder holds thumbnails of distinct colours, with
// one tile picture; the saver runs in thumbnail mode.
class MosaicTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        clock.today = {2026, 12, 20};
        MakeFolders({"PHOTOS", "TNS", "DATA"});
        WriteThumbnails(6);
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(kTileColour);
        tile.save(dir.path() + "/DATA/tile4.bmp", "BMP");
        session.settings.DisplayMode = core::Thumbnails;
        // Backgrounds start off, so dead cells are black unless a test chooses otherwise.
        session.settings.BackgroundsOn = 0;
    }

    static inline const QColor kTileColour{10, 200, 30};
    // Thumbnail k (1-based, in name order) is filled with this colour.
    static QColor ThumbColour(int k) {
        // As 47 and 360 share no factor, the hues do not repeat within 360 files; thumbnail 8, for
        // example, gets 376 - 360 = 16. The colour is passed through RGB because a QColor in HSV
        // would not equal the one read from a pixel.
        return QColor(QColor::fromHsv((k * 47) % 360, 200, 255).rgb());
    }

    void WriteThumbnails(int count) {
        // Existing files of the same names are written again with the same colours, so raising the
        // count just adds files at the end.
        for (int k = 1; k <= count; ++k) {
            QImage thumb(62, 92, QImage::Format_RGB32);
            thumb.fill(ThumbColour(k));
            ASSERT_TRUE(thumb.save(ThumbFile(k), "BMP"));
        }
    }
    QString ThumbFile(int k) const {
        // Padded to three digits, as in t007.bmp, so that name order equals number order; without
        // the zeros t10 would sort before t2 and state k would no longer mean colour k.
        return dir.path() + QString("/TNS/t%1.bmp").arg(k, 3, 10, QChar('0'));
    }
    void EmptyThumbFolder() {
        for (const QString& name : QDir(dir.path() + "/TNS").entryList(QDir::Files))
            QFile::remove(dir.path() + "/TNS/" + name);
    }

    std::unique_ptr<saver::MosaicWindow> MakeWindow() {
        auto window = std::make_unique<saver::MosaicWindow>(session);
        // Wraps the ordinary loader to count reads by path. It is set before anything is sown, so
        // the first reads are counted too. The loader refers to the fixture, which outlives the
        // window.
        window->Thumbnails().SetLoader([this](const std::string& path) {
            ++reads[path];
            return ui::LoadPictureFile(path);
        });
        return window;
    }

    // What cell i shows once its change is over.
    static QColor Shown(saver::MosaicWindow& window, int i) {
        // Finishing the transition changes the cell, not just the reading of it: after this call
        // it rests on its final picture.
        window.Cell[i]->FinishEffect();
        const QImage frame = window.Cell[i]->Frame();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }
    // Every cell shows what its state says: thumbnail k, or the background.
    static void ExpectCellsShowStates(saver::MosaicWindow& window, const QColor& background) {
        // Relies on the list being the files t001, t002 and so on from the start, since it takes
        // the state as the number of the colour.
        for (int i = 0; i < kLifeCells; ++i) {
            const int k = window.States()[i];
            EXPECT_EQ(Shown(window, i), k ? ThumbColour(k) : background) << "cell " << i;
        }
    }

    // Reads of each thumbnail file by path, filled by the loader that MakeWindow sets.
    std::map<std::string, int> reads;
};

int LiveCount(const core::LifeCells& cells) {
    int n = 0;
    for (int s : cells) n += s != 0;
    return n;
}

TEST_F(MosaicTest, LayoutAtTheScaleOfTheScreen) {
    // The screen is 800 x 800: the window fits it at 1.25, or keeps the
    // design's size with the classic setting.
    for (const ScaleCase& s : kScalesOn800) {
        SCOPED_TRACE(s.scale);
        session.saverScale = s.setting;
        saver::MosaicWindow window(session);
        EXPECT_EQ(window.Scale().Factor(), s.scale);
        // At 1.25 the size is 800 x 599, as 479 * 1.25 = 598.75 is rounded.
        EXPECT_EQ(window.size(),
                  QSize(int(std::lround(640 * s.scale)), int(std::lround(479 * s.scale))));
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        // Ten cells make a row, so cell 49 is in row 4 and column 9: 300 + 9 * 900 = 8400 and 240
        // + 4 * 1320 = 5520. Columns step by exactly the width of a cell, while rows step by 30
        // twips less than its height and overlap a little.
        const TwipsPlace places[] = {
            {window.Cell[0], &window, {300, 240, 900, 1350}},
            {window.Cell[9], &window, {8400, 240, 900, 1350}},
            {window.Cell[10], &window, {300, 1560, 900, 1350}},
            {window.Cell[49], &window, {8400, 5520, 900, 1350}},
        };
        ExpectPlaces(places, s.scale);
        // Cells side by side stay side by side at any scale.
        EXPECT_EQ(window.Cell[1]->x(), window.Cell[0]->geometry().right() + 1);
        // The thumbnails are kept at the cell's pixels.
        EXPECT_EQ(window.Thumbnails().Cell(), window.Cell[0]->size());
        for (ui::ImageBox* cell : window.Cell) {
            EXPECT_EQ(cell->Effect(), 28);
            EXPECT_TRUE(cell->Fill());
        }
        EXPECT_EQ(window.timerGeneration->interval(), 500);
        // A new window is idle and dead: neither the timer nor the first pattern starts until
        // asked for.
        EXPECT_FALSE(window.timerGeneration->isActive());
        EXPECT_EQ(window.States(), core::LifeCells{});
    }
}

TEST_F(MosaicTest, SowingFillsAboutHalfTheCellsWithThumbnailsOfTheList) {
    int alive = 0;
    // One sowing has too few cells for a narrow check of the share. Over twelve windows the chance
    // variation is small compared with the margin of 0.1 on either side of a half.
    const int windows = 12;
    for (int w = 0; w < windows; ++w) {
        auto window = MakeWindow();
        window->SowPattern();
        ASSERT_EQ(window->tnList.size(), 6u);
        EXPECT_EQ(window->tnList.front(), "t001.bmp");
        alive += LiveCount(window->States());
        for (int k : window->States()) EXPECT_TRUE(k >= 0 && k <= 6);
        window->SetUpBackground();
        ExpectCellsShowStates(*window, Qt::black);
    }
    const double share = double(alive) / (windows * kLifeCells);
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 0.6);
}

TEST_F(MosaicTest, TheListIsReadAgainAtEverySowing) {
    auto window = MakeWindow();
    window->SowPattern();
    EXPECT_EQ(window->tnList.size(), 6u);
    WriteThumbnails(9);
    // Writing new files changes nothing by itself; the window keeps its list until it sows again.
    EXPECT_EQ(window->tnList.size(), 6u);
    window->SowPattern();
    EXPECT_EQ(window->tnList.size(), 9u);
    EXPECT_EQ(session.installation.ThumbFiles.size(), 0u) << "the window's own list";
}

// Each generation follows the rule on the states before it, sows again when
// nothing was born, and shows it: survivors keep their pictures, born and
// sown cells show their new thumbnail, the dead the background.
TEST_F(MosaicTest, GenerationsFollowTheRuleAndSowWhenNothingIsBorn) {
    auto window = MakeWindow();
    window->SowPattern();
    window->SetUpBackground();
    int sowings = 0, births = 0, survivors = 0;
    for (int generation = 0; generation < 200; ++generation) {
        // The expected states are worked out before the window moves, with the same core functions
        // and the same starting states.
        core::LifeCells expected = window->States();
        // A copy of the generator in its present state yields the numbers the window is about to
        // draw, without using them up. The copy has to be made anew before each generation.
        core::SeededRandom predicted = random.seeded;
        core::LifeMarks chosen;
        // The 6 is the number of thumbnails in the list. The step changes expected in place, and
        // the marks tell which cells were given a thumbnail; when nothing is born, the sowing
        // works on the same states and marks.
        const bool born = core::StepGeneration(expected, 6, predicted, chosen);
        if (!born) core::SowCells(expected, 6, predicted, chosen);
        (born ? births : sowings)++;

        std::array<qint64, kLifeCells> before{};
        // QImage's cache key changes when an image is replaced or altered, so an equal key means
        // the cell kept its picture and did not load the same one again.
        for (int i = 0; i < kLifeCells; ++i) before[i] = window->Cell[i]->Picture().cacheKey();
        const core::LifeCells old = window->States();
        window->NextGeneration();
        ASSERT_EQ(window->States(), expected) << generation;
        for (int i = 0; i < kLifeCells; ++i) {
            // A cell alive before and after may still have been sown afresh, in which case its
            // picture is allowed to change; only unmarked cells count as survivors.
            if (old[i] != 0 && expected[i] != 0 && !chosen.test(i)) {
                ++survivors;
                EXPECT_EQ(window->Cell[i]->Picture().cacheKey(), before[i]) << "survivor " << i;
            }
        }
        ExpectCellsShowStates(*window, Qt::black);
    }
    // The loop must have met enough of each kind of event, or its checks would have passed without
    // testing anything.
    EXPECT_GT(sowings, 5);
    EXPECT_GT(births, 5);
    EXPECT_GT(survivors, 50);
}

TEST_F(MosaicTest, EachThumbnailIsReadOnceAcrossManyGenerations) {
    auto window = MakeWindow();
    window->SowPattern();
    for (int generation = 0; generation < 500; ++generation) window->NextGeneration();
    // Six paths with one read each: every thumbnail was used at some time, and reading the list
    // again at a sowing did not throw away pictures already decoded.
    EXPECT_EQ(reads.size(), 6u);
    for (const auto& [path, count] : reads) EXPECT_EQ(count, 1) << path;
    EXPECT_EQ(window->Thumbnails().Decodes(), 6u);
}

TEST_F(MosaicTest, TheTimerIsOffWhileAGenerationRunsAndOnAfterIt) {
    // More thumbnails than the cache holds, so that generations keep reading files.
    EmptyThumbFolder();
    WriteThumbnails(300);
    auto window = MakeWindow();
    std::vector<bool> activeDuringRead;
    // Replaces the counting loader with one that notes the state of the timer at the moment a file
    // is read, which is a way to look inside a running generation.
    window->Thumbnails().SetLoader([&](const std::string& path) {
        activeDuringRead.push_back(window->timerGeneration->isActive());
        return ui::LoadPictureFile(path);
    });
    window->SowPattern();
    window->timerGeneration->start();
    // Reads up to here belong to the sowing and not to a generation, so they are left out of the
    // check.
    const std::size_t readsBefore = activeDuringRead.size();
    for (int generation = 0; generation < 40; ++generation) {
        window->NextGeneration();
        EXPECT_TRUE(window->timerGeneration->isActive());
        EXPECT_EQ(window->timerGeneration->interval(), 500);
    }
    // If the cache answered nearly everything, the loop below would have little or nothing to
    // check.
    ASSERT_GT(activeDuringRead.size(), readsBefore + 10);
    for (std::size_t r = readsBefore; r < activeDuringRead.size(); ++r)
        EXPECT_FALSE(activeDuringRead[r]) << "read " << r;
}

TEST_F(MosaicTest, TheTimerRunsGenerations) {
    auto window = MakeWindow();
    window->SowPattern();
    // Shortened from 500 ms to keep the test quick. The wait ends at the first change and gives up
    // after five seconds.
    window->timerGeneration->setInterval(5);
    window->timerGeneration->start();
    const core::LifeCells first = window->States();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->States() != first; }, 5000));
}

TEST_F(MosaicTest, AnEmptiedFolderLeavesEveryCellDeadUntilThumbnailsComeBack) {
    auto window = MakeWindow();
    window->SowPattern();
    window->SetUpBackground();
    ASSERT_GT(LiveCount(window->States()), 0);
    EmptyThumbFolder();
    // At the next sowing the list is empty: every cell dies and shows the background.
    int generation = 0;
    while (!window->tnList.empty() && generation++ < 500) window->NextGeneration();
    // Emptying the folder has no effect until a generation without births makes the window sow and
    // read its list again, so the number of steps is not known beforehand; the loop is limited to
    // 500.
    ASSERT_TRUE(window->tnList.empty());
    EXPECT_EQ(window->States(), core::LifeCells{});
    ExpectCellsShowStates(*window, Qt::black);
    for (int g = 0; g < 20; ++g) window->NextGeneration();
    EXPECT_EQ(window->States(), core::LifeCells{});
    // The timer has to keep running over a dead pattern, or thumbnails added later would not be
    // noticed.
    EXPECT_TRUE(window->timerGeneration->isActive());

    WriteThumbnails(3);
    // One generation is enough: with every cell dead nothing can be born, so it sows at once and
    // finds the three new files.
    window->NextGeneration();
    EXPECT_EQ(window->tnList.size(), 3u);
    EXPECT_GT(LiveCount(window->States()), 0);
    ExpectCellsShowStates(*window, Qt::black);
}

TEST_F(MosaicTest, AThumbnailThatCannotBeReadShowsTheMissingPictureInALiveCell) {
    EmptyThumbFolder();
    QFile bad(dir.path() + "/TNS/bad.bmp");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file starts like a bitmap but has no usable header after it, so it is listed as a
    // thumbnail and fails when loaded.
    bad.write("BM not a picture");
    bad.close();
    auto window = MakeWindow();
    window->SowPattern();
    window->SetUpBackground();
    ASSERT_GT(LiveCount(window->States()), 0);
    for (int i = 0; i < kLifeCells; ++i) {
        // Dead cells show the background and have no part in this check.
        if (window->States()[i] == 0) continue;
        EXPECT_TRUE(window->Cell[i]->Picture().isNull()) << i;
        EXPECT_EQ(Shown(*window, i), QColor(64, 64, 64)) << i;
    }
    // The first sowing and 50 generations, each of which may sow once, make at most 51 readings of
    // the list, and so at most 51 attempts at the single bad file.
    for (int g = 0; g < 50; ++g) window->NextGeneration();
    // Tried again only after the list was read again, not at every birth.
    EXPECT_LE(reads.begin()->second, 51);
    EXPECT_GE(reads.begin()->second, 1);
}

TEST_F(MosaicTest, BackgroundRules) {
    // The columns are BackgroundsOn, BackgroundKind and TileNumber, then whether the tile layer is
    // used and the colour expected around and behind the cells.
    const struct {
        const char* name;
        std::int16_t on, kind, tile;
        bool tiles;
        QColor background;
    } cases[] = {
        {"tile 4", 1, 0, 4, true, kTileColour},
        {"missing tile picture: black", 1, 0, 3, false, Qt::black},
        {"plain dark blue", 1, 0, 13, false, QColor(0, 0, 192)},
        {"plain orange", 1, 0, 17, false, QColor(255, 128, 0)},
        {"tile 20 is black", 1, 0, 20, false, Qt::black},
        {"tile 21 is nothing", 1, 0, 21, false, Qt::black},
        {"starfield: black, no stars here", 1, 1, 13, false, Qt::black},
        {"backgrounds off", 0, 0, 13, false, Qt::black},
        {"backgrounds off, tile", 0, 0, 4, false, Qt::black},
        {"only BackgroundsOn 1 counts as on", 2, 0, 13, false, Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.settings.BackgroundsOn = c.on;
        session.settings.BackgroundKind = c.kind;
        session.settings.TileNumber = c.tile;
        auto window = MakeWindow();
        window->SowPattern();
        window->SetUpBackground();
        // The window has not been shown, so isVisible would be false in any case; isVisibleTo asks
        // whether the tile layer would appear with it.
        EXPECT_EQ(window->fxTile->isVisibleTo(window.get()), c.tiles);
        if (c.tiles) EXPECT_EQ(window->fxTile->geometry(), window->rect());
        const QImage shot = window->grab().toImage();
        // Both points lie in the margin: at scale 1 the cells reach from (20, 16) to about (620,
        // 458) in a window of 640 x 479.
        EXPECT_EQ(shot.pixelColor(5, 5), c.background);
        EXPECT_EQ(shot.pixelColor(window->width() - 5, window->height() - 5), c.background);
        ExpectCellsShowStates(*window, c.background);
        // A cell that dies shows what lies under it.
        for (int g = 0; g < 10; ++g) window->NextGeneration();
        ExpectCellsShowStates(*window, c.background);
    }
}

TEST_F(MosaicTest, ExitOnInput) {
    const struct {
        const char* name;
        std::function<void(saver::MosaicWindow&)> input;
        bool ends;
    } cases[] = {
        {"shift", [](auto& w) { QTest::keyClick(&w, Qt::Key_Shift); }, false},
        {"arrow", [](auto& w) { QTest::keyClick(&w, Qt::Key_Down); }, false},
        {"function key", [](auto& w) { QTest::keyClick(&w, Qt::Key_F2); }, false},
        {"letter", [](auto& w) { QTest::keyClick(&w, Qt::Key_G); }, true},
        {"Escape", [](auto& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {"click on a cell",
         [](auto& w) {
             QTest::mouseClick(w.Cell[23], Qt::LeftButton, {}, {5, 5});
         },
         true},
        {"click between the cells",
         [](auto& w) {
             QTest::mouseClick(&w, Qt::LeftButton, {}, {5, 5});
         },
         true},
        {"still mouse",
         [](auto& w) {
             QTest::mouseMove(&w, {7, 7});
             QTest::mouseMove(&w, {7, 7});
         },
         false},
        {"the first movement only records the position",
         [](auto& w) {
             QTest::mouseMove(&w, {300, 200});
         },
         false},
        {"movement",
         [](auto& w) {
             // The first point is only recorded; the second differs from it by one pixel, which is
             // enough to end the saver.
             QTest::mouseMove(&w, {8, 8});
             QTest::mouseMove(&w, {8, 9});
         },
         true},
        {"movement over a cell counts in window coordinates",
         [](auto& w) {
             // The first point is given to the window and the second to the cell. Taken in the
             // window's coordinates they are one pixel apart, at 10 and 11 from the cell's left
             // edge.
             QTest::mouseMove(&w, w.Cell[5]->geometry().topLeft() + QPoint(10, 10));
             QTest::mouseMove(w.Cell[5], {11, 10});
         },
         true},
    };
    session.settings.BackgroundsOn = 1;
    session.settings.TileNumber = 4; // the tile layer lies over the window
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        // The rule remembers the last pointer position, so without a reset the first movement of a
        // case would be compared with one from the case before.
        session.exitRule = {};
        RestPointerAway();
        // Hidden beforehand, as in a running saver, so that the check below can see that ending
        // shows the pointer again and that ignored input leaves it hidden.
        platform::HidePointer(session.pointer);
        auto window = MakeWindow();
        window->SowPattern();
        window->SetUpBackground();
        window->show();
        c.input(*window);
        EXPECT_EQ(ends.size(), c.ends ? 1u : 0u);
        EXPECT_EQ(session.pointer.hidden, !c.ends);
    }
}

saver::MosaicWindow* OpenMosaicWindow() {
    // The window has the backdrop as parent but is still a window of its own, so it is among the
    // top-level widgets. Hidden ones are passed over, and the result is null when none is open.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<saver::MosaicWindow*>(widget);
            window && window->isVisible())
            return window;
    return nullptr;
}

TEST_F(MosaicTest, StartThumbnailPatternShowsTheWindowOverTheBackdropWhichEndsItOnInputToo) {
    session.settings.BackgroundsOn = 1;
    session.settings.TileNumber = 13;
    // A saved place away from the middle, to show that the pattern is centred on the screen
    // regardless of it.
    session.positions[int(core::WindowId::MosaicWindow)] = {1500, 900};
    // Recording the code is not enough here: StartThumbnailPattern returns only when the window
    // has finished, so the handler finishes it as well.
    platform::SetEndProgramHandler([this](int code) {
        ends.push_back(code);
        if (auto* open = OpenMosaicWindow()) open->Finish();
    });
    const struct {
        const char* input;
        std::function<void(QWidget& window, QWidget& backdrop)> give;
    } cases[] = {
        {"a letter on the window", [](QWidget& w, QWidget&) { QTest::keyClick(&w, Qt::Key_A); }},
        {"movement over the backdrop",
         [](QWidget&, QWidget& b) {
             // The window, 599 high, is centred on a screen of 800 and covers about y = 100 to
             // 700, so y = 760 is on the backdrop, as is the click at y = 30 below.
             QTest::mouseMove(&b, {20, 760});
             QTest::mouseMove(&b, {21, 760});
         }},
        {"a click on the backdrop",
         [](QWidget&, QWidget& b) {
             QTest::mouseClick(&b, Qt::LeftButton, {}, {780, 30});
         }},
    };
    for (const auto& c : cases) {
        ends.clear();
        session.exitRule = {};
        bool checked = false;
        // Queued before the pattern starts and run by its event loop, when the window is already
        // open.
        QTimer::singleShot(0, [&] {
            saver::MosaicWindow* window = OpenMosaicWindow();
            // A failed assertion leaves just this lambda. The flag then stays false, the
            // ten-second timer ends the window, and the test fails after the call.
            ASSERT_NE(window, nullptr);
            auto* backdrop = qobject_cast<saver::Backdrop*>(window->parentWidget());
            ASSERT_NE(backdrop, nullptr);
            EXPECT_TRUE(backdrop->isVisible());
            // In the middle of the screen (800 x 800) at its scale.
            EXPECT_EQ(window->size(), QSize(800, 599));
            EXPECT_NEAR(window->geometry().center().x(), 400, 1);
            EXPECT_NEAR(window->geometry().center().y(), 400, 1);
            EXPECT_TRUE(window->timerGeneration->isActive());
            EXPECT_GT(LiveCount(window->States()), 0);
            EXPECT_EQ(window->BackgroundColour(), QColor(0, 0, 192));
            checked = true;
            c.give(*window, *backdrop);
        });
        // Should the window not end, the test fails rather than hangs.
        QObject guard;
        // The guard is the timer's context object and is destroyed at the end of each pass, which
        // cancels the timer; otherwise it could finish the window of a later case.
        QTimer::singleShot(10000, &guard, [] {
            if (auto* open = OpenMosaicWindow()) open->Finish();
        });
        saver::StartThumbnailPattern(session);
        EXPECT_TRUE(checked) << c.input;
        // A single entry shows that the input, whether given to the window or to the backdrop,
        // asked for the end exactly once.
        EXPECT_EQ(ends, std::vector<int>{0}) << c.input;
    }
}

} // namespace
