// The game: the start state, the picture files, the deal, the turns and the
// end of a game.
#include "form.h"

#include "cardface.h"
#include "deal.h"
#include "fittingtext.h"
#include "gametables.h"
#include "picturefile.h"
#include "sound.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <cstdlib>
#include <ctime>

// Card number 1..24 to its button, filled by init(); showCard and setCardInPlay look buttons up
// here.
QHash<int, QPushButton*> buttonTable;
// The current deal, keyed 1..imageCount; answer() searches it by card position, not by key.
DealTable dealTable;
// Card numbers of pairs already matched; answer() ignores clicks on them, and each new game clears
// them.
QList<int> foundPositions;

namespace {

// One pixmap member per picture number, though loadImages fills only 1 to 18.
constexpr int pictureCount = 24;
constexpr int millisecondsPerSecond = 1000;

const char wrongSound[] = "sounds/wrong.wav";
const char applauseSound[] = "sounds/applause.wav";

void showCard(int number, const QPixmap& picture)
{
    // A number with no button gets a null pointer from value(), so nothing is drawn.
    if (QPushButton* card = buttonTable.value(number))
        setCardPicture(card, picture);
}

const CardEntry* dealtCard(int number)
{
    // Linear search by position; a number outside the current deal finds nothing and yields null.
    for (const auto& [key, entry] : dealTable) {
        if (entry->position == number)
            return entry.get();
    }
    return nullptr;
}

void setCardInPlay(int number, bool inPlay)
{
    // The number must be 1..24, since buttonTable holds only those keys.
    QPushButton* card = buttonTable.value(number);
    card->setEnabled(inPlay);
    card->setVisible(inPlay);
}

} // namespace

// buttonTable must be filled before hideAllImages, which finds each button through it, and
// pictureMap is copied only after loadImages so it holds the loaded pixmaps. Cards stay disabled
// until the first new game enables some, and setup goes on even when a file failed to load.
void form::init()
{
    loadError = 0;
    loadImages();
    congratsLabel->hide();
    for (int number = 1; number <= cardCount; ++number)
        buttonTable.insert(number, cardButton(number));
    for (int picture = 1; picture <= pictureCount; ++picture)
        pictureMap[picture] = picturePixmap(picture);
    for (int number = 1; number <= cardCount; ++number)
        buttonTable.value(number)->setEnabled(false);
    hideAllImages();
}

QPixmap& form::picturePixmap(int number)
{
    static QPixmap form::*const pictures[pictureCount] = {
        &form::picturePixmap1,  &form::picturePixmap2,  &form::picturePixmap3,
        &form::picturePixmap4,  &form::picturePixmap5,  &form::picturePixmap6,
        &form::picturePixmap7,  &form::picturePixmap8,  &form::picturePixmap9,
        &form::picturePixmap10, &form::picturePixmap11, &form::picturePixmap12,
        &form::picturePixmap13, &form::picturePixmap14, &form::picturePixmap15,
        &form::picturePixmap16, &form::picturePixmap17, &form::picturePixmap18,
        &form::picturePixmap19, &form::picturePixmap20, &form::picturePixmap21,
        &form::picturePixmap22, &form::picturePixmap23, &form::picturePixmap24,
    };
    // number runs 1..24 and maps to index number - 1.
    return this->*pictures[number - 1];
}

bool form::hasLoadError() { return loadError != 0; }

// All 21 files must load; the first that does not is named to the player and
// the rest are not opened.
bool form::loadImages()
{
    struct PictureFile
    {
        const char* path;
        QPixmap form::*member;
    };
    static const PictureFile files[] = {
        {"images/inconnu.png", &form::unknownPixmap},
        {"images/noir.png", &form::backPixmap},
        {"images/GingerbreadMan.png", &form::gingerbreadPixmap},
        {"images/Butterfly.png", &form::picturePixmap1},
        {"images/Cat.png", &form::picturePixmap2},
        {"images/Dog.png", &form::picturePixmap3},
        {"images/Dragonfly.png", &form::picturePixmap4},
        {"images/Jaguar.png", &form::picturePixmap5},
        {"images/Parrot.png", &form::picturePixmap6},
        {"images/Dahlia.png", &form::picturePixmap7},
        {"images/Flower.png", &form::picturePixmap8},
        {"images/Sunflower.png", &form::picturePixmap9},
        {"images/Tulip.png", &form::picturePixmap10},
        {"images/Whiterose.png", &form::picturePixmap11},
        {"images/YellowDaisy.png", &form::picturePixmap12},
        {"images/RedRose.png", &form::picturePixmap13},
        {"images/Basketball.png", &form::picturePixmap14},
        {"images/Soccer.png", &form::picturePixmap15},
        {"images/Tennis.png", &form::picturePixmap16},
        {"images/8ball.png", &form::picturePixmap17},
        {"images/Baseball.png", &form::picturePixmap18},
    };
    // Stripped from the path in the message, so "images/Cat.png" is named as 'Cat.png'.
    const QLatin1String folder("images/");
    for (const PictureFile& file : files) {
        const QString path = QString::fromLatin1(file.path);
        if (loadPictureFile(this->*file.member, path))
            continue;
        const QString text = QString::fromLatin1("Impossible de charger le fichier ") +
                             QLatin1Char('\'') + path.mid(folder.size()) + QLatin1Char('\'');
        QMessageBox::critical(nullptr, QString::fromLatin1("Vardel"), text);
        // Marks the failure for hasLoadError(); files after this one keep null pixmaps.
        loadError = 1;
        return false;
    }
    return true;
}

