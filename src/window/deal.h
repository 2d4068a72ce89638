#ifndef DEAL_H
#define DEAL_H

#include "gametables.h"

#include <functional>

// Where the deal's draws come from: std::rand() unless a test chooses the values.
using RandomSource = std::function<unsigned()>;

// Replaces the source of the draws; an empty source restores std::rand().
void setDealRandomSource(RandomSource source);

// Deals pictures 1..count/2 on the card numbers 1..count: draws 2j-1 and 2j
// place picture j, each draw taking one value r and the free card number at
// index r % (free cards left) in ascending order. The records go into table
// under the keys 1..count.
void drawDeal(int count, DealTable& table, const RandomSource& random);

// The current source, for the window's own deal.
const RandomSource& dealRandomSource();

#endif // DEAL_H
