// Draws the card pictures of images/ from Noto Color Emoji glyphs, recoloured or
// composited where needed, plus a few pictures drawn here from scratch.
//
//   QT_QPA_PLATFORM=offscreen makepictures OUTDIR [NotoColorEmoji.ttf]
//
// Everything is drawn at four times the final size and averaged down: smoother
// edges than antialiasing at 48 px, and the 109 px emoji bitmaps are reduced
// once, by averaging, rather than by bilinear sampling.
// No randomness, no clock: the same font and Qt give the same bytes.

#include "pngwriter.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kSize = 48;
constexpr int kScale = 4;
// The strike size of the font's bitmaps: drawing at it copies them 1:1.
constexpr int kEmojiPixelSize = 109;

QFont g_emojiFont;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "makepictures: %s\n", qPrintable(message));
    std::exit(1);
}

// --- glyphs --------------------------------------------------------------------

// The glyph of one code point, cropped to its visible pixels, unpremultiplied.
QImage emoji(char32_t codePoint)
{
    if (!QFontMetrics(g_emojiFont).inFontUcs4(codePoint))
        fail(QStringLiteral("U+%1 is not in the emoji font").arg(uint(codePoint), 4, 16));
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(g_emojiFont);
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    p.end();

    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A font without colour support would fall back to nothing or to outlines.
    if (right < 0)
        fail(QStringLiteral("U+%1 drew nothing").arg(uint(codePoint), 4, 16));
    return image.copy(left, top, right - left + 1, bottom - top + 1)
        .convertToFormat(QImage::Format_ARGB32);
}

// Rewrites every visible pixel; f gets the colour and the position in 0..1 glyph
// coordinates, and returns the new colour (its alpha is ignored: the glyph's
// shape stays as it is).
void recolour(QImage& glyph, const std::function<QColor(const QColor&, QPointF)>& f)
{
    for (int y = 0; y < glyph.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            const QPointF pos((x + 0.5) / glyph.width(), (y + 0.5) / glyph.height());
            const QColor c = f(QColor::fromRgb(line[x]).toHsv(), pos);
            line[x] = qRgba(c.red(), c.green(), c.blue(), alpha);
        }
    }
}

// Hue in degrees 0..360, -1 for greys.
qreal hue(const QColor& c) { return c.hsvHueF() < 0 ? -1 : c.hsvHueF() * 360; }

bool hueIn(const QColor& c, qreal from, qreal to)
{
    const qreal h = hue(c);
    if (h < 0)
        return false;
    return from <= to ? (h >= from && h <= to) : (h >= from || h <= to);
}

