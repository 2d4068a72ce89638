#ifndef FORM_H
#define FORM_H

#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QTimer>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// The game window: 24 cards in three rows of eight, the two settings of a
// game, "Nouvelle partie" and "Quitter".
class form : public QDialog
{
    Q_OBJECT

public:
    explicit form(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags fl = {});
    ~form() override;

    // Qt 6 dropped it; tr() decodes UTF-8 already.
    static QString trUtf8(const char* sourceText, const char* disambiguation = nullptr, int n = -1);

    // The widgets, in the order the constructor creates them.
    QPushButton* button11;
    QPushButton* button10;
    QPushButton* button7;
    QPushButton* button22;
    QPushButton* button17;
    QPushButton* button13;
    QPushButton* button3;
    QPushButton* button2;
    QPushButton* button5;
    QPushButton* button24;
    QPushButton* button21;
    QPushButton* button16;
    QPushButton* button12;
    QPushButton* button18;
    QPushButton* button19;
    QPushButton* button6;
    QPushButton* button20;
    QPushButton* button8;
    QPushButton* button9;
    QPushButton* button14;
    QPushButton* button23;
    QPushButton* button4;
    QFrame* line2;
    QLabel* textLabel2;
    QLabel* textLabel1;
    QPushButton* quitButton;
    QSpinBox* imageNumber;
    QPushButton* newGame;
    QPushButton* button1;
    QPushButton* button15;
    QTimeEdit* duration;
    QLabel* congratsLabel;
    QLabel* textLabel3;

    virtual bool hasLoadError();
    virtual bool loadImages();

public slots:
    virtual void answer(int ansNumb);
    virtual void wrongAnswer();
    virtual void answer1();
    virtual void answer2();
    virtual void answer3();
    virtual void answer4();
    virtual void answer5();
    virtual void answer6();
    virtual void answer7();
    virtual void answer8();
    virtual void answer9();
    virtual void answer10();
    virtual void answer11();
    virtual void answer12();
    virtual void answer13();
    virtual void answer14();
    virtual void answer15();
    virtual void answer16();
    virtual void answer17();
    virtual void answer18();
    virtual void answer19();
    virtual void answer20();
    virtual void answer21();
    virtual void answer22();
    virtual void answer23();
    virtual void answer24();

protected:
    // Pictures 1 to 18 come from files; 19 to 24 stay null.
    QPixmap picturePixmap1;
    QPixmap gingerbreadPixmap; // loaded, never shown
    QPixmap backPixmap;        // the face-down side of every card
    QPixmap unknownPixmap;     // loaded, never shown
    int loadError = 0;         // 1 once a picture file failed to load
    QPixmap picturePixmap2;
    QPixmap picturePixmap3;
    QPixmap picturePixmap4;
    QPixmap picturePixmap5;
    QPixmap picturePixmap6;
    QPixmap picturePixmap7;
    QPixmap picturePixmap8;
    QPixmap picturePixmap9;
    QPixmap picturePixmap10;
    QPixmap picturePixmap11;
    QPixmap picturePixmap12;
    QPixmap picturePixmap13;
    QPixmap picturePixmap14;
    QPixmap picturePixmap15;
    QPixmap picturePixmap16;
    QPixmap picturePixmap17;
    QPixmap picturePixmap18;
    QPixmap picturePixmap19;
    QPixmap picturePixmap20;
    QPixmap picturePixmap21;
    QPixmap picturePixmap22;
    QPixmap picturePixmap23;
    QPixmap picturePixmap24;

    // The current game; nothing reads them before the first deal.
    int displayDuration = 0; // seconds a mismatched pair stays up
    int imageCount = 0;      // cards in play
    QMap<int, QPixmap> pictureMap;
    bool expectFirstCard = true; // false while one card is open
    int firstImage = 0;
    int firstPosition = 0;
    int secondPosition = 0;
    bool acceptClicks = false; // false while a mismatch is shown
    int pairsFound = 0;
    int moveCount = 0;
    int errorCount = 0;

    // Turns a shown mismatch back; a new game withdraws it.
    QTimer turnBackTimer;

    virtual void hideAllImages();
    virtual void shuffleImages(int);

protected slots:
    virtual void languageChange();
    virtual void quitVardel();
    virtual void startNewGame();

private:
    void init();
    QPushButton* cardButton(int number) const;
    QPixmap& picturePixmap(int number);
};

#endif // FORM_H
