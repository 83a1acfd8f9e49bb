/*
 * Draws the program's icon and the five information pictures with QPainter, without reading
 * picture files. DrawPagePicture prepares an image and hands it to the painter function of the
 * page, which builds its picture from shared pieces: DrawScene for a landscape, DrawPhoto for a
 * framed one, DrawStars and DrawGrid. Sizes follow mostly from the rectangle given, with small
 * fixed margins. Whatever looks random comes from Hash with fixed salts, so stars, shades and
 * choices of scene repeat from one drawing to the next.
 */
#include "setup/Artwork.h"

#include "ui/Look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdint>

namespace setup {

namespace {

// A fixed hash: the pictures are the same every time.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    // The products are taken before the exclusive-ors, and unsigned overflow simply wraps.
    // Different multipliers keep (x, y) and (y, x) apart, and the constant added to y lets row 0
    // contribute too.
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    // The shifts fold high bits into the low ones, which matters because Unit reads only the low
    // sixteen.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Gives a fraction from 0 up to but not including 1: 0x8000 becomes 0.5 and 0xFFFF becomes
// 65535/65536. So int(Unit(h) * n) lies between 0 and n - 1 for a positive n.
double Unit(std::uint32_t h) {
    return (h & 0xFFFF) / 65536.0;
}

// The colours of a small landscape photo: sky top and bottom, sun, far
// hills, near hills, water.
struct Scene {
    QColor skyTop, skyBottom, sun, far, near, water;
};
// The order counts: the painters ask for scenes by number, 0 for the mosaic, 1 for the floating
// photo and 2 for the calendar.
const std::array<Scene, 5> kScenes{{
    {{40, 110, 220}, {170, 210, 250}, {255, 230, 90}, {90, 120, 170}, {40, 140, 60}, {30, 90, 170}},
    {{250, 120, 40}, {255, 210, 120}, {255, 250, 200}, {140, 60, 110}, {70, 30, 70}, {200, 90, 60}},
    {{120, 170, 230},
     {230, 240, 250},
     {255, 255, 230},
     {190, 110, 40},
     {150, 60, 20},
     {60, 110, 150}},
    {{70, 90, 130},
     {200, 210, 230},
     {250, 250, 255},
     {230, 235, 245},
     {160, 180, 200},
     {90, 120, 160}},
    {{10, 30, 70}, {40, 90, 130}, {230, 230, 210}, {20, 60, 80}, {10, 40, 40}, {20, 70, 100}},
}};

// A photo of our own: sky, sun, two rows of hills and a lake, filling r.
void DrawScene(QPainter& p, const QRectF& r, int scene) {
    // Numbers past the end wrap round, so scene 5 is scene 0 again.
    const Scene& s = kScenes[std::size_t(scene) % kScenes.size()];
    // The clip, hint, pen and brush set below are undone by restore, so callers keep their own
    // painter state.
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, s.skyTop);
    // There is no stop after 0.6, so the lower part of the sky keeps the bottom colour.
    sky.setColorAt(0.6, s.skyBottom);
    p.fillRect(r, sky);
    // Turns fractions of the box into a point: in a 200 x 100 box at (10, 20), at(0.5, 0.5) is
    // (110, 70). The shapes thereby stretch with the box.
    const auto at = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    p.setPen(Qt::NoPen);
    p.setBrush(s.sun);
    // The radius is 0.144 of the shorter side, 14.4 for a side of 100. Using one radius both ways
    // keeps the sun round in an oblong box.
    const double sun = 0.09 * std::min(r.width(), r.height()) * 1.6;
    p.drawEllipse(at(0.72, 0.25), sun, sun);
    // Drawn from back to front: the far hills run down to the bottom edge, the water covers their
    // feet, and the near hills go over both.
    QPainterPath far(at(0, 0.62));
    far.lineTo(at(0.18, 0.40));
    far.lineTo(at(0.33, 0.52));
    far.lineTo(at(0.52, 0.33));
    far.lineTo(at(0.78, 0.55));
    far.lineTo(at(0.90, 0.45));
    far.lineTo(at(1, 0.55));
    far.lineTo(at(1, 1));
    far.lineTo(at(0, 1));
    p.setBrush(s.far);
    p.drawPath(far);
    p.setBrush(s.water);
    p.drawRect(QRectF(at(0, 0.70), at(1, 1)));
    // The band follows the crest to the right edge, drops to the bottom corner and comes back
    // along a second curve that ends at 0.92 on the left, so water shows beneath it.
    QPainterPath near(at(0, 0.66));
    near.quadTo(at(0.25, 0.52), at(0.55, 0.72));
    near.quadTo(at(0.75, 0.84), at(1, 0.74));
    near.lineTo(at(1, 1));
    near.quadTo(at(0.6, 0.86), at(0, 0.92));
    near.closeSubpath();
    p.setBrush(s.near);
    p.drawPath(near);
    p.restore();
}

// A photo with a white border and a soft shadow.
void DrawPhoto(QPainter& p, const QRectF& r, int scene) {
    // The shadow goes first and shows only where it sticks out, 3 units at the right and bottom,
    // so it reaches past r. The border takes 3 on each side: a 100 x 80 photo leaves 94 x 74 for
    // the scene.
    p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
    p.fillRect(r, Qt::white);
    DrawScene(p, r.adjusted(3, 3, -3, -3), scene);
}

void DrawStars(QPainter& p, const QRect& r, int count, std::uint32_t salt) {
    for (int i = 0; i < count; ++i) {
        // One hash per star gives the column; hashing that again gives the row, so the two don't
        // run together along a line. The hue takes other bits of the first hash.
        const std::uint32_t h = Hash(std::uint32_t(i), 7, salt);
        const QPoint at(r.left() + int(Unit(h) * r.width()),
                        r.top() + int(Unit(Hash(h, 3, salt)) * r.height()));
        p.setPen(QColor::fromHsv(int(Unit(h >> 7) * 360), 120, 255));
        p.drawPoint(at);
    }
}

// Page 0: a landscape laid as a mosaic of small tiles.
void DrawMosaic(QPainter& p, const QRect& r) {
    // The landscape is first painted whole on an image of its own, so that each tile can take its
    // colour from one pixel.
    QImage scene(r.size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the pixels are read.
        QPainter sp(&scene);
        DrawScene(sp, QRectF(scene.rect()), 0);
    }
    p.fillRect(r, QColor(225, 220, 205)); // the grout
    // Sixteen tiles across, and as many rows of square tiles as fill the height.
    constexpr int kAcross = 16;
    // In a 282 x 420 picture a tile is 17.625 wide; 420 / 17.625 is 23.8, so there are 24 rows,
    // each 17.5 high. The tiles are therefore nearly, not exactly, square, but fill the height
    // without a remainder. At least one row keeps the next division from being by zero.
    const double w = r.width() / double(kAcross);
    const int down = std::max(1, int(std::lround(r.height() / w)));
    const double h = r.height() / double(down);
    p.setRenderHint(QPainter::Antialiasing);
    for (int y = 0; y < down; ++y)
        for (int x = 0; x < kAcross; ++x) {
            const QRectF cell(r.left() + x * w, r.top() + y * h, w, h);
            // The colour comes from the middle of the tile. r's corner is taken off because the
            // scene image starts at (0, 0).
            QColor c = scene.pixelColor(cell.center().toPoint() - r.topLeft());
            // Shifts the three channels alike by -15 to 14, so neighbouring tiles of one colour
            // still differ. The clamp is needed at the ends: 250 + 14 would leave the range QColor
            // accepts.
            const int shade = int(Unit(Hash(std::uint32_t(x), std::uint32_t(y), 1)) * 30) - 15;
            c = QColor(std::clamp(c.red() + shade, 0, 255), std::clamp(c.green() + shade, 0, 255),
                       std::clamp(c.blue() + shade, 0, 255));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // Each tile draws back by one pixel on its sides, which leaves grout lines two pixels
            // wide between them.
            p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 2, 2);
        }
}

