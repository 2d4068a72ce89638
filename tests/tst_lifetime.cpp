// How the program ends, through the real runGame(): each case builds the
// window anew, ends it the way a player would and checks what runGame returns.
#include "rungame.h"
#include "sound.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// Results no way of ending returns, so that a wrong path names itself.
constexpr int noWindowFound = 90;
constexpr int neverEnded = 91;
constexpr int noMismatchDealt = 92;
constexpr int guardMs = 60000;
constexpr int pendingQuitMs = 500;

QList<form*> gameWindows()
{
    QList<form*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<form*>(widget))
            windows.append(window);
    }
    return windows;
}

// Counts the game windows that were shown.
class ShowWatcher : public QObject
{
public:
    ShowWatcher() { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

    int formsShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<form*>(watched))
            ++formsShown;
        return false;
    }
};

// Runs the game and, once its event loop turns, hands the window to `end`.
// A game that does not end is stopped by the guard with its own result.
int runGameEndedBy(const std::function<void(form*)>& end)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(neverEnded); });
    guard.start(guardMs);

    QTimer trigger;
    trigger.setSingleShot(true);
    QObject::connect(&trigger, &QTimer::timeout, [&end] {
        const QList<form*> windows = gameWindows();
        if (windows.size() != 1 || !windows.first()->isVisible()) {
            QCoreApplication::exit(noWindowFound);
            return;
        }
        end(windows.first());
    });
    trigger.start(0);

    return runGame(*qApp);
}

enum class Ending { QuitButton, Escape, Close };

// The process id of our sound helper, 0 when none runs, from the processes
// that Linux lists in /proc; nothing where there is no such list.
std::optional<qint64> soundHelperPid()
{
    const QDir processes(QStringLiteral("/proc"));
    if (!QFile::exists(QStringLiteral("/proc/self/stat")))
        return std::nullopt;
    const QByteArray ours = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(processes.filePath(entry + QStringLiteral("/stat")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."
        const QByteArray stat = file.readAll();
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (stat.mid(open + 1, close - open - 1) == "vardel-sound" && fields.value(1) == ours)
            return entry.toLongLong();
    }
    return 0;
}

std::optional<bool> soundHelperRunning()
{
    const std::optional<qint64> pid = soundHelperPid();
    return pid ? std::optional<bool>(*pid != 0) : std::nullopt;
}

QString workingDirectoryOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath();
}

// Whether the audio libraries are loaded, from the process's memory map.
std::optional<bool> audioLibrariesLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    return maps.readAll().contains("libQt6Multimedia");
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestLifetime : public QObject
{
    Q_OBJECT

private slots:
    void endsWhileRunning_data();
    void endsWhileRunning();
    void quitWithMismatchFaceUp();
    void missingPictureFile();
    void soundsFollowTheWorkingDirectory();
};

void TestLifetime::endsWhileRunning_data()
{
    QTest::addColumn<Ending>("ending");

    QTest::newRow("Quitter clicked") << Ending::QuitButton;
    QTest::newRow("Escape pressed") << Ending::Escape;
    QTest::newRow("window closed") << Ending::Close;
}

void TestLifetime::endsWhileRunning()
{
    QFETCH(Ending, ending);

    ShowWatcher shows;
    std::optional<bool> helperAtStart;
    std::optional<bool> librariesAtStart;
    const int result = runGameEndedBy([&](form* window) {
        // No sound has been asked for yet in this test program.
        helperAtStart = soundHelperRunning();
        librariesAtStart = audioLibrariesLoaded();
        switch (ending) {
        case Ending::QuitButton:
            QTest::mouseClick(window->quitButton, Qt::LeftButton);
            break;
        case Ending::Escape:
            QTest::keyClick(window, Qt::Key_Escape);
            break;
        case Ending::Close:
            window->close();
            break;
        }
    });

    QCOMPARE(result, 0);
    QCOMPARE(shows.formsShown, 1);
    QVERIFY(gameWindows().isEmpty());
    // Qt's own quit on the last window is off: runGame's connection ended it.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    // The sound helper comes with the first sound only; the game itself never
    // loads the audio libraries.
    QVERIFY(helperAtStart != true);
    QVERIFY(librariesAtStart != true);
}

