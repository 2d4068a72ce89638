// The window's construction: widgets, geometry, connections and texts.
#include "form.h"

#include "cardface.h"
#include "fittingtext.h"
#include "gametables.h"
#include "mimesourcefactory.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

#include <algorithm>
#include <iterator>

namespace {

constexpr QSize windowSize(630, 350);
constexpr QSize cardMinimumSize(48, 48);
constexpr QSize button8MaximumSize(600, 400);
constexpr int helpPointSize = 11;
constexpr int cardCountMinimum = 4;
constexpr int cardCountMaximum = 24;
constexpr int cardCountStep = 4;
const QTime durationStart(0, 0, 3);
const QTime durationMinimum(0, 0, 1);
const QTime durationMaximum(0, 0, 3);

const char helpText[] = "Sélectionner le nombre d'images de la partie, leur durée d'affichage, "
                        "puis cliquer sur \"Nouvelle partie\".";

// A card: its object name, where it lies, the member that keeps it and the
// slot its click reaches.
struct CardWidget
{
    int number;
    const char* name;
    QRect geometry;
    QPushButton* form::*member;
    const char* slot;
};

// In the order of creation; 76 by 76 each, in three uneven rows of eight.
const CardWidget cardWidgets[] = {
    {11, "button11", QRect(162, 180, 76, 76), &form::button11, SLOT(answer11())},
    {10, "button10", QRect(83, 180, 76, 76), &form::button10, SLOT(answer10())},
    {7, "button7", QRect(473, 101, 76, 76), &form::button7, SLOT(answer7())},
    {22, "button22", QRect(397, 261, 76, 76), &form::button22, SLOT(answer22())},
    {17, "button17", QRect(3, 261, 76, 76), &form::button17, SLOT(answer17())},
    {13, "button13", QRect(321, 180, 76, 76), &form::button13, SLOT(answer13())},
    {3, "button3", QRect(162, 101, 76, 76), &form::button3, SLOT(answer3())},
    {2, "button2", QRect(83, 101, 76, 76), &form::button2, SLOT(answer2())},
    {5, "button5", QRect(321, 101, 76, 76), &form::button5, SLOT(answer5())},
    {24, "button24", QRect(549, 261, 76, 76), &form::button24, SLOT(answer24())},
    {21, "button21", QRect(321, 261, 76, 76), &form::button21, SLOT(answer21())},
    {16, "button16", QRect(549, 180, 76, 76), &form::button16, SLOT(answer16())},
    {12, "button12", QRect(242, 180, 76, 76), &form::button12, SLOT(answer12())},
    {18, "button18", QRect(83, 261, 76, 76), &form::button18, SLOT(answer18())},
    {19, "button19", QRect(162, 261, 76, 76), &form::button19, SLOT(answer19())},
    {6, "button6", QRect(397, 101, 76, 76), &form::button6, SLOT(answer6())},
    {20, "button20", QRect(242, 261, 76, 76), &form::button20, SLOT(answer20())},
    {8, "button8", QRect(550, 101, 76, 76), &form::button8, SLOT(answer8())},
    {9, "button9", QRect(3, 180, 76, 76), &form::button9, SLOT(answer9())},
    {14, "button14", QRect(397, 180, 76, 76), &form::button14, SLOT(answer14())},
    {23, "button23", QRect(473, 261, 76, 76), &form::button23, SLOT(answer23())},
    {4, "button4", QRect(242, 101, 76, 76), &form::button4, SLOT(answer4())},
    // line2, the labels, the controls and the strip come between these and the last two.
    {1, "button1", QRect(4, 101, 76, 76), &form::button1, SLOT(answer1())},
    {15, "button15", QRect(473, 180, 76, 76), &form::button15, SLOT(answer15())},
};
constexpr int cardsBeforeControls = 22;
static_assert(std::size(cardWidgets) == cardCount);

// number: 1 to 24.
const CardWidget& cardWidget(int number)
{
    return *std::find_if(std::begin(cardWidgets), std::end(cardWidgets),
                         [number](const CardWidget& card) { return card.number == number; });
}

QPushButton* makeCard(form* window, const CardWidget& card)
{
    auto* button = new QPushButton(window);
    button->setObjectName(QLatin1String(card.name));
    button->setGeometry(card.geometry);
    button->setMinimumSize(cardMinimumSize);
    if (card.number == 8)
        button->setMaximumSize(button8MaximumSize);
    button->setCursor(QCursor(Qt::PointingHandCursor));
    button->setFocusPolicy(Qt::NoFocus);
    // The first face, from the compiled-in collection; init() covers it
    // before the window ever shows.
    setCardPicture(button, fromMimeSource(QStringLiteral("8ball.png")));
    button->setAutoDefault(false);
    return button;
}

// The arrows and the wheel still step the value; the field takes no text and
// its menu offers no editing, whatever the keys, the mouse or a drop do.
void changeOnlyByStepping(QAbstractSpinBox* box)
{
    box->findChild<QLineEdit*>()->setReadOnly(true);
}

template <typename Widget>
Widget* makeWidget(form* window, const char* name, const QRect& geometry)
{
    auto* widget = new Widget(window);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

form::form(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl)
{
    setModal(modal);
    setObjectName(QLatin1String(name ? name : "form"));
    setMinimumSize(windowSize);
    setMaximumSize(windowSize);

    for (int i = 0; i < cardsBeforeControls; ++i)
        this->*cardWidgets[i].member = makeCard(this, cardWidgets[i]);

    line2 = makeWidget<QFrame>(this, "line2", QRect(6, 86, 615, 16));
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    line2->setFrameShape(QFrame::HLine);

    textLabel2 = makeWidget<QLabel>(this, "textLabel2", QRect(170, 57, 110, 17));
    textLabel1 = makeWidget<QLabel>(this, "textLabel1", QRect(9, 58, 74, 17));

    quitButton = makeWidget<QPushButton>(this, "quitButton", QRect(496, 50, 128, 32));
    quitButton->setFocusPolicy(Qt::NoFocus);
    quitButton->setAutoDefault(false);

    imageNumber = makeWidget<QSpinBox>(this, "imageNumber", QRect(285, 51, 54, 26));
    imageNumber->setFocusPolicy(Qt::NoFocus);
    imageNumber->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    imageNumber->setMaximum(cardCountMaximum);
    imageNumber->setMinimum(cardCountMinimum);
    imageNumber->setSingleStep(cardCountStep);
    // An odd count pasted into the field could never be won; stepping keeps
    // it to 4, 8, ..., 24.
    changeOnlyByStepping(imageNumber);

    newGame = makeWidget<QPushButton>(this, "newGame", QRect(347, 50, 149, 32));
    newGame->setFocusPolicy(Qt::NoFocus);
    newGame->setAutoDefault(false);

    for (int i = cardsBeforeControls; i < cardCount; ++i)
        this->*cardWidgets[i].member = makeCard(this, cardWidgets[i]);

    duration = makeWidget<QTimeEdit>(this, "duration", QRect(85, 50, 60, 30));
    duration->setFocusPolicy(Qt::NoFocus);
    duration->setTime(durationStart);
    duration->setMaximumTime(durationMaximum);
    duration->setMinimumTime(durationMinimum);
    duration->setDisplayFormat(QStringLiteral("ss"));
    // Cleared or edited, the field would show what the next game does not use.
    changeOnlyByStepping(duration);

    congratsLabel = makeWidget<QLabel>(this, "congratsLabel", QRect(357, 10, 255, 30));

    textLabel3 = makeWidget<QLabel>(this, "textLabel3", QRect(8, 5, 329, 38));
    // 11 points where the text fits, else the largest size at which it does.
    setFittingWrappedFont(textLabel3, trUtf8(helpText), helpPointSize);
    textLabel3->setAlignment(Qt::AlignVCenter);
    textLabel3->setWordWrap(true);

    languageChange();
    resize(windowSize.expandedTo(minimumSizeHint()));

    connect(quitButton, SIGNAL(clicked()), this, SLOT(quitVardel()));
    connect(newGame, SIGNAL(clicked()), this, SLOT(startNewGame()));
    for (int number = 1; number <= cardCount; ++number) {
        const CardWidget& card = cardWidget(number);
        connect(this->*card.member, SIGNAL(clicked()), this, card.slot);
    }

    turnBackTimer.setSingleShot(true);
    turnBackTimer.setTimerType(Qt::PreciseTimer);
    connect(&turnBackTimer, &QTimer::timeout, this, &form::wrongAnswer);

    init();
}

form::~form() = default;

QString form::trUtf8(const char* sourceText, const char* disambiguation, int n)
{
    return tr(sourceText, disambiguation, n);
}

QPushButton* form::cardButton(int number) const { return this->*cardWidget(number).member; }

// Sets every fixed text; the cards and the spin box's prefix get none.
void form::languageChange()
{
    setWindowTitle(trUtf8("Vardel-images"));
    for (int i = 0; i < cardsBeforeControls; ++i)
        (this->*cardWidgets[i].member)->setText(QString());
    // Desktop fonts are wider than the ones these rectangles were drawn for.
    setFittingText(textLabel2, tr("Nombre d'images"));
    setFittingText(textLabel1, trUtf8("Durée (sec.)"));
    quitButton->setText(tr("Quitter"));
    imageNumber->setPrefix(QString());
    newGame->setText(tr("Nouvelle partie"));
    for (int i = cardsBeforeControls; i < cardCount; ++i)
        (this->*cardWidgets[i].member)->setText(QString());
    congratsLabel->setText(tr("textLabel1"));
    textLabel3->setText(trUtf8(helpText));
}
