#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

// What several tests need: a window whose game state can be read, a way to
// tell which face a card shows, chosen deals, an application font for a while,
// a working directory with its own copies of images/ and sounds/, and a closer
// for modal message boxes.

#include "deal.h"
#include "form.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

class QLabel;
class QPushButton;

// The window with its game state opened for reading (and, for tests, writing).
class ProbeForm : public form
{
public:
    using form::form;

    using form::acceptClicks;
    using form::backPixmap;
    using form::displayDuration;
    using form::errorCount;
    using form::expectFirstCard;
    using form::firstImage;
    using form::firstPosition;
    using form::gingerbreadPixmap;
    using form::imageCount;
    using form::loadError;
    using form::moveCount;
    using form::pairsFound;
    using form::pictureMap;
    using form::secondPosition;
    using form::turnBackTimer;
    using form::unknownPixmap;

    using form::hideAllImages;
    using form::languageChange;
    using form::shuffleImages;
    using form::startNewGame;

    QPushButton* card(int number) const;
};

// Chooses the number of cards and clicks "Nouvelle partie", as a player does.
void startGame(ProbeForm& w, int count);

// True when the button's icon draws exactly this picture (a null picture
// matches a null icon only).
bool showsPicture(const QPushButton* button, const QPixmap& picture);

// Fails the test unless a one-line label holds its whole text, at the
// window's font or, where that is too big, at the largest size that holds it,
// counted in the unit the window's font is sized in.
void checkTextFits(const QLabel& label);

enum class FontUnit { Points, Pixels };

// The application's font for as long as it lives; none is set for an empty
// family. Fails when the family is not installed, since a stand-in would
// prove nothing of it.
class ScopedApplicationFont
{
public:
    ScopedApplicationFont(const QString& family, int size, FontUnit unit);
    ~ScopedApplicationFont();
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

    bool isInstalled() const { return installed; }

private:
    QFont previous;
    bool installed = true;
};

// Feeds the deal from a list of values, repeated, for as long as it lives.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<unsigned> values);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    int drawn() const { return *count; }

private:
    std::shared_ptr<int> count;
};

// A temporary working directory holding copies of the repository's images/
// and sounds/; the process works in it for as long as the object lives.
class ScopedGameDirectory
{
public:
    ScopedGameDirectory();
    ~ScopedGameDirectory();
    ScopedGameDirectory(const ScopedGameDirectory&) = delete;
    ScopedGameDirectory& operator=(const ScopedGameDirectory&) = delete;

    bool isValid() const { return valid; }
    QString path() const { return dir.path(); }
    QString imagePath(const QString& shortName) const;

private:
    QTemporaryDir dir;
    QString previous;
    bool valid = false;
};

// Closes every modal message box shortly after it opens and remembers what
// it showed, so that a test never hangs on one.
class MessageBoxCloser : public QObject
{
public:
    MessageBoxCloser();

    struct Seen
    {
        QString title;
        QString text;
        bool hadParent;
    };
    QList<Seen> seen;

private:
    QTimer timer;
};

// The repository's root folder (the tests' working directory).
QString sourceDir();

// The 21 picture files in the order the window loads them.
QStringList pictureFilesInLoadOrder();

#endif // TESTSUPPORT_H
