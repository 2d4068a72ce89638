// The turns and the end of a game, played through the window's own buttons.
#include "testsupport.h"

#include "gametables.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <optional>
#include <random>
#include <vector>

namespace {

// Cards every test here looks at, in play or not; the window's card numbers run from 1 to this.
constexpr int allCards = 24;

// Four states of a game, each read by checkState() from the window's flags, timer and
// congratulations label.
enum class State { Waiting, OneOpen, Mismatch, Won };

// Looks up the picture under a card by scanning the deal for the entry at that position; 0 when no
// entry holds the card, as for cards out of play.
int imageAt(int number)
{
    for (const auto& [key, entry] : dealTable) {
        if (entry->position == number)
            return entry->image;
    }
    return 0;
}

QString cardName(int number) { return QStringLiteral("card %1").arg(number); }

// Holds after every click, whatever the game.
void checkInvariants(const ProbeForm& w)
{
    // Every move is either a pair found or an error, so the two counts always add up to the moves.
    QCOMPARE(w.moveCount, w.pairsFound + w.errorCount);
    // Each pair found leaves its two card numbers in foundPositions.
    QCOMPARE(int(foundPositions.size()), 2 * w.pairsFound);
}

// The cards in play face up exactly when listed, the others out of play.
void checkFaces(const ProbeForm& w, const QSet<int>& faceUp)
{
    for (int number = 1; number <= allCards; ++number) {
        const QPushButton* card = w.card(number);
        const bool inPlay = number <= w.imageCount;
        // Cards above imageCount must be both disabled and hidden, and they are still checked
        // below to show the back, since faceUp never lists them.
        QVERIFY2(card->isEnabled() == inPlay && card->isVisible() == inPlay,
                 qPrintable(cardName(number)));
        // A face-up card must show the picture stored under its image number; with zero draws,
        // cards 1 and 2 show picture 1, cards 3 and 4 picture 2, and so on.
        const QPixmap& face =
            faceUp.contains(number) ? w.pictureMap.value(imageAt(number)) : w.backPixmap;
        QVERIFY2(
            showsPicture(card, face),
            qPrintable(cardName(number) + (faceUp.contains(number) ? " face up" : " face down")));
    }
}

void checkState(const ProbeForm& w, State state)
{
    // Only a lone open card makes the window wait for a second one; only a mismatch stops it from
    // accepting clicks and runs the turn-back timer.
    const bool expectFirst = state != State::OneOpen;
    const bool accept = state != State::Mismatch;
    QCOMPARE(w.expectFirstCard, expectFirst);
    QCOMPARE(w.acceptClicks, accept);
    QCOMPARE(w.turnBackTimer.isActive(), state == State::Mismatch);
    QCOMPARE(w.congratsLabel->isVisible(), state == State::Won);
    // A win means every card in play is part of a found pair: 4 pairs for 8 cards.
    if (state == State::Won)
        QCOMPARE(w.pairsFound * 2, w.imageCount);
}

void click(ProbeForm& w, int number)
{
    QTest::mouseClick(w.card(number), Qt::LeftButton);
    // Checked after each click so that a broken count fails at the click that broke it.
    checkInvariants(w);
}

// What the turn-back timer does when it runs out, without the wait.
void fireTurnBack(ProbeForm& w)
{
    // Fails when no turn-back is pending, so a script cannot turn back a mismatch that never
    // happened.
    QVERIFY(w.turnBackTimer.isActive());
    // Stopped first so the real timer cannot fire a second time later in the test.
    w.turnBackTimer.stop();
    // Emits the timer's timeout signal by name, which runs the slots connected to it at once.
    QVERIFY(QMetaObject::invokeMethod(&w.turnBackTimer, "timeout"));
}

// Card numbers, "T" for the turn-back running out, "N" for "Nouvelle partie".
void play(ProbeForm& w, const QString& script)
{
    // Empty parts are skipped, so an empty script plays nothing, as the "new game" row needs.
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("T"))
            fireTurnBack(w);
        else if (step == QLatin1String("N"))
            QTest::mouseClick(w.newGame, Qt::LeftButton);
        else
            click(w, step.toInt());
        // Stops at the first failing step and logs it with the whole script, since a failed
        // QCOMPARE inside a helper returns only from that helper.
        if (QTest::currentTestFailed()) {
            qWarning("at step %s of \"%s\"", qPrintable(step), qPrintable(script));
            return;
        }
    }
}

