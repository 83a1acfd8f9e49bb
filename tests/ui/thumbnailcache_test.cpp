/*
 * Checks which pictures the cache keeps and when it calls its reader again, using readers that
 * count their calls instead of opening files.
 */
#include "TestApp.h"
#include "ui/ThumbnailCache.h"

#include <QImage>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(ThumbnailCache, KeepsTheMostRecentlyUsedAndReadsTheOthersAgain) {
    TestApp();
    std::map<std::string, int> reads;
    ui::ThumbnailCache cache({6, 9}, 2, [&](const std::string& path) {
        ++reads[path];
        // 20 x 30 has the same 2:3 shape as the 6 x 9 cell, so scaling fills it without a border.
        QImage picture(20, 30, QImage::Format_ARGB32);
        picture.fill(path == "a" ? Qt::red : Qt::blue);
        return path == "bad" ? QImage() : picture;
    });
    const QImage a = cache.Picture("a");
    EXPECT_EQ(a.size(), QSize(6, 9)) << "scaled to the cell";
    EXPECT_EQ(a.format(), QImage::Format_RGB32);
    EXPECT_EQ(a.pixelColor(3, 4), QColor(Qt::red));
    cache.Picture("b");
    // Equal cache keys mean the same image data. This call also makes a more recent than b, which
    // decides what c pushes out.
    EXPECT_EQ(cache.Picture("a").cacheKey(), a.cacheKey()) << "kept, not read again";
    cache.Picture("c"); // b was used least recently: it goes
    EXPECT_EQ(cache.Size(), 2u);
    cache.Picture("a");
    EXPECT_EQ(reads["a"], 1);
    cache.Picture("b");
    EXPECT_EQ(reads["b"], 2);
    // One decode each for a, b and c, and a second for b.
    EXPECT_EQ(cache.Decodes(), 4u);
}

TEST(ThumbnailCache, AFileThatCannotBeReadIsTriedAgainOnlyAfterForgetFailures) {
    TestApp();
    int reads = 0;
    ui::ThumbnailCache cache({6, 9}, 8, [&](const std::string&) {
        ++reads;
        return QImage();
    });
    EXPECT_TRUE(cache.Picture("bad").isNull());
    EXPECT_TRUE(cache.Picture("bad").isNull());
    EXPECT_EQ(reads, 1);
    cache.ForgetFailures();
    // The failure was the sole entry, so forgetting it empties the cache.
    EXPECT_EQ(cache.Size(), 0u);
    cache.Picture("bad");
    EXPECT_EQ(reads, 2);
}

} // namespace
