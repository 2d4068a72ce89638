// The deal: which picture goes under which card, and what "Nouvelle partie"
// does to the table of cards.
#include "testsupport.h"

#include "deal.h"
#include "gametables.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <ctime>
#include <vector>

namespace {

constexpr int allCards = 24;

// Keys 1..count in order, picture (k+1)/2 under key k, and every card number
// 1..count used exactly once.
void checkDealShape(const DealTable& table, int count)
{
    QCOMPARE(int(table.size()), count);
    QSet<int> positions;
    int expectedKey = 1;
    for (const auto& [key, entry] : table) {
        QCOMPARE(key, expectedKey++);
        QVERIFY(entry);
        QCOMPARE(entry->image, (key + 1) / 2);
        QVERIFY2(entry->position >= 1 && entry->position <= count,
                 qPrintable(QStringLiteral("key %1 at card %2").arg(key).arg(entry->position)));
        positions.insert(entry->position);
    }
    QCOMPARE(int(positions.size()), count);
}

QList<int> positionsInKeyOrder(const DealTable& table)
{
    QList<int> positions;
    for (const auto& [key, entry] : table)
        positions.append(entry->position);
    return positions;
}

QList<int> ascending(int count)
{
    QList<int> list;
    for (int i = 1; i <= count; ++i)
        list.append(i);
    return list;
}

QList<int> descending(int count)
{
    QList<int> list;
    for (int i = count; i >= 1; --i)
        list.append(i);
    return list;
}

// Values that take the last free card at every draw.
std::vector<unsigned> fromTheEnd(int count)
{
    std::vector<unsigned> values;
    for (int left = count; left >= 1; --left)
        values.push_back(unsigned(left - 1));
    return values;
}

// Cards 1..count in play, face down; the others out of play; every card,
// in play or not, shows the back.
void checkTable(const ProbeForm& w, int count)
{
    for (int number = 1; number <= allCards; ++number) {
        const QPushButton* card = w.card(number);
        const bool inPlay = number <= count;
        QVERIFY2(card->isEnabled() == inPlay, qPrintable(QStringLiteral("card %1").arg(number)));
        QVERIFY2(card->isVisible() == inPlay, qPrintable(QStringLiteral("card %1").arg(number)));
        QVERIFY2(showsPicture(card, w.backPixmap),
                 qPrintable(QStringLiteral("card %1").arg(number)));
    }
}

} // namespace

class TestDeal : public QObject
{
    Q_OBJECT

private slots:
    void drawDealPlacesPairs_data();
    void drawDealPlacesPairs();

    void windowDeal_data();
    void windowDeal();
    void sameSecondSameLayout();
    void smallerGameAfterLarger();
    void settingsWaitForNextGame();
};

void TestDeal::drawDealPlacesPairs_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<unsigned>>("values"); // repeated as needed
    QTest::addColumn<QList<int>>("expected");          // card numbers in key order; empty: any

    for (int count = 4; count <= allCards; count += 4) {
        QTest::addRow("%d zeros", count) << count << std::vector<unsigned>{0} << ascending(count);
        QTest::addRow("%d from the end", count) << count << fromTheEnd(count) << descending(count);
        QTest::addRow("%d mixed", count)
            << count << std::vector<unsigned>{7, 3, 1000003, 0xFFFFFFFFu, 42, 0x80000000u, 1}
            << QList<int>();
    }
    // By hand: free cards [1 2 3 4], 1000003 % 4 = 3 -> 4; [1 2 3] % 3 = 1 -> 2;
    // [1 3] % 2 = 1 -> 3; then 1.
    QTest::addRow("4 large") << 4 << std::vector<unsigned>{1000003} << QList<int>{4, 2, 3, 1};
    // Above INT_MAX: 2^31 % 4 = 0 -> 1; [2 3 4] % 3 = 2 -> 4; [2 3] % 2 = 0 -> 2; then 3.
    QTest::addRow("4 above INT_MAX")
        << 4 << std::vector<unsigned>{0x80000000u} << QList<int>{1, 4, 2, 3};
    // UINT_MAX % 4 = 3 -> 4; [1 2 3] % 3 = 0 -> 1; [2 3] % 2 = 1 -> 3; then 2.
    QTest::addRow("4 UINT_MAX") << 4 << std::vector<unsigned>{0xFFFFFFFFu}
                                << QList<int>{4, 1, 3, 2};
    // Five every time: [1..8] -> 6; [1 2 3 4 5 7 8] -> 7; [1 2 3 4 5 8] -> 8;
    // [1..5] % 5 = 0 -> 1; [2 3 4 5] % 4 = 1 -> 3; [2 4 5] % 3 = 2 -> 5;
    // [2 4] % 2 = 1 -> 4; then 2.
    QTest::addRow("8 fives") << 8 << std::vector<unsigned>{5} << QList<int>{6, 7, 8, 1, 3, 5, 4, 2};
    // Zeros, then the last: [1..8] -> 1, then [2..8] -> 8, and so on.
    QTest::addRow("8 alternate ends")
        << 8 << std::vector<unsigned>{0, 6, 0, 4, 0, 2, 0, 0} << QList<int>{1, 8, 2, 7, 3, 6, 4, 5};
}

