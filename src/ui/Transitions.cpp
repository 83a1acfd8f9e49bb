/*
 * Turns an effect number into a family's renderer and a variant, and draws one frame with it. The
 * table of families is flattened at compile time into one array indexed by effect number, which
 * the catalogue lookup, the duration and the drawing all read through the same range-checked
 * accessor. A draw call first settles the output image and whether its old contents count, then
 * brings both pictures to that image's size and format. End frames are plain copies, so a renderer
 * runs only for progress strictly between 0 and 1.
 */
#include "ui/Transitions.h"

#include "ui/TransitionKit.h"

#include <cstring>

namespace ui {
namespace {

using namespace transition;

// A family of effects drawn by one renderer, which tells its variants apart by
// their place in the list of names (0, 1, ...).
struct Family {
    const char* name;
    Renderer render; // null for no effect
    // Unused slots are null, and the first null ends the list, so names must be packed from the
    // front. Their order matters: the index is the variant number the renderer branches on.
    std::array<const char*, 8> variants;
};

// The catalogue, in the order of the effect numbers: effect 0 is "none", and
// 1, 2, ... run through the variants of each family in turn.
constexpr Family kFamilies[] = {
    {"none", nullptr, {"none"}},
    {"wipe",
     Wipe,
     {"wipe from left", "wipe from right", "wipe from top", "wipe from bottom",
      "wipe from top-left", "wipe from top-right", "wipe from bottom-left",
      "wipe from bottom-right"}},
    {"blinds",
     Blinds,
     {"horizontal blinds", "vertical blinds", "horizontal blinds from centres",
      "vertical blinds from centres"}},
    {"cover",
     Cover,
     {"cover from left", "cover from right", "cover from top", "cover from bottom",
      "cover from top-left", "cover from top-right", "cover from bottom-left",
      "cover from bottom-right"}},
    {"fade", Fade, {"cross-dissolve", "fade through black", "fade through white"}},
    {"checkerboard", Checkerboard, {"checkerboard across", "checkerboard down"}},
    {"dissolve", Dissolve, {"random blocks", "random rows", "soft dissolve", "random columns"}},
    {"push", Push, {"push right", "push left", "push down", "push up"}},
    {"bars",
     Bars,
     {"interlaced horizontal bars", "interlaced vertical bars", "horizontal staircase",
      "vertical staircase", "random horizontal bars", "random vertical bars"}},
    {"split",
     Split,
     {"split horizontal in", "split horizontal out", "split vertical in", "split vertical out"}},
    {"iris", Iris, {"box out", "box in", "circle out", "circle in", "diamond out", "diamond in"}},
    {"tiles", Tiles, {"random tiles", "diagonal tiles", "tiles by rows", "tiles by columns"}},
    {"uncover",
     Uncover,
     {"uncover to right", "uncover to left", "uncover down", "uncover up",
      "uncover to bottom-right", "uncover to bottom-left", "uncover to top-right",
      "uncover to top-left"}},
    {"zoom", Zoom, {"zoom in", "zoom out", "zoom from corner", "zoom through"}},
    {"clock",
     Clock,
     {"clock wipe", "clock wipe anticlockwise", "clock wipe from three", "clock wipe from six",
      "two blades", "windmill", "fan from top-left", "fan from bottom-right"}},
    {"spiral",
     Spiral,
     {"spiral in", "spiral out", "spiral in anticlockwise", "spiral out anticlockwise"}},
    {"stretch",
     Stretch,
     {"stretch from left", "stretch from right", "stretch from top", "stretch from bottom"}},
    {"squeeze", Squeeze, {"squeeze right", "squeeze left", "squeeze down", "squeeze up"}},
    {"flip", Flip, {"flip sideways", "flip over"}},
    {"soft wipe",
     SoftWipe,
     {"soft wipe from left", "soft wipe from right", "soft wipe from top",
      "soft wipe from bottom"}},
    {"drip", Drip, {"drip down", "drip up"}},
    {"diagonal blinds", DiagonalBlinds, {"diagonal blinds down", "diagonal blinds up"}},
    {"diagonal split", DiagonalSplit, {"diagonal split", "diagonal split across"}},
    {"page", Page, {"page peel", "page peel from top", "page back", "page flip up"}},
};

// The size test comes first because a family such as "wipe" fills all 8 slots and has no null to
// stop at.
constexpr int VariantCount(const Family& family) {
    int n = 0;
    while (n < int(family.variants.size()) && family.variants[std::size_t(n)]) ++n;
    return n;
}

constexpr int EffectCount() {
    int n = 0;
    for (const Family& family : kFamilies) n += VariantCount(family);
    return n;
}
// Adding or removing a variant shifts the numbers of all later effects and needs kTransitionCount
// changed to match; otherwise the build stops here.
static_assert(EffectCount() == kTransitionCount + 1, "the families hold effects 0 to 101");

struct Effect {
    TransitionInfo info;
    Renderer render;
};

// Effect n is entry n: the families' variants laid out one after another.
constexpr std::array<Effect, kTransitionCount + 1> kEffects = [] {
    std::array<Effect, kTransitionCount + 1> effects{};
    std::size_t n = 0;
    // Example: "none" takes entry 0, the eight wipes 1 to 8, so effect 9 is Blinds with variant 0.
    for (const Family& family : kFamilies)
        for (int v = 0; v < VariantCount(family); ++v)
            effects[n++] = {{family.name, v, family.variants[std::size_t(v)]}, family.render};
    return effects;
}();

// Numbers such as -1 or 102 fall back to entry 0, whose render is null.
const Effect& EffectAt(int effect) {
    return effect >= 0 && effect <= kTransitionCount ? kEffects[std::size_t(effect)] : kEffects[0];
}

// img as out's size and format: itself when it already is (no copy), else
// drawn at the top-left over black.
QImage Conformed(const QImage& img, const QImage& out) {
    if (img.size() == out.size() && img.format() == out.format()) return img;
    QImage result(out.size(), out.format());
    // A smaller picture leaves part of the result uncovered, and a new QImage starts with
    // undefined pixels; a larger picture is cropped at the right and bottom.
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.drawImage(0, 0, img);
    return result;
}

// Needs src to have out's size and 4 bytes per pixel, which Conformed and the depth check in
// RenderTransition ensure.
void CopyInto(QImage& out, const QImage& src) {
    const auto bytes = std::size_t(out.width()) * 4;
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), src.constScanLine(y), bytes);
}

} // namespace

