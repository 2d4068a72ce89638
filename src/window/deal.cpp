/*
 * Keeps one replaceable source of random values, std::rand() by default, and deals cards from it.
 * drawDeal takes one value per card, picks among the card numbers still free, and gives each two
 * consecutive draws the same picture.
 */
#include "deal.h"

#include <QList>

#include <cstdlib>

namespace {

unsigned standardRandom()
{
    return unsigned(std::rand()); // never negative
}

RandomSource& currentSource()
{
    // Function-local static, so the source is built on first use and a replacement lasts across
    // every later deal.
    static RandomSource source = standardRandom;
    return source;
}

} // namespace

void setDealRandomSource(RandomSource source)
{
    currentSource() = source ? std::move(source) : RandomSource(standardRandom);
}

const RandomSource& dealRandomSource() { return currentSource(); }

void drawDeal(int count, DealTable& table, const RandomSource& random)
{
    QList<int> freePositions;
    for (int position = 1; position <= count; ++position)
        freePositions.append(position);

    int key = 1;
    int picture = 1;
    const auto draw = [&] {
        // Example: count 4, free {1,2,3,4}, r = 5 gives index 1, so card number 2 gets picture 1
        // under key 1, and {1,3,4} are left.
        const unsigned r = random() % unsigned(freePositions.size());
        table[key] =
            std::make_unique<CardEntry>(CardEntry{picture, freePositions.at(qsizetype(r))});
        ++key;
        freePositions.removeAt(qsizetype(r));
    };
    while (!freePositions.isEmpty()) {
        draw();
        if (!freePositions.isEmpty()) {
            draw();
            ++picture;
        }
    }
}
