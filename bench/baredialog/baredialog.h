#ifndef BAREDIALOG_H
#define BAREDIALOG_H

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The game's window with nothing behind it: same size, same 33 widgets at the
// same places and the same texts, no pictures, sounds or game logic.
class BareDialog : public QDialog
{
public:
    explicit BareDialog(const QString& title);

    QList<QPushButton*> cards;
    QLabel* countLabel;
    QLabel* delayLabel;
    QLabel* helpLabel;
};

#endif // BAREDIALOG_H