// Card numbers 1..count; empty for zero or fewer.
QSet<int> allUpTo(int count)
{
    QSet<int> set;
    for (int number = 1; number <= count; ++number)
        set.insert(number);
    return set;
}

// Lets a test leave as soon as a helper it called has failed; do/while(false) makes the macro a
// single statement, so it can follow an if without braces.
#define RETURN_IF_FAILED()                                                                         \
    do {                                                                                           \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every row starts with fresh draws and a
    // fresh window.
    void init();
    // Destroys the window before the draws it was dealt from.
    void cleanup();

    void winLine_data();
    void winLine();
    void nextWinStartsFromTheLabelsFont();
    void transitions_data();
    void transitions();
    void clicksOutOfTheDealIgnored();
    void turnBackAfterDuration();
    void turnBackUsesDurationOfTheGame_data();
    void turnBackUsesDurationOfTheGame();
    void newGameWithdrawsPendingTurnBack();
    void randomPlay();

private:
    void openWindow();

    // Kept in an optional so that cleanup() and openWindow() can destroy it and build a new one.
    std::optional<ProbeForm> w;
    // The deal's draws; zeros unless a test says otherwise: cards 1-2, 3-4, ...
    // then hold one picture each.
    std::optional<ScriptedRandom> draws;
};

void TestGame::init()
{
    // A single value of zero, repeated, deals the cards in order, so pairs sit on consecutive card
    // numbers.
    draws.emplace(std::vector<unsigned>{0});
    openWindow();
}

void TestGame::cleanup()
{
    w.reset();
    draws.reset();
}

// A new window, shown, at the application's font as it is now.
void TestGame::openWindow()
{
    // emplace() destroys any window already held before building the new one.
    w.emplace();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*w));
}

void TestGame::winLine_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("line");
    // The application's font, sized in pixels, that the window is made at; no
    // family: the platform's font.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");

    // Moves are pairs plus errors: 4 cards give 2 pairs, so 0 errors make 2 moves; "erreur" is
    // singular for 0 and 1 and plural from 2 on.
    QTest::newRow("perfect") << 4 << 0 << QString::fromUtf8("Bravo !! Gagné en 2 coups et 0 erreur")
                             << QString() << 0;
    QTest::newRow("one error") << 4 << 1
                               << QString::fromUtf8("Bravo !! Gagné en 3 coups et 1 erreur")
                               << QString() << 0;
    QTest::newRow("two errors") << 4 << 2
                                << QString::fromUtf8("Bravo !! Gagné en 4 coups et 2 erreurs")
                                << QString() << 0;
    // 24 cards give 12 pairs; with 5 errors that makes 17 moves.
    QTest::newRow("24 cards, five errors")
        << 24 << 5 << QString::fromUtf8("Bravo !! Gagné en 17 coups et 5 erreurs") << QString()
        << 0;
    // Wider than the label at the label's own font.
    QTest::newRow("100 errors") << 4 << 100
                                << QString::fromUtf8("Bravo !! Gagné en 102 coups et 100 erreurs")
                                << QString() << 0;
    QTest::newRow("24 cards, 130 errors")
        << 24 << 130 << QString::fromUtf8("Bravo !! Gagné en 142 coups et 130 erreurs") << QString()
        << 0;
    QTest::newRow("perfect, DejaVu Sans 22 px")
        << 4 << 0 << QString::fromUtf8("Bravo !! Gagné en 2 coups et 0 erreur")
        << QStringLiteral("DejaVu Sans") << 22;
    QTest::newRow("100 errors, DejaVu Sans 12 px")
        << 4 << 100 << QString::fromUtf8("Bravo !! Gagné en 102 coups et 100 erreurs")
        << QStringLiteral("DejaVu Sans") << 12;
}