void TestDeal::drawDealPlacesPairs()
{
    QFETCH(int, count);
    QFETCH(std::vector<unsigned>, values);
    QFETCH(QList<int>, expected);

    int drawn = 0;
    const RandomSource source = [&] { return values[std::size_t(drawn++) % values.size()]; };
    DealTable table;
    drawDeal(count, table, source);

    checkDealShape(table, count);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawn, count);
    if (!expected.isEmpty())
        QCOMPARE(positionsInKeyOrder(table), expected);
}

void TestDeal::windowDeal_data()
{
    QTest::addColumn<int>("count");
    for (int count = 4; count <= allCards; count += 4)
        QTest::addRow("%d", count) << count;
}

// Through the button, from a window that has already played a card face up.
void TestDeal::windowDeal()
{
    QFETCH(int, count);
    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    ScriptedRandom zeros({0});
    startGame(w, allCards);
    QTest::mouseClick(w.card(count), Qt::LeftButton);
    QVERIFY(!showsPicture(w.card(count), w.backPixmap));

    const int drawnBefore = zeros.drawn();
    startGame(w, count);
    QCOMPARE(zeros.drawn() - drawnBefore, count);
    QCOMPARE(w.imageCount, count);
    checkTable(w, count);
    checkDealShape(dealTable, count);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(positionsInKeyOrder(dealTable), ascending(count));
}

// The deal is seeded from the clock at every "Nouvelle partie".
void TestDeal::sameSecondSameLayout()
{
    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        startGame(w, allCards);
        const QList<int> first = positionsInKeyOrder(dealTable);
        startGame(w, allCards);
        const QList<int> second = positionsInKeyOrder(dealTable);
        if (std::time(nullptr) != before)
            continue; // the clock ticked between them
        QCOMPARE(second, first);
        checkDealShape(dealTable, allCards);
        return;
    }
    QFAIL("the clock's second changed during every attempt");
}

// A game of 24, then 4, then 24: the old records go, the unused cards leave
// the table and come back face down.
void TestDeal::smallerGameAfterLarger()
{
    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ScriptedRandom zeros({0});

    startGame(w, allCards);
    QTest::mouseClick(w.card(9), Qt::LeftButton);
    QTest::mouseClick(w.card(10), Qt::LeftButton);
    QCOMPARE(w.pairsFound, 1);

    startGame(w, 4);
    checkDealShape(dealTable, 4);
    checkTable(w, 4);
    // No record of the last game may answer for a card that left the table.
    for (int number = 5; number <= allCards; ++number)
        w.answer(number);
    QVERIFY(w.expectFirstCard);
    QCOMPARE(w.moveCount, 0);
    checkTable(w, 4);

    startGame(w, allCards);
    checkDealShape(dealTable, allCards);
    checkTable(w, allCards);
}

void TestDeal::settingsWaitForNextGame()
{
    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ScriptedRandom zeros({0});

    w.duration->setTime(QTime(0, 0, 1));
    startGame(w, 8);
    w.imageNumber->setValue(16);
    w.duration->setTime(QTime(0, 0, 3));
    QCOMPARE(w.imageCount, 8);
    QCOMPARE(w.displayDuration, 1);
    checkTable(w, 8);
    QCOMPARE(int(dealTable.size()), 8);

    // The game still ends at 4 pairs, not at 8.
    for (int number = 1; number <= 8; ++number)
        QTest::mouseClick(w.card(number), Qt::LeftButton);
    QCOMPARE(w.pairsFound, 4);
    QVERIFY(w.congratsLabel->isVisible());

    QTest::mouseClick(w.newGame, Qt::LeftButton);
    QCOMPARE(w.imageCount, 16);
    QCOMPARE(w.displayDuration, 3);
    checkTable(w, 16);
    checkDealShape(dealTable, 16);
}

QTEST_MAIN(TestDeal)
#include "tst_deal.moc"
