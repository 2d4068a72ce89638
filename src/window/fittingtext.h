#ifndef FITTINGTEXT_H
#define FITTINGTEXT_H

class QFont;
class QLabel;
class QSize;
class QString;

// The window was drawn for narrower default fonts than Debian's: there some
// of its texts need more room than their labels have at the size meant.

enum class TextLines { One, Wrapped };

// The largest point size, from largest down to 6, at which the text fits the
// box in the font's family and style; 6 when none does, and a label then cuts
// the text at that size. Each size tried is measured in its own right.
int fittingPointSize(QFont font, const QString& text, const QSize& box, int largest,
                     TextLines lines);

// Sets a one-line text at the label's own font, or at the largest smaller
// size at which it fits: a size chosen for one text never sticks to the next.
void setFittingText(QLabel* label, const QString& text);

#endif // FITTINGTEXT_H