QColor hsv(qreal hueDegrees, qreal s, qreal v)
{
    return QColor::fromHsvF(std::fmod(hueDegrees + 360, 360) / 360, std::clamp(s, 0.0, 1.0),
                            std::clamp(v, 0.0, 1.0));
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

bool inEllipse(QPointF p, QPointF centre, qreal rx, qreal ry)
{
    const qreal dx = (p.x() - centre.x()) / rx, dy = (p.y() - centre.y()) / ry;
    return dx * dx + dy * dy <= 1;
}

// --- canvas --------------------------------------------------------------------

// A picture being drawn: painter coordinates are final pixels (0..48).
class Canvas
{
public:
    explicit Canvas(const QColor& background)
        : m_image(kSize * kScale, kSize * kScale, QImage::Format_RGB32)
    {
        m_image.fill(background);
        m_painter.begin(&m_image);
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        m_painter.scale(kScale, kScale);
    }

    QPainter& painter() { return m_painter; }

    // The glyph part source (0..1 glyph coordinates) stretched onto target.
    void draw(const QImage& glyph, const QRectF& target, const QRectF& source = {0, 0, 1, 1})
    {
        const QRectF pixels(source.x() * glyph.width(), source.y() * glyph.height(),
                            source.width() * glyph.width(), source.height() * glyph.height());
        m_painter.drawImage(target, glyph, pixels);
    }

    // The whole glyph, as large as fits in a centred square of the given side.
    void drawCentred(const QImage& glyph, qreal side, QPointF centre = {kSize / 2.0, kSize / 2.0})
    {
        const qreal scale = side / std::max(glyph.width(), glyph.height());
        const QSizeF size(glyph.width() * scale, glyph.height() * scale);
        draw(glyph, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    }

    QImage finish()
    {
        m_painter.end();
        return m_image.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    }

private:
    QImage m_image;
    QPainter m_painter;
};

const QColor kWhite(255, 255, 255);

// Subjects on white: a 2 px margin, as the emoji themselves leave.
QImage onWhite(const QImage& glyph)
{
    Canvas c(kWhite);
    c.drawCentred(glyph, 44);
    return c.finish();
}

// --- the pictures ----------------------------------------------------------------

QImage eightBall()
{
    QImage g = emoji(0x1F3B1);
    // Noto's ball is charcoal; make it read as black next to the football.
    recolour(g, [](const QColor& c, QPointF) {
        return c.hsvSaturationF() < 0.2 && c.valueF() < 0.6 ? hsv(hue(c), 0, c.valueF() * 0.55) : c;
    });
    return onWhite(g);
}

QImage tortoiseshellCat()
{
    QImage g = emoji(0x1F431);
    // Black patches on the ginger fur; kept off the eyes so the face still reads.
    const auto dark = [](QPointF p) {
        return inEllipse(p, {0.10, 0.10}, 0.30, 0.30) || inEllipse(p, {0.50, 0.12}, 0.10, 0.20) ||
               inEllipse(p, {0.92, 0.04}, 0.10, 0.12) || inEllipse(p, {0.72, 0.24}, 0.10, 0.07) ||
               inEllipse(p, {0.96, 0.76}, 0.26, 0.22) || inEllipse(p, {0.30, 1.02}, 0.22, 0.15) ||
               inEllipse(p, {0.02, 0.64}, 0.12, 0.16) || inEllipse(p, {0.52, 0.98}, 0.08, 0.06);
    };
    recolour(g, [&](const QColor& c, QPointF p) {
        const bool fur = hueIn(c, 20, 60) && c.hsvSaturationF() > 0.45 && c.valueF() > 0.5;
        if (!fur)
            return c;
        if (dark(p))
            return hsv(hue(c) - 20, 0.45, c.valueF() * 0.26);
        return hsv(hue(c) - 14, std::min(1.0, c.hsvSaturationF() * 1.1), c.valueF() * 0.96);
    });
    return onWhite(g);
}

QImage dahlia()
{
    QImage g = emoji(0x1F338);
    recolour(g, [](const QColor& c, QPointF p) {
        const qreal r = std::hypot(p.x() - 0.5, p.y() - 0.5);
        if (r < 0.2) // the heart: yellow, keeping its light and shade
            return hsv(46 - (1 - c.valueF()) * 20, 0.55 + c.hsvSaturationF() * 0.4,
                       0.55 + c.valueF() * 0.45);
        return hsv(hue(c) < 0 ? 335 : hue(c), c.hsvSaturationF() * 2.2, c.valueF() * 0.97);
    });
    Canvas c(QColor(0xC2, 0x18, 0x5B));
    c.drawCentred(g, 64);
    return c.finish();
}

QImage puppy()
{
    QImage g = emoji(0x1F436);
    Canvas c(QColor(0x9C, 0xCC, 0x65));
    // Ears partly cut off: the face fills the card.
    const qreal width = 60, height = width * g.height() / g.width();
    c.draw(g, QRectF((kSize - width) / 2, kSize - height + 1, width, height));
    return c.finish();
}

QImage orangeFlower()
{
    QImage g = emoji(0x1F33A);
    recolour(g, [](const QColor& c, QPointF) {
        if (hueIn(c, 310, 350) && c.hsvSaturationF() > 0.75) // magenta heart
            return hsv(2, c.hsvSaturationF(), c.valueF() * 0.85);
        if (hueIn(c, 300, 360)) // pink petals
            return hsv(24, std::min(1.0, c.hsvSaturationF() * 1.25),
                       std::min(1.0, c.valueF() * 1.04));
        return c;
    });
    return onWhite(g);
}

QImage parrot()
{
    QImage g = emoji(0x1F99C);
    // A blue-and-yellow macaw from Noto's green parakeet: yellow breast, blue head,
    // wing and tail, white face, dark beak and feet.
    recolour(g, [](const QColor& c, QPointF p) {
        const qreal s = c.hsvSaturationF(), v = c.valueF();
        const QColor blue = hsv(208, 0.55 + s * 0.35, 0.45 + v * 0.5);
        if (hueIn(c, 345, 15) && s > 0.5)
            return blue;
        if (hueIn(c, 290, 345))
            return hsv(0, 0, 0.9 + v * 0.1);
        if (hueIn(c, 25, 58) && s > 0.5)
            return p.y() < 0.5 ? hsv(200, 0.2, 0.25 + v * 0.1) : hsv(0, 0, 0.35 + v * 0.15);
        if (hueIn(c, 58, 95))
            return blue;
        if (hueIn(c, 95, 175))
            return p.x() > 0.72 && p.y() > 0.6 ? hsv(212, 0.85, 0.4 + v * 0.45)
                                               : hsv(48, 0.7 + s * 0.3, 0.7 + v * 0.3);
        return c;
    });
    Canvas c(QColor(0x1B, 0x2A, 0x22));
    c.drawCentred(g, 44);
    return c.finish();
}

QImage redRose()
{
    QImage g = emoji(0x1F339);
    Canvas c(QColor(0x5E, 0x10, 0x1C));
    // The bloom and the sepals below it, a little larger than the card.
    const qreal side = 0.95 * g.width();
    c.draw(g, QRectF(-2, -1, 52, 52), QRectF(0.025, 0, 0.95, side / g.height()));
    return c.finish();
}

QImage sunflower()
{
    Canvas c(kWhite);
    QLinearGradient sky(0, 0, 0, kSize);
    sky.setColorAt(0, QColor(0x42, 0x9F, 0xF0));
    sky.setColorAt(1, QColor(0xB3, 0xDD, 0xFB));
    c.painter().fillRect(QRectF(0, 0, kSize, kSize), sky);
    c.drawCentred(emoji(0x1F33B), 46, {24, 24.5});
    return c.finish();
}

QImage whiteRose()
{
    QImage g = emoji(0x1F339);
    recolour(g, [](const QColor& c, QPointF) {
        if (!(hueIn(c, 330, 20) && c.hsvSaturationF() > 0.4))
            return c;
        // Red shades become cream shades: dark folds stay visible.
        return mix(QColor(0xB8, 0xA4, 0x80), QColor(0xFF, 0xFB, 0xEC), (c.valueF() - 0.45) / 0.5);
    });
    Canvas c(QColor(0x1E, 0x3F, 0x26));
    c.drawCentred(g, 45);
    return c.finish();
}

QImage yellowDaisy()
{
    QImage g = emoji(0x1F33C);
    recolour(g, [](const QColor& c, QPointF p) {
        const qreal r = std::hypot(p.x() - 0.5, p.y() - 0.5);
        if (r < 0.2) // green heart, keeping its rim, seeds and shading
            return hsv(95, 0.45 + c.hsvSaturationF() * 0.4, 0.3 + c.valueF() * 0.55);
        if (hueIn(c, 0, 40)) // the orange rays on the petals
            return hsv(42, c.hsvSaturationF(), c.valueF());
        return hsv(50, c.hsvSaturationF(), c.valueF());
    });
    Canvas c(QColor(0x55, 0x8B, 0x2F));
    c.drawCentred(g, 62);
    return c.finish();
}

QImage questionMark()
{
    QImage g = emoji(0x2753);
    recolour(g, [](const QColor& c, QPointF) {
        return hsv(0, 0, std::max(0.0, (c.valueF() - 0.75) * 0.6) + 0.05);
    });
    return onWhite(g);
}

// --- drawn from scratch, in the flat shaded look of the emoji ------------------------

QImage dragonfly()
{
    Canvas c(kWhite);
    QPainter& p = c.painter();
    // Drawn upright around the centre, then turned to fly up to the right.
    p.translate(24, 24);
    p.rotate(45);

    const QColor wingFill(0xCF, 0xEC, 0xFB), wingEdge(0x7C, 0xBF, 0xE6), spot(0x37, 0x47, 0x4F);
    const auto wing = [&](qreal side, qreal y, qreal angle, qreal length, qreal width) {
        p.save();
        p.translate(side * 1.5, y);
        p.rotate(side * angle);
        p.scale(side, 1);
        QPainterPath path;
        path.moveTo(0, -width * 0.35);
        path.cubicTo(length * 0.35, -width * 0.75, length * 0.85, -width * 0.7, length,
                     -width * 0.2);
        path.cubicTo(length * 1.03, width * 0.35, length * 0.7, width * 0.6, length * 0.35,
                     width * 0.45);
        path.cubicTo(length * 0.15, width * 0.4, 0, width * 0.3, 0, width * 0.1);
        path.closeSubpath();
        p.setPen(QPen(wingEdge, 0.7));
        p.setBrush(wingFill);
        p.drawPath(path);
        p.setPen(QPen(wingEdge, 0.45));
        p.drawLine(QPointF(0.5, -width * 0.1), QPointF(length * 0.92, -width * 0.25));
        p.drawLine(QPointF(length * 0.3, -width * 0.28), QPointF(length * 0.55, width * 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(spot);
        p.drawEllipse(QPointF(length * 0.86, -width * 0.42), 1.3, 0.75);
        p.restore();
    };
    for (const qreal side : {-1.0, 1.0}) {
        wing(side, -3.5, -6, 23, 7.5); // forewings
        wing(side, 0.5, 12, 21, 7.5);  // hindwings
    }

    // Long thin tail in segments.
    const QColor blue(0x1E, 0x88, 0xE5), deepBlue(0x15, 0x65, 0xC0);
    QPainterPath tail;
    tail.moveTo(-1.7, 1);
    tail.cubicTo(-1.5, 12, -1.1, 24, -0.8, 29);
    tail.quadTo(0, 31, 0.8, 29);
    tail.cubicTo(1.1, 24, 1.5, 12, 1.7, 1);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(tail);
    p.setPen(QPen(deepBlue, 0.6));
    for (qreal y = 5; y < 28; y += 3.4)
        p.drawLine(QPointF(-1.6, y), QPointF(1.6, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0xCA, 0xF9));
    p.drawRect(QRectF(-0.35, 2, 0.7, 24));

    // Thorax, then the big eyes.
    QRadialGradient thorax(QPointF(-1, -4), 6);
    thorax.setColorAt(0, QColor(0x4F, 0xC3, 0xF7));
    thorax.setColorAt(1, QColor(0x15, 0x65, 0xC0));
    p.setBrush(thorax);
    p.drawEllipse(QPointF(0, -2.5), 3.6, 5.5);
    for (const qreal side : {-1.0, 1.0}) {
        p.setBrush(QColor(0x00, 0x89, 0x7B));
        p.drawEllipse(QPointF(side * 2.5, -9.6), 3.0, 3.0);
        p.setBrush(QColor(0xB2, 0xEB, 0xF2));
        p.drawEllipse(QPointF(side * 2.5 - 0.9, -10.6), 0.9, 0.9);
    }
    return c.finish();
}

QImage gingerbreadFigure()
{
    Canvas c(kWhite);
    QPainter& p = c.painter();

    QPainterPathStroker limb;
    limb.setWidth(8.5);
    limb.setCapStyle(Qt::RoundCap);
    const auto line = [](QPointF a, QPointF b) {
        QPainterPath path(a);
        path.lineTo(b);
        return path;
    };
    QPainterPath body;
    body.addEllipse(QPointF(24, 11), 8.5, 8.5);
    body.addRoundedRect(QRectF(15, 17, 18, 19), 5, 5);
    body = body.united(limb.createStroke(line({18, 22}, {7.5, 26.5})));
    body = body.united(limb.createStroke(line({30, 22}, {40.5, 26.5})));
    body = body.united(limb.createStroke(line({20, 32}, {14.5, 42})));
    body = body.united(limb.createStroke(line({28, 32}, {33.5, 42})));
    body = body.simplified();

    // Baked edge showing below and right, like the cookie emoji's rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0x55, 0x22));
    p.drawPath(body.translated(0.7, 1.0));
    p.setBrush(QColor(0xC9, 0x7C, 0x3A));
    p.drawPath(body);

    // White icing: zigzags across wrists and ankles, a smile.
    QPen icing(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(icing);
    p.setBrush(Qt::NoBrush);
    const auto zigzag = [&](QPointF centre, qreal angle) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        QPolygonF points;
        for (int i = 0; i <= 4; ++i)
            points << QPointF(-3 + 1.5 * i, (i % 2) ? 1.0 : -1.0);
        p.drawPolyline(points);
        p.restore();
    };
    zigzag({9.5, 25.6}, 68);
    zigzag({38.5, 25.6}, -68);
    zigzag({15.6, 40}, -30);
    zigzag({32.4, 40}, 30);
    QPainterPath smile(QPointF(20.5, 13));
    smile.quadTo(24, 16.5, 27.5, 13);
    p.drawPath(smile);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3E, 0x27, 0x23));
    p.drawEllipse(QPointF(21, 9), 1.4, 1.6);
    p.drawEllipse(QPointF(27, 9), 1.4, 1.6);
    // Sugar buttons.
    const QColor buttons[] = {QColor(0xE5, 0x39, 0x35), QColor(0x43, 0xA0, 0x47),
                              QColor(0xE5, 0x39, 0x35)};
    for (int i = 0; i < 3; ++i) {
        const QPointF at(24, 22 + 5 * i);
        p.setBrush(buttons[i]);
        p.drawEllipse(at, 1.8, 1.8);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(at - QPointF(0.6, 0.6), 0.6, 0.6);
    }
    return c.finish();
}

QImage jaguarCoat()
{
    Canvas c(kWhite);
    QPainter& p = c.painter();
    QRadialGradient fur(QPointF(14, 10), 50);
    fur.setColorAt(0, QColor(0xF7, 0xBE, 0x5A));
    fur.setColorAt(1, QColor(0xD6, 0x86, 0x25));
    p.fillRect(QRectF(0, 0, kSize, kSize), fur);

    // Jaguar rosettes: a broken dark ring round a deeper tan centre with a dot in
    // it. Fixed layout, so every run draws the same coat.
    struct Rosette
    {
        qreal x, y, size, turn;
    };
    const Rosette rosettes[] = {
        {4, 3, 6.5, 10},   {20, 1, 7.0, 40},  {37, 4, 6.8, 75},  {52, 1, 6.5, 20},
        {-4, 18, 6.8, 55}, {12, 17, 7.2, 5},  {29, 19, 7.5, 35}, {45, 18, 7.0, 65},
        {4, 33, 7.0, 30},  {21, 34, 7.4, 80}, {38, 34, 7.2, 15}, {53, 35, 6.8, 50},
        {-3, 48, 6.8, 70}, {13, 49, 7.0, 25}, {30, 50, 7.2, 60}, {46, 49, 6.8, 0},
    };
    const QColor black(0x2B, 0x1A, 0x10), tan(0xC2, 0x72, 0x1E);
    p.setPen(Qt::NoPen);
    for (const Rosette& r : rosettes) {
        p.setBrush(tan);
        p.drawEllipse(QPointF(r.x, r.y), r.size * 0.62, r.size * 0.55);
        p.setBrush(black);
        p.drawEllipse(QPointF(r.x + 0.6, r.y - 0.4), r.size * 0.14, r.size * 0.14);
        // Ring of four or five blobs with gaps.
        const int blobs = int(r.turn) % 2 ? 5 : 4;
        for (int i = 0; i < blobs; ++i) {
            p.save();
            p.translate(r.x, r.y);
            p.rotate(r.turn + i * 360.0 / blobs);
            p.translate(r.size * 0.78, 0);
            p.drawEllipse(QPointF(0, 0), r.size * 0.26, r.size * 0.46);
            p.restore();
        }
    }
    // Small solid spots between the rosettes.
    const QPointF spots[] = {{12, 9},  {29, 10}, {44, 10}, {4, 25}, {21, 26},
                             {37, 26}, {13, 41}, {30, 42}, {46, 42}};
    for (const QPointF& s : spots)
        p.drawEllipse(s, 1.3, 1.1);
    return c.finish();
}

QImage tulipHeart()
{
    Canvas c(QColor(0xE6, 0x51, 0x00));
    QPainter& p = c.painter();
    const QPointF centre(24, 24);

    QRadialGradient glow(centre, 34);
    glow.setColorAt(0.0, QColor(0xFF, 0xEE, 0x58));
    glow.setColorAt(0.35, QColor(0xFF, 0xCA, 0x28));
    glow.setColorAt(0.75, QColor(0xFB, 0x8C, 0x00));
    glow.setColorAt(1.0, QColor(0xE6, 0x51, 0x00));

    // Looking down into the cup: three outer petals, three inner ones between them.
    const auto petal = [&](qreal angle, qreal length, qreal width, const QColor& edge) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        QPainterPath path(QPointF(0, 0));
        path.cubicTo(width * 0.6, -length * 0.25, width, -length * 0.7, 0, -length);
        path.cubicTo(-width, -length * 0.7, -width * 0.6, -length * 0.25, 0, 0);
        p.setPen(QPen(edge, 0.8));
        QRadialGradient g = glow;
        g.setCenter(0, 0);
        g.setFocalPoint(0, 0);
        p.setBrush(g);
        p.drawPath(path);
        p.restore();
    };
    for (int i = 0; i < 3; ++i)
        petal(i * 120, 36, 30, QColor(0xD8, 0x43, 0x15));
    for (int i = 0; i < 3; ++i)
        petal(60 + i * 120, 31, 24, QColor(0xEF, 0x6C, 0x00));

    // Six dark stamens round a pale green pistil.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(30 + i * 60);
        p.setBrush(QColor(0x8D, 0x6E, 0x63));
        p.drawRect(QRectF(-0.4, -5, 0.8, 5));
        p.setBrush(QColor(0x21, 0x16, 0x1A));
        p.drawEllipse(QPointF(0, -7.5), 1.5, 3.4);
        p.restore();
    }
    p.setBrush(QColor(0xC0, 0xCA, 0x33));
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 120);
        p.drawEllipse(QPointF(0, -1.6), 1.5, 2.2);
        p.restore();
    }
    p.setBrush(QColor(0xE6, 0xEE, 0x9C));
    p.drawEllipse(centre, 1.2, 1.2);
    return c.finish();
}