void form::hideAllImages()
{
    for (int number = 1; number <= cardCount; ++number)
        showCard(number, backPixmap);
}

void form::startNewGame()
{
    // A turn-back still pending from the last game would turn cards of this one.
    turnBackTimer.stop();

    // The spin box steps only by 4 from 4 to 24, so the count is always even.
    imageCount = imageNumber->value();
    // Only the seconds field is read; the time edit keeps it between 1 and 3.
    displayDuration = duration->time().second();
    // Sets imageCount first, since shuffleImages ignores its argument and deals imageCount cards.
    shuffleImages(imageCount);
    hideAllImages();
    // Example: with 8 cards, numbers 1..8 show their backs and take clicks, and 9..24 are hidden.
    for (int number = 1; number <= imageCount; ++number)
        setCardInPlay(number, true);
    for (int number = imageCount + 1; number <= cardCount; ++number)
        setCardInPlay(number, false);
    acceptClicks = true;
    moveCount = 0;
    errorCount = 0;
    pairsFound = 0;
    foundPositions.clear();
}

void form::shuffleImages(int)
{
    // Drops any card left open from the last game, so the next click starts a new turn.
    expectFirstCard = true;
    congratsLabel->hide();
    // Reseeding only affects the default source; a source set by a test is untouched.
    std::srand(unsigned(std::time(nullptr)));
    dealTable.clear();
    drawDeal(imageCount, dealTable, dealRandomSource());
}

void form::answer(int ansNumb)
{
    // Blocked while a mismatch is shown, and for any card already matched.
    if (!acceptClicks || foundPositions.contains(ansNumb))
        return;
    // A number that is not in play has no record; nothing to turn.
    const CardEntry* entry = dealtCard(ansNumb);
    if (!entry)
        return;

    // First card of a turn: show it and remember its picture and position, without counting a
    // move.
    if (expectFirstCard) {
        expectFirstCard = false;
        showCard(ansNumb, pictureMap.value(entry->image));
        firstImage = entry->image;
        firstPosition = ansNumb;
        return;
    }

    // Clicking the open card again does nothing and costs no move.
    if (ansNumb == firstPosition)
        return;
    ++moveCount;
    expectFirstCard = true;
    showCard(ansNumb, pictureMap.value(entry->image));

    if (entry->image == firstImage) {
        ++pairsFound;
        // Both positions are recorded so later clicks on this pair are ignored.
        foundPositions.append(firstPosition);
        foundPositions.append(ansNumb);
        // Example: with 8 cards the game is won at the fourth pair.
        if (pairsFound * 2 == imageCount) {
            playSound(QString::fromLatin1(applauseSound));
            QString line = QString::fromLatin1("Bravo !! Gagn\xe9 en ");
            line += QString::number(moveCount);
            line += QString::fromLatin1(" coups et ");
            line += QString::number(errorCount);
            // Zero or one error takes the singular.
            line += QString::fromLatin1(errorCount > 1 ? " erreurs" : " erreur");
            // From 100 errors on, the line is wider than the label at some fonts.
            setFittingText(congratsLabel, line);
            congratsLabel->show();
        }
        return;
    }

    // Clicks stay blocked until the timer calls wrongAnswer; with a duration of 2, that is 2000 ms
    // later.
    secondPosition = ansNumb;
    playSound(QString::fromLatin1(wrongSound));
    ++errorCount;
    acceptClicks = false;
    turnBackTimer.start(displayDuration * millisecondsPerSecond);
}

// expectFirstCard is already true from answer(), so after this the next click opens a new turn.
void form::wrongAnswer()
{
    showCard(secondPosition, backPixmap);
    showCard(firstPosition, backPixmap);
    acceptClicks = true;
}

// Each slot passes its fixed card number; the qualified call skips virtual dispatch and always
// reaches form::answer.
void form::answer1() { form::answer(1); }
void form::answer2() { form::answer(2); }
void form::answer3() { form::answer(3); }
void form::answer4() { form::answer(4); }
void form::answer5() { form::answer(5); }
void form::answer6() { form::answer(6); }
void form::answer7() { form::answer(7); }
void form::answer8() { form::answer(8); }
void form::answer9() { form::answer(9); }
void form::answer10() { form::answer(10); }
void form::answer11() { form::answer(11); }
void form::answer12() { form::answer(12); }
void form::answer13() { form::answer(13); }
void form::answer14() { form::answer(14); }
void form::answer15() { form::answer(15); }
void form::answer16() { form::answer(16); }
void form::answer17() { form::answer(17); }
void form::answer18() { form::answer(18); }
void form::answer19() { form::answer(19); }
void form::answer20() { form::answer(20); }
void form::answer21() { form::answer(21); }
void form::answer22() { form::answer(22); }
void form::answer23() { form::answer(23); }
void form::answer24() { form::answer(24); }

// Ends the application's event loop.
void form::quitVardel() { qApp->quit(); }