// Page 1: a floating photo leaving trails over a starry screen.
void DrawFloating(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    // One star to 250 pixels: 282 x 420 gives 473.
    DrawStars(p, r, r.width() * r.height() / 250, 2);
    const QSizeF photo(r.width() * 0.46, r.height() * 0.30);
    const int copies = 7;
    // The copies go from upper left to lower right, each over the one before, so the last is the
    // photo itself and the rest its trail. t runs from 0 to 1 in sixths, leaving 8 pixels free at
    // the left and right ends.
    for (int i = 0; i < copies; ++i) {
        const double t = i / double(copies - 1);
        const QPointF at(r.left() + 8 + t * (r.width() - photo.width() - 16),
                         r.top() + 12 + t * (r.height() * 0.62 - photo.height()));
        DrawPhoto(p, QRectF(at, photo), 1);
    }
    // The way it goes on after the bounce off the right edge.
    const QPointF from(r.right() - 10, r.top() + r.height() * 0.62 + photo.height() / 2);
    const QPointF to(r.left() + r.width() * 0.45, r.bottom() - 14);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::DashLine));
    p.drawLine(from, to);
    // d is the line's direction with length 1 and n stands at right angles to it. The head thus
    // has its tip at the line's end and is 12 long and 12 wide, whatever the slope.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawPolygon(QPolygonF({to, to - d * 12 + n * 6, to - d * 12 - n * 6}));
}

