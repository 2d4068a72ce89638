#ifndef GAMETABLES_H
#define GAMETABLES_H

#include <QHash>
#include <QList>

#include <map>
#include <memory>

class QPushButton;

// Cards are numbered 1 to cardCount: three rows of eight.
inline constexpr int cardCount = 24;

// One card in play: the picture it hides and its card number.
struct CardEntry
{
    int image;
    int position;
};

// Keyed by the deal's running index 1..n, not by card number.
using DealTable = std::map<int, std::unique_ptr<CardEntry>>;

// The game window's tables; they outlive the window. Only the window's
// member functions change them (tests read them).
extern QHash<int, QPushButton*> buttonTable; // card number -> card; owns nothing
extern DealTable dealTable;                  // owns its records
extern QList<int> foundPositions;            // matched card numbers, in the order matched

#endif // GAMETABLES_H
