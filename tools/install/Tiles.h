#pragma once
// The pictures of the data folder: ten background tiles, each a seamless
// repeatable pattern, and the editor's empty-cell picture.
#include <QImage>

namespace install {

inline constexpr int kTileCount = 10;
inline constexpr int kTileSize = 64;

// Tile n (1 to kTileCount), kTileSize square.
QImage Tile(int n);

// The picture of an empty cell, of the thumbnail size: a quiet sunken grey cell.
QImage EmptyCellPicture();

} // namespace install