QImage tennisBall()
{
    // Noto's ball is a small detail beside its racket and blurs when enlarged,
    // so it is drawn here in the same colours.
    Canvas c(kWhite);
    QPainter& p = c.painter();
    const QPointF centre(24, 24);
    constexpr qreal radius = 21;
    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB8, 0xC4, 0x1C));
    p.drawPath(ball);
    // Lit part, leaving a darker crescent at the lower right.
    QPainterPath lit;
    lit.addEllipse(centre - QPointF(2.2, 2.6), radius - 1.2, radius - 1.2);
    p.setBrush(QColor(0xD4, 0xE8, 0x1E));
    p.drawPath(lit.intersected(ball));

    p.setClipPath(ball);
    p.translate(centre);
    p.rotate(-35);
    p.setPen(QPen(QColor(0xF4, 0xF8, 0xE6), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(-31, 0), 22, 22);
    p.drawEllipse(QPointF(31, 0), 22, 22);
    return c.finish();
}

// The face-down card: black, a white line along the top and left edges, and a
// grey frame whose corner pixels are lighter. Exact pixels, so no scaling.
QImage cardBack()
{
    constexpr int side = 50;
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(Qt::black);
    const QRgb frame = qRgb(0x80, 0x80, 0x80), corner = qRgb(0xC0, 0xC0, 0xC0);
    for (int i = 0; i < side; ++i) {
        image.setPixel(i, 0, frame);
        image.setPixel(i, side - 1, frame);
        image.setPixel(0, i, frame);
        image.setPixel(side - 1, i, frame);
    }
    for (int i = 1; i < side - 1; ++i) {
        image.setPixel(i, 1, qRgb(255, 255, 255));
        image.setPixel(1, i, qRgb(255, 255, 255));
    }
    for (const QPoint& pt :
         {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
        image.setPixel(pt, corner);
    return image;
}

struct Picture
{
    const char* fileName;
    std::function<QImage()> make;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: makepictures OUTDIR [NotoColorEmoji.ttf]\n");
        return 2;
    }
    const QString fontFile =
        args.size() == 3 ? args[2]
                         : QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    const int fontId = QFontDatabase::addApplicationFont(fontFile);
    if (fontId < 0)
        fail(QStringLiteral("cannot load %1 (package fonts-noto-color-emoji)").arg(fontFile));
    g_emojiFont = QFont(QFontDatabase::applicationFontFamilies(fontId).value(0));
    g_emojiFont.setPixelSize(kEmojiPixelSize);
    // A missing glyph must fail, not come from some other font.
    g_emojiFont.setStyleStrategy(QFont::NoFontMerging);

    const Picture pictures[] = {
        {"8ball.png", eightBall},
        {"Baseball.png", [] { return onWhite(emoji(0x26BE)); }},
        {"Basketball.png", [] { return onWhite(emoji(0x1F3C0)); }},
        {"Butterfly.png", [] { return onWhite(emoji(0x1F98B)); }},
        {"Cat.png", tortoiseshellCat},
        {"Dahlia.png", dahlia},
        {"Dog.png", puppy},
        {"Dragonfly.png", dragonfly},
        {"Flower.png", orangeFlower},
        {"GingerbreadMan.png", gingerbreadFigure},
        {"Jaguar.png", jaguarCoat},
        {"Parrot.png", parrot},
        {"RedRose.png", redRose},
        {"Soccer.png", [] { return onWhite(emoji(0x26BD)); }},
        {"Sunflower.png", sunflower},
        {"Tennis.png", tennisBall},
        {"Tulip.png", tulipHeart},
        {"Whiterose.png", whiteRose},
        {"YellowDaisy.png", yellowDaisy},
        {"inconnu.png", questionMark},
        {"noir.png", cardBack},
    };

    const QDir outDir(args[1]);
    if (!outDir.exists())
        fail(QStringLiteral("no directory %1").arg(args[1]));
    for (const Picture& picture : pictures) {
        const QString path = outDir.filePath(QString::fromLatin1(picture.fileName));
        const QImage image = picture.make();
        if (!writePlainPng(image, path))
            fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