// Page 2: a wall calendar with the month's photo above its days.
void DrawCalendar(QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(192, 192, 255));
    const QRectF page = QRectF(r).adjusted(12, 12, -12, -12);
    p.fillRect(page.translated(3, 3), QColor(0, 0, 0, 70));
    p.fillRect(page, QColor(250, 250, 245));
    const QRectF photo(page.left() + 10, page.top() + 10, page.width() - 20, page.height() * 0.42);
    DrawScene(p, photo, 2);
    QFont title = ui::DesignFont("Times New Roman", 16, true);
    // The pixel size replaces the designed point size so that the title grows with the page: a
    // page 396 high gives 22 pixels, and a small one no less than 10.
    title.setPixelSize(std::max(10, int(page.height() / 18)));
    p.setFont(title);
    p.setPen(ui::kBlueText);
    const QRectF titleRect(page.left(), photo.bottom() + 4, page.width(), page.height() * 0.09);
    p.drawText(titleRect, Qt::AlignCenter, "June");
    const double top = titleRect.bottom() + 2;
    // Seven columns with margins of 10 at the sides, and seven rows: one for the letters and up to
    // six for weeks.
    const double cellW = (page.width() - 20) / 7, cellH = (page.bottom() - 8 - top) / 7;
    QFont small = ui::DesignFont("Arial", 8, true);
    small.setPixelSize(std::max(7, int(cellH * 0.5)));
    p.setFont(small);
    const char* days = "SMTWTFS";
    for (int c = 0; c < 7; ++c) {
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(page.left() + 10 + c * cellW, top, cellW, cellH), Qt::AlignCenter,
                   QString(QChar(days[c])));
    }
    for (int day = 1; day <= 30; ++day) {
        // Cells count from 0 on a Sunday. Day 1 is cell 2, the third column of the first week; day
        // 6 is cell 7, which starts the next row. The 1 added to the row below skips the letters.
        const int cell = day + 1; // the first falls on a Tuesday
        const QRectF box(page.left() + 10 + (cell % 7) * cellW, top + (cell / 7 + 1) * cellH, cellW,
                         cellH);
        p.fillRect(box.adjusted(1, 1, -1, -1), QColor(192, 192, 192));
        // Day 17 stands in for today and gets the red.
        p.setPen(day == 17 ? ui::kRedText : ui::kBlueText);
        p.drawText(box, Qt::AlignCenter, QString::number(day));
    }
}

