#pragma once
// The pictures of the data folder: ten background tiles, each a seamless
// repeatable pattern, and the editor's empty-cell picture.
#include "core/Installation.h"

#include <QImage>

namespace install {

using core::kTileCount;
inline constexpr int kTileSize = 64;

// Tile n (1 to kTileCount), kTileSize square.
QImage Tile(int n);

// The picture of an empty cell, of the thumbnail size: a quiet sunken grey cell.
QImage EmptyCellPicture();

} // namespace install
