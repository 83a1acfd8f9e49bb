#pragma once
// Pictures decoded once and kept scaled to a cell: the thumbnails of the
// pattern window, so that the births and sowings of a long run read each file
// once rather than at every birth, and the editor's strip and cell pictures.
// The cache holds a fixed number of pictures and lets the least recently used
// go first.
//
// Bound: 256 pictures of the pattern's 60 × 90 cell at 4 bytes a pixel are
// about 5.5 MB, whatever the size of the files; a cell of the screen's pixels
// at a larger scale takes the square of the scale times that (30 MB at 1920 x
// 1080), so the capacity shrinks to keep the same bound of pixels. An
// installation of up to 256 thumbnails is
// decoded once for the whole run; a larger one reads a thumbnail again only
// after 256 others were shown since, which costs one small file read, far
// below the half second between generations.
#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace ui {

class ThumbnailCache {
public:
    static constexpr std::size_t kCapacity = 256;
    // Reads the picture at a stored path; a null image when it cannot.
    using Loader = std::function<QImage(const std::string& storedPath)>;

    // cell: the size every picture is scaled to. loader: ui::LoadPictureFile
    // for the cell (an empty one too), or a test's that counts the reads.
    explicit ThumbnailCache(QSize cell, std::size_t capacity = kCapacity, Loader loader = {});
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;
    void SetLoader(Loader loader);
    // Another cell size: the pictures kept so far go, and the capacity
    // becomes the number of such cells that the pixels of the capacity's
    // 60 x 90 cells hold (at least one).
    void SetCell(QSize cell);
    QSize Cell() const { return cell_; }

    // The picture of a thumbnail file scaled to the cell, read on first use;
    // null when the file cannot be read. A failed file is not read again
    // until ForgetFailures.
    QImage Picture(const std::string& storedPath);
    // Lets the files that could not be read be tried again (the thumbnail
    // list was read again: a file may have been completed or replaced).
    void ForgetFailures();
    // Lets every picture go (the files may have been made again since).
    void Forget();

    std::size_t Size() const { return order_.size(); }
    std::size_t Capacity() const { return capacity_; }
    // Files read so far.
    std::size_t Decodes() const { return decodes_; }

private:
    using Entry = std::pair<std::string, QImage>;

    QSize cell_;
    std::size_t capacity_, fullCapacity_;
    Loader loader_;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t decodes_ = 0;
};

} // namespace ui
