/*
 * Keeps scaled pictures in a list ordered by last use, with a map from path to list node for quick
 * lookup. Picture moves a hit to the front, or loads, scales and stores a miss. Both containers
 * must change together, since the map holds iterators into the list.
 */
#include "ui/ThumbnailCache.h"

#include "ui/Picture.h"

#include <algorithm>

namespace ui {

namespace {
// The pixels of the cell whose pictures the capacity counts.
constexpr std::size_t kCapacityCellPixels = 60 * 90;
} // namespace

ThumbnailCache::ThumbnailCache(QSize cell, std::size_t capacity, Loader loader)
    : capacity_(std::max<std::size_t>(1, capacity)), fullCapacity_(capacity_) {
    SetLoader(std::move(loader));
    SetCell(cell);
}

void ThumbnailCache::SetCell(QSize cell) {
    if (cell == cell_) return;
    cell_ = cell;
    order_.clear();
    index_.clear();
    // A 120 x 180 cell has four times the pixels of 60 x 90, so 256 becomes 64. Smaller cells
    // never raise the capacity above the full one.
    const std::size_t pixels = std::size_t(std::max(1, cell.width() * cell.height()));
    capacity_ =
        std::clamp<std::size_t>(fullCapacity_ * kCapacityCellPixels / pixels, 1, fullCapacity_);
}

// The default loader reads cell_ at each call, so SetCell need not replace it. It captures this,
// so a copied cache would use the other's cell.
void ThumbnailCache::SetLoader(Loader loader) {
    loader_ = std::move(loader);
    // The large copy where the cell has more pixels than the stored file.
    if (!loader_)
        loader_ = [this](const std::string& path) { return ui::LoadPictureFile(path, cell_); };
}

QImage ThumbnailCache::Picture(const std::string& storedPath) {
    if (const auto found = index_.find(storedPath); found != index_.end()) {
        // splice moves the node without invalidating the iterator in index_.
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
    }
    ++decodes_;
    QImage picture = loader_(storedPath);
    if (!picture.isNull() && picture.size() != cell_)
        picture = picture.scaled(cell_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!picture.isNull()) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        // A large copy may arrive with another ratio; at 1 the picture's drawn size equals its
        // pixels.
        picture.setDevicePixelRatio(1);
    }
    // Room is made before inserting, so the size stays within capacity_. Null pictures are stored
    // and counted too.
    if (order_.size() >= capacity_) {
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    order_.emplace_front(storedPath, picture);
    index_[storedPath] = order_.begin();
    return picture;
}

void ThumbnailCache::Forget() {
    order_.clear();
    index_.clear();
}

void ThumbnailCache::ForgetFailures() {
    for (auto it = order_.begin(); it != order_.end();) {
        if (!it->second.isNull()) {
            ++it;
            continue;
        }
        // The key lives in the list node, so the map entry goes first.
        index_.erase(it->first);
        it = order_.erase(it);
    }
}

} // namespace ui
