/*
 * Paints pictures in memory from formulas and constants alone, so the same number gives the same
 * pixels on each call. Tile looks up a pattern function by number, evaluates it at nine points
 * inside each pixel and stores the averaged colour. The patterns keep no state and see nothing but
 * (u, v), so they can be called in any order; small helpers for blending, wrapping and hashing
 * serve them. EmptyCellPicture stands apart and draws with QPainter instead.
 */
#include "Tiles.h"

#include "Pictures.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace install {

namespace {

// Every pattern is a colour function of tile coordinates (u, v) in [0, 1) that
// repeats with period 1 in both; sampling it over one period gives a tile with
// no seam.
struct Rgb {
    // Fractions of full brightness, not clamped by the helpers; Tile clamps when it turns them
    // into bytes.
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Shade(Rgb c, double f) {
    return {c.r * f, c.g * f, c.b * f};
}
// Floor, unlike a cast to int, brings negative input into range too: Frac(-0.25) is 0.75. Diamonds
// relies on this where u * 2 - v * 2 + 0.5 drops below zero.
double Frac(double x) {
    return x - std::floor(x);
}
// Needs e0 < e1, since equal edges would divide by zero. Smooth(0.05, 0.11, 0.08) has t = 0.5 and
// returns 0.5.
double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
std::uint32_t Hash(int a, int b) {
    std::uint32_t x = std::uint32_t(a) * 0x8DA6B343u ^ std::uint32_t(b) * 0xD8163841u;
    x ^= x >> 13;
    x *= 0x5BD1E995u;
    return x ^ (x >> 15);
}
double HashUnit(int a, int b) {
    return (Hash(a, b) & 0xFFFF) / 65535.0;
}

// Value noise on a lattice of `cells` that wraps around, so it repeats with period 1.
double WrappedNoise(double u, double v, int cells, int seed) {
    const double x = u * cells, y = v * cells;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(0, 1, x - x0), fy = Smooth(0, 1, y - y0);
    // The index wraps before the seed's offset is added: with 4 cells, column 4 reads the value of
    // column 0, so the right edge meets the left one.
    auto at = [&](int i, int j) {
        return HashUnit(((i % cells) + cells) % cells + seed * 131,
                        ((j % cells) + cells) % cells + seed * 71);
    };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// 1: soft checks with a light bevel on each square.
Rgb Checks(double u, double v) {
    const int i = int(u * 4), j = int(v * 4);
    const double x = Frac(u * 4), y = Frac(v * 4);
    const Rgb light{0.87, 0.80, 0.66}, dark{0.62, 0.48, 0.36};
    Rgb c = (i + j) % 2 ? dark : light;
    const double edge = std::min({x, y, 1 - x, 1 - y});
    // The test x + y < 1 cuts the two mixed corners along the diagonal: at y = 0.04 the top edge
    // is light at x = 0.95 (sum 0.99) and dark at x = 0.97 (sum 1.01).
    if (edge < 0.08) c = Shade(c, (x < 0.08 || y < 0.08) && x + y < 1 ? 1.12 : 0.85);
    return c;
}

// 2: bricks in running bond with mortar joints.
Rgb Bricks(double u, double v) {
    const int row = int(v * 4);
    const double shifted = u * 2 + (row % 2) * 0.5;
    // In a shifted row the last brick crosses the tile's edge. There `shifted` runs from 2 to 2.5,
    // and the remainder makes it column 0 again, so both halves hash to the same shade.
    const int col = int(std::floor(shifted)) % 2;
    const double x = Frac(shifted), y = Frac(v * 4);
    // A brick is half a tile wide and a quarter high; doubling x measures both distances in brick
    // heights, which keeps all joints equally thick.
    const double joint = std::min({x * 2, (1 - x) * 2, y, 1 - y});
    const Rgb mortar{0.78, 0.76, 0.72};
    const Rgb brick = Shade(Rgb{0.66, 0.32, 0.22}, 0.85 + 0.25 * HashUnit(row, col));
    const Rgb lit = Shade(brick, 1.0 + 0.08 * (0.5 - y));
    return Mix(mortar, lit, Smooth(0.05, 0.11, joint));
}

// 3: rolling waves of sea colours.
Rgb Waves(double u, double v) {
    // Whole numbers of waves in u and of crests in v are what let the tile repeat; a factor such
    // as 4.5 would leave a seam.
    const double s = v * 4 + 0.18 * std::sin(2 * M_PI * u) + 0.06 * std::sin(4 * M_PI * u);
    const double t = 0.5 + 0.5 * std::cos(2 * M_PI * s);
    const Rgb deep{0.12, 0.36, 0.55}, foam{0.55, 0.78, 0.84};
    return Mix(deep, foam, Smooth(0.25, 0.95, t));
}

// 4: basket weave of round strands.
Rgb Weave(double u, double v) {
    const int i = int(u * 4), j = int(v * 4);
    const double x = Frac(u * 4), y = Frac(v * 4);
    const bool across = (i + j) % 2 == 0;
    const double strand = Frac((across ? y : x) * 3);
    const double along = across ? x : y;
    const double round = std::sin(M_PI * strand);
    const double ends = 0.75 + 0.25 * std::sin(M_PI * along);
    return Shade(Rgb{0.86, 0.72, 0.46}, 0.55 + 0.45 * round * ends);
}

// 5: polka dots with a soft highlight.
Rgb Dots(double u, double v) {
    const Rgb ground{0.16, 0.22, 0.38}, dot{0.93, 0.88, 0.72};
    // Larger than any wrapped distance, which is at most about 0.71, so the first centre is always
    // taken.
    double best = 1;
    double dx = 0, dy = 0;
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {0.5, 0.5}}) {
        // Signed offset to the nearest copy of the centre, from -0.5 up to 0.5 in units of half a
        // tile, so dots cut by an edge continue on the other side.
        const double x = Frac(u * 2 - cx + 0.5) - 0.5, y = Frac(v * 2 - cy + 0.5) - 0.5;
        const double d = std::hypot(x, y);
        if (d < best) best = d, dx = x, dy = y;
    }
    const double inside = 1 - Smooth(0.2, 0.24, best);
    const double light = 1.0 - 0.9 * std::max(0.0, dx + dy);
    return Mix(ground, Shade(dot, std::clamp(light, 0.75, 1.05)), inside);
}

// 6: argyle diamonds with fine crossing lines.
Rgb Diamonds(double u, double v) {
    const double x = Frac(u * 2), y = Frac(v * 2);
    const double d = std::abs(x - 0.5) + std::abs(y - 0.5);
    const int parity = (int(u * 2) + int(v * 2)) % 2;
    const Rgb a{0.20, 0.42, 0.30}, b{0.36, 0.58, 0.40}, ground{0.80, 0.82, 0.70};
    Rgb c = Mix(parity ? a : b, ground, Smooth(0.47, 0.50, d));
    // Each term is the distance to the nearest whole number, so lines run where u * 2 + v * 2 or u
    // * 2 - v * 2 is whole. A sum of 1.02 gives 0.02, which the last step blends half and half.
    const double line = std::min(std::abs(Frac(u * 2 + v * 2 + 0.5) - 0.5),
                                 std::abs(Frac(u * 2 - v * 2 + 0.5) - 0.5));
    return Mix(Rgb{0.92, 0.90, 0.80}, c, Smooth(0.01, 0.03, line));
}

// 7: interlocking rings.
Rgb Rings(double u, double v) {
    double ring = 1;
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {0.5, 0.0}, {0.0, 0.5}, {0.5, 0.5}}) {
        const double x = Frac(u * 2 - cx + 0.5) - 0.5, y = Frac(v * 2 - cy + 0.5) - 0.5;
        // Distance to the nearest circle of radius 0.5. The centres are also 0.5 apart, so each
        // circle passes through its neighbours' centres and the rings overlap.
        ring = std::min(ring, std::abs(std::hypot(x, y) - 0.5));
    }
    const Rgb ground{0.42, 0.34, 0.58}, line{0.85, 0.80, 0.92};
    const double glow = std::exp(-ring * 18);
    return Mix(Shade(ground, 0.8 + 0.2 * glow), line, 1 - Smooth(0.025, 0.06, ring));
}