// The reference points into a constant table, so it stays valid for the whole run of the program.
const TransitionInfo& TransitionAt(int effect) {
    return EffectAt(effect).info;
}

int TransitionDurationMs(int effect, int param1, int /*param2*/) {
    if (!EffectAt(effect).render) return 0;
    // Example: 3 gives 750 ms, 0 gives 250 and 100 gives 10000.
    return 250 * std::clamp(param1, 1, 40);
}

void RenderTransition(int effect, int param1, int param2, const QImage& from, const QImage& to,
                      double progress, QImage& out, double held) {
    (void)param1; // the duration only
    // Only a frame strictly before the end can be drawn from.
    if (!(held >= 0 && held < 1)) held = kNothingHeld;
    if (out.isNull() || out.depth() != 32) {
        // The replacement image has none of the earlier frame's pixels, so the frame must be drawn
        // whole.
        held = kNothingHeld;
        out = QImage(out.isNull() ? (to.isNull() ? from.size() : to.size()) : out.size(),
                     QImage::Format_RGB32);
    }
    // Reached when out, from and to are all null, or when the allocation failed.
    if (out.isNull()) return; // nothing to draw on
    const QImage src = Conformed(from, out), dst = Conformed(to, out);
    const Effect& chosen = EffectAt(effect);
    // std::clamp would pass NaN through, and NaN fails both end tests below, so it is made to
    // count as the finished frame.
    const double p = std::isnan(progress) ? 1.0 : std::clamp(progress, 0.0, 1.0);
    // Tested before the start of the run, so effect 0 shows the new picture even at progress 0.
    if (!chosen.render || p >= 1) return CopyInto(out, dst);
    if (p <= 0) return CopyInto(out, src);
    if (held == p) return; // out holds this very frame
    // The grain is at least 1 because renderers divide by it.
    const Frame frame{
        src,         dst,          out, p, chosen.info.variant, std::clamp(param2, 1, 64),
        out.width(), out.height(), held};
    chosen.render(frame);
}

} // namespace ui
