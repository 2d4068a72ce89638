/*
 * Builds a fixed-size dialog with the game's layout: 24 square card buttons laid out from a table
 * of corners, a separator line, a count spin box, a delay time edit, three buttons, a hidden
 * status label and a word-wrapped help label. Every widget is parented to the dialog, which owns
 * it; only the cards and the three text labels are kept in members for later use.
 */
#include "baredialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

namespace {

// The top-left corner of one card, in dialog pixels.
struct Place
{
    int x;
    int y;
};

// Three rows of eight; the game's rows are not perfectly aligned, so neither are these.
constexpr Place cardPlaces[24] = {
    {4, 101}, {83, 101}, {162, 101}, {242, 101}, {321, 101}, {397, 101}, {473, 101}, {550, 101},
    {3, 180}, {83, 180}, {162, 180}, {242, 180}, {321, 180}, {397, 180}, {473, 180}, {549, 180},
    {3, 261}, {83, 261}, {162, 261}, {242, 261}, {321, 261}, {397, 261}, {473, 261}, {549, 261},
};
// The side of every card: for example, the first card spans x 4 to 80 and the next starts at 83.
constexpr int cardSize = 76;

} // namespace

BareDialog::BareDialog(const QString& title)
{
    setWindowTitle(title);
    // Equal minimum and maximum sizes fix the window at 630 by 350.
    setMinimumSize(630, 350);
    setMaximumSize(630, 350);

    // Cards are made in table order, so cards[i] stands at cardPlaces[i]: cards[8] is the first
    // card of the second row, at (3, 180).
    for (const Place& p : cardPlaces) {
        auto* card = new QPushButton(this);
        card->setGeometry(p.x, p.y, cardSize, cardSize);
        card->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog are auto-default otherwise, and Enter would press a card.
        card->setAutoDefault(false);
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumSize(48, 48);
        cards.append(card);
    }

    auto* line = new QFrame(this);
    line->setGeometry(6, 86, 615, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    countLabel = new QLabel(QStringLiteral("Nombre d'images"), this);
    countLabel->setGeometry(170, 57, 110, 17);
    delayLabel = new QLabel(QStringLiteral("Durée (sec.)"), this);
    delayLabel->setGeometry(9, 58, 74, 17);

    auto* quit = new QPushButton(QStringLiteral("Quitter"), this);
    quit->setGeometry(496, 50, 128, 32);

    auto* count = new QSpinBox(this);
    count->setGeometry(285, 51, 54, 26);
    // With a step of 4 the values run 4, 8, … 24, and 24 is the number of card places.
    count->setRange(4, 24);
    count->setSingleStep(4);
    count->setButtonSymbols(QAbstractSpinBox::PlusMinus);

    auto* newGame = new QPushButton(QStringLiteral("Nouvelle partie"), this);
    newGame->setGeometry(347, 50, 149, 32);

    auto* delay = new QTimeEdit(this);
    delay->setGeometry(85, 50, 60, 30);
    // Only the seconds show, limited to 1 to 3 and starting at 3.
    delay->setDisplayFormat(QStringLiteral("ss"));
    delay->setTimeRange(QTime(0, 0, 1), QTime(0, 0, 3));
    delay->setTime(QTime(0, 0, 3));

    auto* status = new QLabel(this);
    status->setGeometry(357, 10, 255, 30);
    status->hide();

    // The game's own help text: how much of it fits decides the size the game measures.
    helpLabel =
        new QLabel(QStringLiteral("Sélectionner le nombre d'images de la partie, leur "
                                  "durée d'affichage, puis cliquer sur \"Nouvelle partie\"."),
                   this);
    helpLabel->setGeometry(8, 5, 329, 38);
    helpLabel->setAlignment(Qt::AlignVCenter);
    helpLabel->setWordWrap(true);
}
