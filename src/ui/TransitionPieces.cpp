// Effects that cut the box into pieces that change one by one: checkerboards,
// dissolves, tiles, spirals and drips.
#include "ui/TransitionKit.h"

namespace ui::transition {

void Checkerboard(const Frame& f) {
    const double cell = double(f.w) / f.grain;
    const int rows = int(std::ceil(f.h / cell));
    ShowPieces(f, f.from, f.to, rows * f.grain, [&](int k, double p) {
        const int j = k / f.grain, i = k % f.grain;
        const double t = Local(p, ((i + j) % 2) / 3.0, 2 / 3.0);
        const double x = i * cell, y = j * cell;
        return Snap(f.variant == 0 ? QRectF(x, y, t * cell, cell) : QRectF(x, y, cell, t * cell));
    });
}

// Pixel work on scan lines (from, to and out share size and 32-bit format).
// From a held frame only the blocks that changed since are drawn.
void Dissolve(const Frame& f) {
    auto threshold = [](double p) { return std::uint32_t(p * 16777216.0); };
    const std::uint32_t now = threshold(f.p), was = f.Holds() ? threshold(f.held) : 0;
    // A hard block shows the new picture once the threshold passes its hash.
    auto draw = [&](const Row& row, std::uint32_t x, std::uint32_t y, int x0, int x1) {
        const std::uint32_t h = Hash(x, y, std::uint32_t(f.variant)) >> 8;
        const bool shows = h < now;
        if (!f.Holds() || shows != (h < was)) row.Copy(shows, x0, x1);
    };
    switch (f.variant) {
    case 0: { // random square blocks
        const int b = std::max(1, int(std::lround(f.w / (4.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) {
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) draw(row, x / b, y / b, x, std::min(f.w, x + b));
        }
        break;
    }
    case 1: { // random rows
        const int b = std::max(1, int(std::lround(f.h / (16.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) draw(RowOf(f, y), 0, y / b, 0, f.w);
        break;
    }
    case 2: { // soft: every block fades in on its own
        const int b = std::max(1, int(std::lround(f.w / (8.0 * f.grain))));
        auto weight = [](double p, double start) { return Weight(Ease(Local(p, start, 0.5))); };
        // The weights of a row of blocks, now and in the held frame (or none).
        constexpr std::uint32_t kNone = 257;
        static thread_local std::vector<std::pair<std::uint32_t, std::uint32_t>> weights;
        weights.resize(std::size_t((f.w + b - 1) / b));
        for (int y = 0; y < f.h; ++y) {
            if (y % b == 0)
                for (std::size_t i = 0; i < weights.size(); ++i) {
                    const double start = Unit(Hash(std::uint32_t(i), y / b, 2)) * 0.5;
                    weights[i] = {weight(f.p, start), f.Holds() ? weight(f.held, start) : kNone};
                }
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) {
                const auto [t, was] = weights[std::size_t(x / b)];
                if (t == was) continue;
                const int x1 = std::min(f.w, x + b);
                if (t == 0 || t == 256)
                    row.Copy(t != 0, x, x1);
                else
                    row.Blend(x, x1, t);
            }
        }
        break;
    }
    default: { // random columns
        const int b = std::max(1, int(std::lround(f.w / (16.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) {
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) draw(row, x / b, 0, x, std::min(f.w, x + b));
        }
        break;
    }
    }
}

namespace {

// Position of a cell on a square spiral that runs clockwise from the top-left
// corner inwards: 0 for the first cell, cols * rows - 1 for the last.
int SpiralIndex(int x, int y, int cols, int rows) {
    const int ring = std::min({x, y, cols - 1 - x, rows - 1 - y});
    const int w = cols - 2 * ring, h = rows - 2 * ring;
    const int before = cols * rows - w * h;
    const int l = ring, t = ring, r = cols - 1 - ring, b = rows - 1 - ring;
    int pos;
    if (y == t)
        pos = x - l;
    else if (x == r)
        pos = (w - 1) + (y - t);
    else if (y == b)
        pos = (w - 1) + (h - 1) + (r - x);
    else
        pos = 2 * (w - 1) + (h - 1) + (b - y);
    return before + pos;
}

// Square tiles, each growing from its centre when its turn (key 0..1) comes.
template <typename KeyOf> void GrowTiles(const Frame& f, int cols, double span, KeyOf keyOf) {
    const double cell = double(f.w) / cols;
    const int rows = int(std::ceil(f.h / cell));
    ShowPieces(f, f.from, f.to, rows * cols, [&](int k, double p) {
        const int j = k / cols, i = k % cols;
        const double t = Local(p, keyOf(i, j, rows) * (1 - span), span);
        if (t <= 0) return QRect();
        const double size = t * cell, x = (i + 0.5) * cell, y = (j + 0.5) * cell;
        return Snap(QRectF(x - size / 2, y - size / 2, size, size));
    });
}

} // namespace

void Tiles(const Frame& f) {
    const int cols = f.grain;
    GrowTiles(f, cols, 0.3, [&](int i, int j, int rows) {
        const double last = std::max(1, cols * rows - 1);
        switch (f.variant) {
        case 0:
            return Unit(Hash(i, j, 50));
        case 1:
            return (i + j) / double(std::max(1, cols + rows - 2));
        case 2:
            return (j * cols + i) / last;
        default:
            return (i * rows + j) / last;
        }
    });
}

void Spiral(const Frame& f) {
    const int cols = 2 * f.grain;
    GrowTiles(f, cols, 0.15, [&](int i, int j, int rows) {
        const int x = f.variant >= 2 ? cols - 1 - i : i;
        const double key = SpiralIndex(x, j, cols, rows) / double(std::max(1, cols * rows - 1));
        return f.variant % 2 == 0 ? key : 1 - key;
    });
}

void Drip(const Frame& f) {
    const int strips = 4 * f.grain;
    const double strip = double(f.w) / strips;
    SlidePieces(
        f, f.from, f.to, strips, [&](int i) { return Band(true, i * strip, (i + 1) * strip, f); },
        [&](int i, double p) {
            const double t = Ease(Local(p, Unit(Hash(i, 0, 92)) * 0.5, 0.5));
            return QPoint(0, int(std::lround((1 - t) * f.h)) * (f.variant == 0 ? -1 : 1));
        });
}

} // namespace ui::transition