void TestGame::winLine()
{
    QFETCH(int, count);
    QFETCH(int, errors);
    QFETCH(QString, line);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    const ScopedApplicationFont font(family, pixelSize, FontUnit::Pixels);
    QVERIFY2(font.isInstalled(), qPrintable(family + QStringLiteral(" is not installed")));
    // The window made before the font did not take it, no event loop having run.
    if (!family.isEmpty()) {
        // Only rows that set a family need a new window; the others keep the one init() made.
        openWindow();
        RETURN_IF_FAILED();
    }

    startGame(*w, count);
    for (int i = 0; i < errors; ++i) {
        // With the zero deal, cards 1 and 3 hold different pictures, so each round is one error
        // turned back.
        play(*w, "1 3 T");
        RETURN_IF_FAILED();
    }
    // Clicking 1..count in order pairs each card with the next; the label must stay hidden until
    // the very last click.
    for (int number = 1; number <= count; ++number) {
        QVERIFY(!w->congratsLabel->isVisible());
        click(*w, number);
        RETURN_IF_FAILED();
    }
    checkState(*w, State::Won);
    checkFaces(*w, allUpTo(count));
    QCOMPARE(w->congratsLabel->text(), line);
    // Checks that the accented letter of "Gagné" reached the label intact.
    QVERIFY(w->congratsLabel->text().contains(QChar(0x00E9)));
    // The longest lines must still fit inside the label, which may take a smaller font.
    checkTextFits(*w->congratsLabel);
}

// A line that needed a smaller size leaves none behind for the next win.
void TestGame::nextWinStartsFromTheLabelsFont()
{
    // The label's font before any win, to compare against after the second game.
    const QFont own = w->congratsLabel->font();
    startGame(*w, 4);
    for (int i = 0; i < 100; ++i) {
        play(*w, "1 3 T");
        RETURN_IF_FAILED();
    }
    play(*w, "1 2 3 4");
    RETURN_IF_FAILED();
    // The 100-error line is wide enough that the label had to shrink its font to fit it.
    QVERIFY(w->congratsLabel->font().pointSize() < own.pointSize());

    startGame(*w, 4);
    play(*w, "1 2 3 4");
    RETURN_IF_FAILED();
    // A short line follows, which must be shown at the label's own font, not at the size left by
    // the first win.
    QCOMPARE(w->congratsLabel->text(), QString::fromUtf8("Bravo !! Gagné en 2 coups et 0 erreur"));
    QCOMPARE(w->congratsLabel->font(), own);
}

void TestGame::transitions_data()
{
    QTest::addColumn<QString>("script");
    // State is passed as an int and cast back in transitions().
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<int>>("faceUp");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("errors");

    // Eight cards: pairs 1-2, 3-4, 5-6, 7-8.
    const auto row = [](const char* name, const char* script, State state, QList<int> faceUp,
                        int moves, int errors) {
        QTest::newRow(name) << QString::fromLatin1(script) << int(state) << faceUp << moves
                            << errors;
    };
    row("new game", "", State::Waiting, {}, 0, 0);
    row("first card", "1", State::OneOpen, {1}, 0, 0);
    // Clicking the card already open neither counts as a move nor closes the turn.
    row("open card again is no move", "1 1", State::OneOpen, {1}, 0, 0);
    row("open card again, then its pair", "1 1 2", State::Waiting, {1, 2}, 1, 0);
    row("open card again, then a mismatch", "1 1 3", State::Mismatch, {1, 3}, 1, 1);
    row("pair", "1 2", State::Waiting, {1, 2}, 1, 0);
    row("matched cards, none open", "1 2 2 1", State::Waiting, {1, 2}, 1, 0);
    // After the pair, card 3 is open alone; clicks on the matched cards 1 and 2 are ignored, so 3
    // still waits for its partner.
    row("matched cards, one open", "1 2 3 1 2", State::OneOpen, {1, 2, 3}, 1, 0);
    row("matched card does not close the pair", "1 2 3 1 4", State::Waiting, {1, 2, 3, 4}, 2, 0);
    row("mismatch", "1 3", State::Mismatch, {1, 3}, 1, 1);
    row("clicks during a mismatch", "1 3 2 4 5 6", State::Mismatch, {1, 3}, 1, 1);
    row("turn-back", "1 3 T", State::Waiting, {}, 1, 1);
    row("turn-back keeps pairs up", "1 2 3 5 T", State::Waiting, {1, 2}, 2, 1);
    // Clicks on 4 during the mismatch leave no trace; after the turn-back, card 2 is opened alone.
    row("clicks during a mismatch are forgotten", "1 3 4 T 2", State::OneOpen, {2}, 1, 1);
    row("after the turn-back a new pair", "1 3 4 T 2 1", State::Waiting, {1, 2}, 2, 1);
    row("win", "1 2 3 4 5 6 7 8", State::Won, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 0);
    // Once every pair is found, further clicks change nothing.
    row("clicks after a win", "1 2 3 4 5 6 7 8 1 3 8", State::Won, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 0);
    row("new game, card open", "1 2 3 N", State::Waiting, {}, 0, 0);
    row("new game, mismatch shown", "1 2 3 5 N", State::Waiting, {}, 0, 0);
    row("new game after a win", "1 2 3 4 5 6 7 8 N", State::Waiting, {}, 0, 0);
    // The open card 1 and the mismatch with 3 are dropped at N; card 3 then opens as the first
    // card of the new game.
    row("first card of the next game", "1 3 N 3", State::OneOpen, {3}, 0, 0);
}