void TestLifetime::quitWithMismatchFaceUp()
{
    const QPixmap back(QStringLiteral("images/noir.png"));
    QVERIFY(!back.isNull());

    bool mismatchShown = false;
    bool stillShownAtQuit = false;
    std::optional<bool> soundHelperAtQuit;
    QMetaObject::Connection atQuit;

    const int result = runGameEndedBy([&](form* window) {
        window->duration->setTime(QTime(0, 0, 3));
        window->newGame->click();

        // The first card dealt and the first one of another picture.
        const CardEntry* first = dealTable.empty() ? nullptr : dealTable.begin()->second.get();
        const CardEntry* other = nullptr;
        for (const auto& [key, entry] : dealTable) {
            if (first && entry->image != first->image) {
                other = entry.get();
                break;
            }
        }
        if (!other) {
            QCoreApplication::exit(noMismatchDealt);
            return;
        }
        QPushButton* firstCard = buttonTable.value(first->position);
        QPushButton* otherCard = buttonTable.value(other->position);
        firstCard->click();
        otherCard->click();

        const auto bothUp = [=, &back] {
            return !showsPicture(firstCard, back) && !showsPicture(otherCard, back);
        };
        mismatchShown = bothUp();
        // The helper bears its name once it has started.
        if (soundHelperRunning())
            QTRY_VERIFY(*soundHelperRunning());
        // The window still exists there: runGame's exec() has not returned yet.
        atQuit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&, bothUp] {
            stillShownAtQuit = bothUp();
            soundHelperAtQuit = soundHelperRunning();
        });
        window->quitButton->click();
    });
    QObject::disconnect(atQuit);

    QCOMPARE(result, 0);
    QVERIFY(mismatchShown);
    // The turn-back had not run: the loop ended on the click.
    QVERIFY(stillShownAtQuit);
    QVERIFY(gameWindows().isEmpty());
    // The mismatch's sound had started the sound helper; runGame ended it.
    if (!soundHelperAtQuit)
        QSKIP("no process list to look in here");
    QVERIFY(*soundHelperAtQuit);
    QCOMPARE(soundHelperRunning(), std::optional<bool>(false));
}

void TestLifetime::missingPictureFile()
{
    ScopedGameDirectory directory;
    QVERIFY(directory.isValid());
    QVERIFY(QFile::remove(directory.imagePath(QStringLiteral("Cat.png"))));

    // With Qt's own quit on the last window on, as a fresh application has
    // it, the box must still not end the program.
    QApplication::setQuitOnLastWindowClosed(true);
    ShowWatcher shows;
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QVERIFY(lastWindowClosed.isValid());

    {
        MessageBoxCloser closer;
        QCOMPARE(runGame(*qApp), -1);

        QCOMPARE(shows.formsShown, 0);
        QVERIFY(gameWindows().isEmpty());
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen.first().title, QStringLiteral("Vardel"));
        QCOMPARE(closer.seen.first().text,
                 QStringLiteral("Impossible de charger le fichier 'Cat.png'"));
        QVERIFY(!closer.seen.first().hadParent);
    }

    // Closing the box left no quit behind: a later loop ends only when told to.
    // Told a little later, so that a quit left pending comes first and shows.
    QTimer exitLater;
    exitLater.setSingleShot(true);
    QObject::connect(&exitLater, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    exitLater.start(pendingQuitMs);
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(lastWindowClosed.count(), 0);
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

// A sound is looked for in the working directory as it stands at that play:
// a helper started in another one makes way for one started there.
void TestLifetime::soundsFollowTheWorkingDirectory()
{
    if (!soundHelperPid())
        QSKIP("no process list to look in here");
    const auto helperSettled = [](qint64 other) {
        const qint64 pid = soundHelperPid().value_or(0);
        return pid != 0 && pid != other && !workingDirectoryOf(pid).isEmpty();
    };

    ScopedGameDirectory first;
    QVERIFY(first.isValid());
    playSound(QStringLiteral("sounds/wrong.wav"));
    QTRY_VERIFY(helperSettled(0));
    const qint64 firstHelper = *soundHelperPid();
    QCOMPARE(workingDirectoryOf(firstHelper), QDir::current().canonicalPath());
    playSound(QStringLiteral("sounds/wrong.wav"));
    QCOMPARE(*soundHelperPid(), firstHelper);

    {
        ScopedGameDirectory second;
        QVERIFY(second.isValid());
        playSound(QStringLiteral("sounds/wrong.wav"));
        QTRY_VERIFY(helperSettled(firstHelper));
        QCOMPARE(workingDirectoryOf(*soundHelperPid()), QDir::current().canonicalPath());
    }

    stopSounds();
    QCOMPARE(soundHelperRunning(), std::optional<bool>(false));
}

QTEST_MAIN(TestLifetime)
#include "tst_lifetime.moc"
