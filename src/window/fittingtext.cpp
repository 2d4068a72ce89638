#include "fittingtext.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

namespace {

constexpr int smallestPointSize = 6;

enum class TextLines { One, Wrapped };

bool fits(const QFont& font, const QString& text, const QSize& box, TextLines lines)
{
    const int flags = Qt::AlignLeft | (lines == TextLines::Wrapped ? Qt::TextWordWrap : 0);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 0), flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

// Sizes are counted in the unit the font is given in, pixels or points: a
// font sized in pixels has no point size, and stays in pixels once fitted.
bool sizedInPixels(const QFont& font) { return font.pixelSize() > 0; }

int sizeOf(const QFont& font) { return sizedInPixels(font) ? font.pixelSize() : font.pointSize(); }

void setSize(QFont& font, int size)
{
    if (sizedInPixels(font))
        font.setPixelSize(size);
    else
        font.setPointSize(size);
}

// 6 points in the font's unit: in pixels, as many as 6 points make here.
int smallestSize(QFont font)
{
    if (!sizedInPixels(font))
        return smallestPointSize;
    font.setPointSize(smallestPointSize);
    return QFontInfo(font).pixelSize();
}

// The largest size in the font's unit, from largest down to 6 points, at
// which the text fits the box in the font's family and style; the smallest
// when none does.
int fittingSize(QFont font, const QString& text, const QSize& box, int largest, TextLines lines)
{
    const int smallest = smallestSize(font);
    // Glyph widths do not scale in step with the size (hinting, rounding), so
    // no size is inferred from another: each is measured.
    for (int size = largest; size > smallest; --size) {
        setSize(font, size);
        if (fits(font, text, box, lines))
            return size;
    }
    return smallest;
}

} // namespace

void setFittingWrappedFont(QLabel* label, const QString& text, int largest)
{
    QFont font = label->font();
    // The largest size is in points, whatever the unit of the inherited font.
    font.setPointSize(largest);
    font.setPointSize(fittingSize(font, text, label->size(), largest, TextLines::Wrapped));
    label->setFont(font);
}

void setFittingText(QLabel* label, const QString& text)
{
    // Back to the font the label inherits.
    label->setFont(QFont());
    label->setText(text);
    QFont font = label->font();
    const int own = sizeOf(font);
    if (own <= smallestSize(font) || fits(font, text, label->size(), TextLines::One))
        return;
    setSize(font, fittingSize(font, text, label->size(), own - 1, TextLines::One));
    label->setFont(font);
}