void TestGame::transitions()
{
    QFETCH(QString, script);
    QFETCH(int, state);
    QFETCH(QList<int>, faceUp);
    QFETCH(int, moves);
    QFETCH(int, errors);

    startGame(*w, 8);
    play(*w, script);
    RETURN_IF_FAILED();
    checkState(*w, State(state));
    checkFaces(*w, QSet<int>(faceUp.begin(), faceUp.end()));
    QCOMPARE(w->moveCount, moves);
    QCOMPARE(w->errorCount, errors);
    // Holds in every row because every move is either a pair or an error.
    QCOMPARE(w->pairsFound, moves - errors);
}

// answer() itself, for numbers no card in play holds.
void TestGame::clicksOutOfTheDealIgnored()
{
    startGame(*w, 4);
    // 0 and -1 are below the card numbers, 5 and 24 are cards out of play with 4 cards, and 25 is
    // beyond the table.
    for (int number : {0, 5, 24, 25, -1})
        w->answer(number);
    checkState(*w, State::Waiting);
    click(*w, 1);
    // Repeated with a card open: none of these numbers may serve as the second card or count as a
    // move.
    for (int number : {0, 5, 24, 25, -1})
        w->answer(number);
    checkState(*w, State::OneOpen);
    QCOMPARE(w->moveCount, 0);
    checkFaces(*w, {1});
}

// The real timer, at the shortest duration.
void TestGame::turnBackAfterDuration()
{
    w->duration->setTime(QTime(0, 0, 1));
    startGame(*w, 8);
    play(*w, "1 2 3 5");
    RETURN_IF_FAILED();
    checkState(*w, State::Mismatch);
    // Polls while the event loop runs, for up to 10 s, until the 1 s turn-back has let clicks
    // through again.
    QTRY_VERIFY_WITH_TIMEOUT(w->acceptClicks, 10000);
    checkState(*w, State::Waiting);
    // The turn-back hides the mismatched 3 and 5 but keeps the found pair up.
    checkFaces(*w, {1, 2});
}

void TestGame::turnBackUsesDurationOfTheGame_data()
{
    QTest::addColumn<int>("atNewGame");
    QTest::addColumn<int>("changedTo");
    QTest::newRow("1 then 3") << 1 << 3;
    QTest::newRow("3 then 1") << 3 << 1;
    QTest::newRow("2 then 2") << 2 << 2;
}

void TestGame::turnBackUsesDurationOfTheGame()
{
    QFETCH(int, atNewGame);
    QFETCH(int, changedTo);

    w->duration->setTime(QTime(0, 0, atNewGame));
    startGame(*w, 4);
    w->duration->setTime(QTime(0, 0, changedTo));
    play(*w, "1 3");
    RETURN_IF_FAILED();
    QVERIFY(w->turnBackTimer.isActive());
    // The interval is the duration read at the start of the game, in milliseconds; changing the
    // spin box afterwards has no effect until the next game.
    QCOMPARE(w->turnBackTimer.interval(), atNewGame * 1000);
}

// A turn-back from the last game must never turn a card of this one.
void TestGame::newGameWithdrawsPendingTurnBack()
{
    w->duration->setTime(QTime(0, 0, 1));
    startGame(*w, 4);
    play(*w, "1 3 N");
    RETURN_IF_FAILED();
    checkState(*w, State::Waiting);
    checkFaces(*w, {});

    // Card 1 opens alone in the new game; waiting 1.5 s, past the 1 s duration, lets any turn-back
    // still pending from the last game fire.
    click(*w, 1);
    QTest::qWait(1500);
    checkState(*w, State::OneOpen);
    checkFaces(*w, {1});
}