// 8: tartan of crossing bands with a twill texture.
Rgb Tartan(double u, double v) {
    auto band = [](double t) {
        const double x = Frac(t);
        if (x < 0.30) return Rgb{0.10, 0.30, 0.16};
        if (x < 0.36) return Rgb{0.85, 0.75, 0.30};
        if (x < 0.70) return Rgb{0.56, 0.10, 0.12};
        if (x < 0.76) return Rgb{0.10, 0.14, 0.30};
        return Rgb{0.56, 0.10, 0.12};
    };
    const Rgb warp = band(u), weft = band(v);
    // 32 periods over 64 pixels make a diagonal that repeats every two pixels; a changed kTileSize
    // changes how fine the twill looks.
    const bool twill = Frac((u + v) * 32) < 0.5;
    return Mix(warp, weft, twill ? 0.35 : 0.65);
}

// 9: chevrons.
Rgb Chevrons(double u, double v) {
    // The absolute value zigzags between 0 and 1 twice across the tile and bends the four stripes.
    // The colour weight t is 0 at both ends of s, so the wrap of Frac shows no step.
    const double s = Frac(v * 4 + 2 * std::abs(Frac(u * 2) - 0.5));
    const double t = Smooth(0.0, 0.05, s) * (1 - Smooth(0.5, 0.55, s));
    const Rgb a{0.93, 0.62, 0.28}, b{0.98, 0.92, 0.80};
    return Mix(b, a, t);
}

