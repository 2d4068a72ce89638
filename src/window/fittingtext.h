#ifndef FITTINGTEXT_H
#define FITTINGTEXT_H

class QLabel;
class QString;

// The window was drawn for narrower default fonts than Debian's: there some
// of its texts need more room than their labels have at the size meant.
// Sizes go down to 6 points at the least; a label cuts a text that does not
// fit even then.

// Gives a word-wrapped label the largest size up to largest points at which
// the text fits it; the text itself is set apart.
void setFittingWrappedFont(QLabel* label, const QString& text, int largest);

// Sets a one-line text at the label's own font, or at the largest smaller
// size at which it fits, in points or pixels as that font is sized: a size
// chosen for one text never sticks to the next.
void setFittingText(QLabel* label, const QString& text);

#endif // FITTINGTEXT_H