// A long walk of random clicks, turn-backs and new games against a model of
// the game kept here.
void TestGame::randomPlay()
{
    // A fixed seed makes the walk the same on every run, so a failing step can be replayed.
    std::mt19937 generator(20240611u);
    // Uniform over 0..n-1.
    const auto below = [&](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(generator);
    };

    struct Model
    {
        int count = 0;
        QSet<int> matched;
        int open = 0;        // the card turned alone, 0 if none
        QList<int> mismatch; // the two cards shown before turning back
        int moves = 0;
        int errors = 0;
        // Won once every card in play is in a found pair.
        bool won() const { return matched.size() == count; }
    } model;

    // Each new game gets its own 24 random draws, so the deals differ, and a card count that is a
    // multiple of 4, from 4 to 24.
    const auto newGame = [&] {
        std::vector<unsigned> values(allCards);
        for (unsigned& value : values)
            value = unsigned(generator());
        // Replaces the previous source before startGame() draws from it.
        draws.emplace(values); // this deal's draws
        model = Model();
        model.count = 4 * (1 + below(6));
        startGame(*w, model.count);
    };

    const auto checkAgainstModel = [&] {
        checkInvariants(*w);
        QCOMPARE(w->imageCount, model.count);
        QCOMPARE(int(dealTable.size()), model.count);
        QCOMPARE(w->moveCount, model.moves);
        QCOMPARE(w->errorCount, model.errors);
        QCOMPARE(w->pairsFound, int(model.matched.size()) / 2);
        // The won state comes first, then a shown mismatch, then a lone open card.
        checkState(*w, model.won()                 ? State::Won
                       : !model.mismatch.isEmpty() ? State::Mismatch
                       : model.open != 0           ? State::OneOpen
                                                   : State::Waiting);
        QSet<int> faceUp = model.matched;
        if (model.open != 0)
            faceUp.insert(model.open);
        for (int number : model.mismatch)
            faceUp.insert(number);
        checkFaces(*w, faceUp);
    };

    int wins = 0;
    int turnBacks = 0;
    newGame();
    for (int step = 0; step < 5000; ++step) {
        // About 4 in 100 steps start a new game, 16 try a turn-back, and the other 80 click.
        const int action = below(100);
        QString what;
        if (action < 4) {
            what = QStringLiteral("new game");
            newGame();
        } else if (action < 20) {
            what = QStringLiteral("turn-back");
            // A turn-back is only possible while a mismatch is shown; it calls wrongAnswer(), the
            // work the timer's timeout triggers, without waiting.
            if (w->turnBackTimer.isActive()) {
                w->turnBackTimer.stop();
                w->wrongAnswer();
                model.mismatch.clear();
                ++turnBacks;
            }
        } else {
            // Mostly cards in play, some out of it.
            const int number = below(4) == 0 ? 1 + below(allCards) : 1 + below(model.count);
            what = QStringLiteral("click on %1").arg(number);
            if (number > model.count) {
                // Cards out of play are hidden and disabled, so the number goes straight to
                // answer(), which must ignore it.
                w->answer(number);
            } else {
                QTest::mouseClick(w->card(number), Qt::LeftButton);
                // The model ignores the same clicks the game must: any click during a mismatch, on
                // a matched card, or on the card already open.
                if (!model.mismatch.isEmpty() || model.matched.contains(number) ||
                    number == model.open) {
                    // ignored
                } else if (model.open == 0) {
                    model.open = number;
                } else {
                    ++model.moves;
                    // Two cards match when they hold the same picture in this deal.
                    if (imageAt(number) == imageAt(model.open)) {
                        model.matched << model.open << number;
                        if (model.won())
                            ++wins;
                    } else {
                        model.mismatch = {model.open, number};
                        ++model.errors;
                    }
                    model.open = 0;
                }
            }
        }

        checkAgainstModel();
        if (QTest::currentTestFailed()) {
            // Logs the step number and the action that broke the model.
            qWarning("step %d: %s", step, qPrintable(what));
            return;
        }
    }
    // The walk must have reached every state for the checks to mean much.
    QVERIFY(wins > 0);
    // Also proves that turn-backs happened during the walk, not only clicks and new games.
    QVERIFY(turnBacks > 0);
}

// Builds a main() that makes the application and runs every test slot of TestGame.
QTEST_MAIN(TestGame)
#include "tst_game.moc"
