#include "editor/MagnifierCursor.h"

#include "core/CursorHotSpot.h"

#include <QBitmap>
#include <QPointer>
#include <cmath>
#include <vector>

namespace editor {

namespace {

constexpr int kSide = core::kIconSide;

// Palette indexes of the system palette the icons are drawn in.
constexpr std::uint8_t kBlack = 0, kWhite = 255;

// The glass: a ring around a lens centred at (12, 12) with a handle towards
// the bottom right corner; the lens' centre is the marker, the aiming point.
constexpr double kLensX = 12, kLensY = 12, kInnerRadius = 6.5, kOuterRadius = 9.2;
// The handle runs along the diagonal from the lens' centre: from this far to
// that far from it, this wide on either side.
constexpr double kHandleStart = 8.5, kHandleEnd = 23, kHandleHalfWidth = 1.9;

bool OnRing(int x, int y) {
    const double r = std::hypot(x - kLensX, y - kLensY);
    return r >= kInnerRadius && r <= kOuterRadius;
}

bool OnHandle(int x, int y) {
    const double along = ((x - kLensX) + (y - kLensY)) / std::sqrt(2.0);
    const double across = std::abs((x - kLensX) - (y - kLensY)) / std::sqrt(2.0);
    return along >= kHandleStart && along <= kHandleEnd && across <= kHandleHalfWidth;
}

bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide;
}

bool IsCentre(int x, int y) {
    return x == int(kLensX) && y == int(kLensY);
}

// What each pixel of the drawing is.
enum class Part { None, Black, Outline, Centre };

std::array<Part, core::kIconPixels> Drawing() {
    std::array<Part, core::kIconPixels> parts{};
    const auto solid = [](int x, int y) {
        return Inside(x, y) && (OnRing(x, y) || OnHandle(x, y));
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Part& part = parts[std::size_t(y * kSide + x)];
            if (IsCentre(x, y)) {
                part = Part::Centre;
            } else if (solid(x, y)) {
                part = Part::Black;
            } else {
                // A white line around the black, so that the glass shows on dark photos.
                for (int dy = -1; dy <= 1 && part == Part::None; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (solid(x + dx, y + dy)) {
                            part = Part::Outline;
                            break;
                        }
            }
        }
    return parts;
}

// glass1: the glass on a transparent ground, the centre in the marker colour.
GlassIcon MakeGlass1() {
    GlassIcon icon;
    const auto parts = Drawing();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part part = parts[i];
        icon.image[i] = part == Part::Outline  ? kWhite
                        : part == Part::Centre ? core::kMarkerColour
                                               : kBlack;
        icon.andMask[i] = part == Part::None ? 1 : 0;
    }
    return icon;
}

// glass2: the same glass, drawn over a black ground, with its outline left
// transparent: as the cursor's XOR plane it turns the outline white.
GlassIcon MakeGlass2() {
    GlassIcon icon;
    const auto parts = Drawing();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool outline = parts[i] == Part::Outline;
        icon.image[i] = outline ? kWhite : kBlack;
        icon.andMask[i] = outline ? 1 : 0;
    }
    return icon;
}

QRgb PaletteColour(std::uint8_t index) {
    switch (index) {
    case kBlack:
        return qRgb(0, 0, 0);
    case kWhite:
        return qRgb(255, 255, 255);
    case core::kMarkerColour:
        return qRgb(255, 0, 0);
    default:
        return qRgb(192, 192, 192);
    }
}

QBitmap Bitmap(const std::array<bool, core::kIconPixels>& black) {
    QImage image(kSide, kSide, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) image.setPixel(x, y, black[std::size_t(y * kSide + x)]);
    return QBitmap::fromImage(image);
}

// The frames' shared cursor. Kept for the whole run (its pictures must not
// outlive the application object).
struct FrameCursors {
    std::optional<QCursor> current, saved;
    bool built = false;
    std::vector<QPointer<QWidget>> frames;

    void Apply() {
        std::erase_if(frames, [](const QPointer<QWidget>& frame) { return frame.isNull(); });
        for (const QPointer<QWidget>& frame : frames) ApplyTo(*frame);
    }
    void ApplyTo(QWidget& frame) const {
        if (current)
            frame.setCursor(*current);
        else
            frame.unsetCursor();
    }
};

FrameCursors& Cursors() {
    static auto* cursors = new FrameCursors;
    return *cursors;
}

} // namespace

const GlassIcon& Glass1() {
    static const GlassIcon icon = MakeGlass1();
    return icon;
}

const GlassIcon& Glass2() {
    static const GlassIcon icon = MakeGlass2();
    return icon;
}

QImage IconPicture(const GlassIcon& icon) {
    QImage picture(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = std::size_t(y * kSide + x);
            picture.setPixel(x, y,
                             icon.andMask[i] ? qRgba(0, 0, 0, 0) : PaletteColour(icon.image[i]));
        }
    return picture;
}

QCursor MakeMagnifierCursor(const GlassIcon& first, const GlassIcon& second) {
    // The planes as the system combines them: AND 1 and XOR 0 leave the
    // screen, AND 0 draws black (XOR 0) or white (XOR 1). AND 1 with XOR 1
    // would invert the screen, which not every system can; it draws black.
    std::array<bool, core::kIconPixels> bitmap{}, mask{};
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        const bool andBit = first.andMask[i] != 0, xorBit = second.andMask[i] != 0;
        bitmap[i] = andBit == xorBit;
        mask[i] = !andBit || xorBit;
    }
    const core::HotSpot spot = core::CursorHotSpot(first.image);
    return QCursor(Bitmap(bitmap), Bitmap(mask), spot.x, spot.y);
}

void BuildEditorCursor() {
    FrameCursors& cursors = Cursors();
    if (!cursors.built) cursors.saved = cursors.current;
    cursors.built = true;
    cursors.current = MakeMagnifierCursor(Glass1(), Glass2());
    cursors.Apply();
}

void RestoreEditorCursor() {
    FrameCursors& cursors = Cursors();
    if (!cursors.built) return;
    cursors.current = cursors.saved;
    cursors.saved.reset();
    cursors.built = false;
    cursors.Apply();
}

bool EditorCursorBuilt() {
    return Cursors().built;
}

std::optional<QCursor> FrameCursor() {
    return Cursors().current;
}

void UseFrameCursor(QWidget& frame) {
    FrameCursors& cursors = Cursors();
    cursors.ApplyTo(frame);
    cursors.frames.emplace_back(&frame);
}

} // namespace editor
