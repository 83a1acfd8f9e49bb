#include "DemoPhotos.h"

#include "Pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>

namespace install {

namespace {

// A small deterministic hash, so that each number has its own composition.
double Unit(std::uint32_t number, std::uint32_t salt) {
    std::uint32_t x = number * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return (x & 0xFFFFFF) / double(0x1000000);
}

QColor Hsv(double hue, double saturation, double value, double alpha = 1.0) {
    return QColor::fromHsvF(float(std::fmod(hue + 360.0, 360.0) / 360.0), float(saturation),
                            float(value), float(alpha));
}

// A hill line across the picture: a sum of two waves around height `base`.
QPainterPath Hill(int width, int height, double base, double amplitude, double phase,
                  double waves) {
    QPainterPath path;
    path.moveTo(0, height);
    for (int x = 0; x <= width; x += 3) {
        const double t = double(x) / width;
        const double y = base + amplitude * std::sin(2 * M_PI * (t * waves + phase)) +
                         amplitude * 0.35 * std::sin(2 * M_PI * (t * waves * 2.3 + phase * 1.7));
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

void DrawNumber(QPainter& painter, int number, QRectF area, QColor outline) {
    const QString text = QString::number(number);
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(150);
    // Shrink long numbers until they fit the width of the area.
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > area.width()) font.setPixelSize(int(150 * area.width() / width));
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.tightBoundingRect(text);
    const QPointF origin(area.center().x() - bounds.center().x(),
                         area.center().y() - bounds.center().y());
    QPainterPath path;
    path.addText(origin, font, text);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawPath(path.translated(5, 6)); // soft drop shadow
    // The outline is stroked on the path in the picture's own pixels, with the
    // pen widened to match: through the painter's scaling, Qt strokes a wide
    // pen several times slower, for the same look.
    const QTransform toPixels = painter.transform();
    painter.save();
    painter.resetTransform();
    painter.setPen(QPen(outline, 7 * toPixels.m11(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(toPixels.map(path));
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

} // namespace

QImage DemoPhoto(int number, int scale) {
    const int w = kPhotoSize.width(), h = kPhotoSize.height();
    QImage image(kPhotoSize * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale != 1) painter.scale(scale, scale);

    // Neighbouring numbers get far-apart hues (golden angle).
    const double hue = std::fmod(200.0 + number * 137.508, 360.0);
    const std::uint32_t n = std::uint32_t(number);

    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, Hsv(hue, 0.55, 0.55));
    sky.setColorAt(0.6, Hsv(hue + 25, 0.35, 0.92));
    sky.setColorAt(1, Hsv(hue + 50, 0.25, 1.0));
    painter.fillRect(QRect(0, 0, w, h), sky);

    // Soft circles of light in the sky.
    for (std::uint32_t i = 0; i < 6; ++i) {
        const QPointF centre(Unit(n, 10 + i) * w, Unit(n, 20 + i) * h * 0.55);
        const double radius = 14 + Unit(n, 30 + i) * 34;
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor(255, 255, 255, 70));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }

    // The sun with its halo.
    const QPointF sun(w * (0.2 + 0.6 * Unit(n, 1)), h * (0.12 + 0.2 * Unit(n, 2)));
    QRadialGradient halo(sun, 90);
    halo.setColorAt(0, Hsv(hue + 60, 0.35, 1.0, 0.9));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(halo);
    painter.drawEllipse(sun, 90, 90);
    painter.setBrush(Hsv(hue + 55, 0.45, 1.0));
    painter.drawEllipse(sun, 26, 26);

    // Three rows of hills, darker towards the front.
    for (int row = 0; row < 3; ++row) {
        const double base = h * (0.58 + 0.12 * row);
        const double amplitude = 14 + 10 * Unit(n, 40 + row);
        QLinearGradient ground(0, base - amplitude, 0, h);
        ground.setColorAt(0, Hsv(hue + 150 + 25 * row, 0.45, 0.75 - 0.2 * row));
        ground.setColorAt(1, Hsv(hue + 170 + 25 * row, 0.55, 0.45 - 0.12 * row));
        painter.setBrush(ground);
        painter.drawPath(Hill(w, h, base, amplitude, Unit(n, 50 + row), 1.0 + row * 0.6));
    }

    DrawNumber(painter, number, QRectF(18, h * 0.5, w - 36, h * 0.42), Hsv(hue + 180, 0.8, 0.25));
    return image;
}

StoredPhoto MakeDemoStoredPhoto(int number) {
    const QImage photo = DemoPhoto(number);
    const QImage large = DemoPhoto(number, kLargeFactor);
    // The thumbnail's large copy is smaller than the photo: made from it.
    return {EncodeBmp24(photo), EncodeBmp24(FitToBox(photo, kThumbSize)), EncodeJpeg(large),
            EncodeJpeg(FitToBox(photo, kLargeThumbSize))};
}

} // namespace install