// One generation of the thumbnail grid, 10 x 5, live cells from rows.
void DrawGrid(QPainter& p, const QRectF& r, const std::array<const char*, 5>& rows,
              std::uint32_t salt) {
    const double w = r.width() / 10, h = r.height() / 5;
    p.fillRect(r, QColor(20, 20, 20));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            const QRectF cell(r.left() + x * w + 1, r.top() + y * h + 1, w - 2, h - 2);
            if (rows[std::size_t(y)][x] == '#')
                DrawScene(p, cell, int(Hash(std::uint32_t(x), std::uint32_t(y), salt) % 5));
            else
                p.fillRect(cell, QColor(45, 45, 45));
        }
}

// Page 3: two generations of the thumbnail mosaic, a glider moving on.
void DrawLife(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    // Two grids, each half as high as the picture is wide, set from the top and from the bottom;
    // the arrow takes the space between. The picture must be tall enough for both: at 282 x 420
    // each is 141 high.
    const double gridH = r.width() * 0.5;
    const QRectF first(r.left() + 6, r.top() + 16, r.width() - 12, gridH);
    const QRectF second(r.left() + 6, r.bottom() - 16 - gridH, r.width() - 12, gridH);
    // The second grid is one step of the Game of Life after the first: the glider moves on, the
    // row of three turns upright, and the pair at the bottom dies with one neighbour each. Both
    // use salt 3, so a cell live in both, such as column 2 of row 1, keeps its photo.
    DrawGrid(p, first, {".#........", "..#....###", "###.......", "..........", "......##.."}, 3);
    DrawGrid(p, second, {"........#.", "#.#.....#.", ".##.....#.", ".#........", ".........."}, 3);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF top(r.center().x(), first.bottom() + 12),
        bottom(r.center().x(), second.top() - 12);
    p.setPen(QPen(QColor(230, 230, 230), 3));
    // The line stops 10 short of the tip, inside the head, so that its thick end doesn't blunt the
    // point.
    p.drawLine(top, bottom - QPointF(0, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    p.drawPolygon(QPolygonF({bottom, bottom + QPointF(-9, -14), bottom + QPointF(9, -14)}));
}

// Page 4: a folder of pictures, the installer, and the photos on screen.
void DrawImport(QPainter& p, const QRect& r) {
    QLinearGradient back(r.topLeft(), r.bottomLeft());
    back.setColorAt(0, QColor(225, 230, 240));
    back.setColorAt(1, QColor(175, 185, 205));
    p.fillRect(r, back);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = r.width(), h = r.height();
    // The folder with three pictures sticking out.
    const QRectF folder(r.left() + w * 0.2, r.top() + h * 0.10, w * 0.6, h * 0.22);
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(240, 190, 60));
    p.drawRoundedRect(QRectF(folder.left(), folder.top() - 10, folder.width() * 0.4, 16), 3, 3);
    p.drawRoundedRect(folder, 4, 4);
    // The photos are drawn between the folder's back and its front, which covers their lower parts
    // and makes them stick out. They turn by -12, 0 and 12 degrees about points along the folder;
    // save and restore keep one photo's shift and turn from adding to the next.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(folder.left() + folder.width() * (0.28 + 0.22 * i), folder.top() + 4);
        p.rotate(-12 + 12 * i);
        DrawPhoto(p, QRectF(-w * 0.1, -h * 0.09, w * 0.2, h * 0.12), i + 2);
        p.restore();
    }
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(250, 205, 80));
    p.drawRoundedRect(folder.adjusted(0, folder.height() * 0.3, 0, 0), 4, 4);
    // The terminal with the installer's command line.
    const QRectF terminal(r.left() + w * 0.05, r.top() + h * 0.40, w * 0.9, h * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawRoundedRect(terminal, 5, 5);
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(terminal.topLeft(), QSizeF(terminal.width(), 12)), 5, 5);
    QFont mono("Courier New");
    // The letters follow the terminal's width: 253.8 pixels give a size of 9, and the size doesn't
    // go below 7.
    mono.setPixelSize(std::max(7, int(terminal.width() / 26)));
    p.setFont(mono);
    p.setPen(QColor(120, 230, 120));
    p.drawText(terminal.adjusted(8, 14, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
               "$ tessera-install --photos DIR TARGET");
    // The arrows between them, and the screen that shows the photos.
    const auto arrow = [&](double y0, double y1) {
        const QPointF a(r.center().x(), r.top() + y0 * h), b(r.center().x(), r.top() + y1 * h);
        p.setPen(QPen(QColor(60, 70, 110), 4));
        p.drawLine(a, b - QPointF(0, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 70, 110));
        p.drawPolygon(QPolygonF({b, b + QPointF(-10, -14), b + QPointF(10, -14)}));
    };
    arrow(0.33, 0.39);
    arrow(0.57, 0.64);
    const QRectF screen(r.left() + w * 0.12, r.top() + h * 0.66, w * 0.76, h * 0.26);
    p.setBrush(QColor(50, 50, 60));
    p.drawRoundedRect(screen, 6, 6);
    const QRectF glass = screen.adjusted(8, 8, -8, -8);
    p.fillRect(glass, Qt::black);
    DrawStars(p, glass.toRect(), int(glass.width() * glass.height() / 120), 4);
    // Taking half the photo's size, 0.2 and 0.32 of the glass, from the middle centres it.
    DrawPhoto(p,
              QRectF(glass.center() - QPointF(glass.width() * 0.2, glass.height() * 0.32),
                     QSizeF(glass.width() * 0.4, glass.height() * 0.64)),
              0);
    p.setBrush(QColor(50, 50, 60));
    p.drawRect(QRectF(screen.center().x() - 12, screen.bottom(), 24, h * 0.03));
    p.drawRoundedRect(QRectF(screen.center().x() - 40, screen.bottom() + h * 0.03, 80, 7), 3, 3);
}

} // namespace

