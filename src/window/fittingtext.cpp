#include "fittingtext.h"

#include <QFont>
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

// The largest point size, from largest down to 6, at which the text fits the
// box in the font's family and style; 6 when none does.
int fittingPointSize(QFont font, const QString& text, const QSize& box, int largest,
                     TextLines lines)
{
    // Glyph widths do not scale in step with the size (hinting, rounding), so
    // no size is inferred from another: each is measured.
    for (int size = largest; size > smallestPointSize; --size) {
        font.setPointSize(size);
        if (fits(font, text, box, lines))
            return size;
    }
    return smallestPointSize;
}

} // namespace

void setFittingWrappedFont(QLabel* label, const QString& text, int largest)
{
    QFont font = label->font();
    font.setPointSize(fittingPointSize(font, text, label->size(), largest, TextLines::Wrapped));
    label->setFont(font);
}

void setFittingText(QLabel* label, const QString& text)
{
    // Back to the font the label inherits.
    label->setFont(QFont());
    label->setText(text);
    QFont font = label->font();
    const int own = font.pointSize();
    if (own <= smallestPointSize || fits(font, text, label->size(), TextLines::One))
        return;
    font.setPointSize(fittingPointSize(font, text, label->size(), own - 1, TextLines::One));
    label->setFont(font);
}