// 10: blue-grey marble veins.
Rgb Marble(double u, double v) {
    // Three layers, each twice as fine and half as strong as the one before, add up to between 0
    // and 1.75. They only shift the phase of the sine, whose zeros become the dark veins.
    const double turbulence = WrappedNoise(u, v, 4, 1) + 0.5 * WrappedNoise(u, v, 8, 2) +
                              0.25 * WrappedNoise(u, v, 16, 3);
    const double vein = std::abs(std::sin(2 * M_PI * (u + v) + turbulence * 2.5));
    const Rgb stone{0.80, 0.83, 0.88}, dark{0.36, 0.42, 0.52};
    return Mix(dark, stone, Smooth(0.0, 0.45, vein));
}

using Pattern = Rgb (*)(double, double);
// The order is the tile number: entry 0 is tile 1. Raising kTileCount without adding a pattern
// still compiles, but leaves a null pointer in the table.
constexpr std::array<Pattern, kTileCount> kPatterns{Checks,   Bricks, Waves,  Weave,    Dots,
                                                    Diamonds, Rings,  Tartan, Chevrons, Marble};

} // namespace

QImage Tile(int n) {
    // A number outside 1 to kTileCount throws std::out_of_range; 0 does too, since -1 becomes a
    // huge index.
    const Pattern pattern = kPatterns.at(std::size_t(n - 1));
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    constexpr int kSub = 3; // samples per pixel and axis, for smooth edges
    for (int y = 0; y < kTileSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kTileSize; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples lie at the centres of a 3 x 3 grid in the pixel, so u and v run from
                    // about 0.0026 to 0.9974 and never reach 1. The patterns' cell indices, such
                    // as int(u * 4), count on that.
                    const Rgb c = pattern((x + (sx + 0.5) / kSub) / kTileSize,
                                          (y + (sy + 0.5) / kSub) / kTileSize);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            auto channel = [](double c) {
                // The sum holds nine samples, so the division averages and scales at once: 4.5
                // becomes 127.5, rounded to 128.
                return std::clamp(int(std::lround(c * 255 / (kSub * kSub))), 0, 255);
            };
            line[x] = qRgb(channel(sum.r), channel(sum.g), channel(sum.b));
        }
    }
    return image;
}

QImage EmptyCellPicture() {
    QImage image(kThumbSize, QImage::Format_RGB32);
    // The image starts with undefined pixels; the gradient fill has to cover all of it before the
    // bevel is drawn.
    QPainter painter(&image);
    QLinearGradient face(0, 0, 0, kThumbSize.height());
    face.setColorAt(0, QColor(172, 172, 172));
    face.setColorAt(1, QColor(184, 184, 184));
    painter.fillRect(image.rect(), face);
    // A sunken two-pixel bevel: dark above and left, light below and right.
    const int w = kThumbSize.width(), h = kThumbSize.height();
    // Ring 0 is the outermost. The light lines start one pixel in, at i + 1, so the top right and
    // bottom left corner pixels stay dark.
    for (int i = 0; i < 2; ++i) {
        painter.setPen(i == 0 ? QColor(112, 112, 112) : QColor(140, 140, 140));
        painter.drawLine(i, i, w - 1 - i, i);
        painter.drawLine(i, i, i, h - 1 - i);
        painter.setPen(i == 0 ? QColor(232, 232, 232) : QColor(208, 208, 208));
        painter.drawLine(i + 1, h - 1 - i, w - 1 - i, h - 1 - i);
        painter.drawLine(w - 1 - i, i + 1, w - 1 - i, h - 1 - i);
    }
    return image;
}

} // namespace install