// Builds QPixmaps, so the QGuiApplication must already exist.
QIcon TesseraIcon() {
    // The sixteen-colour palette's bright colours, as tiles in a dark frame.
    static const QColor kTiles[] = {
        {255, 0, 0},     {255, 255, 0},   {0, 255, 0}, {0, 255, 255}, {0, 0, 255},   {255, 0, 255},
        {255, 255, 255}, {0, 128, 128},   {128, 0, 0}, {0, 0, 128},   {128, 128, 0}, {0, 128, 0},
        {128, 0, 128},   {192, 192, 192}, {255, 0, 0}, {0, 0, 255},
    };
    QIcon icon;
    for (int size : {32, 16}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(QColor(0, 0, 0));
        QPainter p(&image);
        // At 32 a cell is 8 pixels with a tile of 7, at 16 it is 4 with a tile of 3; the pixel
        // left over shows the black as the frame. Drawing each size afresh keeps these lines
        // sharp, which scaling would not.
        const int cell = size / 4;
        for (int i = 0; i < 16; ++i)
            p.fillRect((i % 4) * cell + 1, (i / 4) * cell + 1, cell - 1, cell - 1, kTiles[i]);
        // The painter must let go of the image before it is turned into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QImage DrawPagePicture(int page, QSize size) {
    using Painter = void (*)(QPainter&, const QRect&);
    // The place in this table is the page number, so it has to follow the order of the page texts.
    // A missing entry would compile and leave a null pointer to be called.
    static constexpr std::array<Painter, kPagePictures> kPainters{
        DrawMosaic, DrawFloating, DrawCalendar, DrawLife, DrawImport};
    QImage image(size, QImage::Format_RGB32);
    image.fill(ui::kFace);
    // Checked before the table is indexed; a page outside it gets the plain face.
    if (page < 0 || page >= kPagePictures) return image;
    QPainter p(&image);
    kPainters[std::size_t(page)](p, image.rect());
    return image;
}

} // namespace setup
