// Loading the 21 picture files: the first that fails is named in one box and
// the rest are left unopened; anything that decodes is accepted.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>
#include <memory>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What the window keeps of the file at this place in the load order (0-based):
// three pictures of its own, then pictures 1..18.
QPixmap loaded(const ProbeForm& w, int index)
{
    // The window loads 21 files in this order. Index 3 maps to picture 1 and index 20 to picture
    // 18.
    switch (index) {
    case 0:
        return w.unknownPixmap;
    case 1:
        return w.backPixmap;
    case 2:
        return w.gingerbreadPixmap;
    default:
        // A picture that is not in the map comes back as a null pixmap, the same as one that was
        // never loaded.
        return w.pictureMap.value(index - 2);
    }
}

// Converts both sides to one pixel format, so the comparison is of pixels and not of storage
// format.
QImage rgb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_RGB32); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which cannot be told apart from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_UNIX
// What the process writes to its standard error while it lives, where the
// decoding library prints its complaints itself.
class StderrCapture
{
public:
    StderrCapture()
    {
        // Flushed first, so output still buffered goes to the real stderr and not into the
        // capture.
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        // If the temporary file cannot be opened, stderr is not redirected and the capture stays
        // empty.
        if (file.open())
            dup2(file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QStringList lines()
    {
        // Restores stderr before reading, so buffered text is flushed into the file first and
        // nothing more is added after it is read.
        restore();
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        // A negative saved means stderr is already restored. This is what makes the destructor a
        // no-op after lines().
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }
    QTemporaryFile file;
    int saved = -1;
};
#endif

QString failureText(const QString& shortName)
{
    return QStringLiteral("Impossible de charger le fichier '%1'").arg(shortName);
}

// The window is whole even when a file failed: every card, the label hidden.
void verifyComplete(const ProbeForm& w)
{
    // The message names the file by its bare name, and the box is otherwise fixed.
    for (int n = 1; n <= 24; ++n)
        QVERIFY2(w.card(n), qPrintable(QString::number(n)));
    QVERIFY(w.congratsLabel->isHidden());
    // The keys run 1 to 24 even though only 18 pictures come from files; allPresent() checks that
    // 19 to 24 stay null.
    QCOMPARE(w.pictureMap.keys(), (QList<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

using Breakage = std::function<bool(const QString& path)>;

} // namespace

// Lets the std::function travel through a QTest data column.
Q_DECLARE_METATYPE(Breakage)

class TestPictureFiles : public QObject
{
    Q_OBJECT

private slots:
    void missingFile_data();
    void missingFile();
    void onlyTheFirstMissingIsNamed();
    void brokenContents_data();
    void brokenContents();
    void otherFormatUnderPngName();
    void linkToAPictureLoads();
    void noImagesFolder();
    void allPresent();
};

void TestPictureFiles::missingFile_data()
{
    QTest::addColumn<int>("index");
    const QStringList files = pictureFilesInLoadOrder();
    for (int i = 0; i < files.size(); ++i)
        QTest::newRow(qPrintable(files[i])) << i;
}

void TestPictureFiles::missingFile()
{
    QFETCH(int, index);
    const QStringList files = pictureFilesInLoadOrder();
    // Three pictures of the window's own plus 18 numbered pictures.
    QCOMPARE(files.size(), 21);

    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::remove(dir.imagePath(files[index])));
    // Built after the file is gone and before the window, so the box the constructor opens is
    // recorded and closed rather than left waiting.
    MessageBoxCloser closer;

    auto w = std::make_unique<ProbeForm>();
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Vardel"));
    QCOMPARE(closer.seen[0].text, failureText(files[index]));
    QVERIFY(!closer.seen[0].hadParent);
    QVERIFY(w->hasLoadError());
    // Stays at 1 even though the files after the failing one were never opened.
    QCOMPARE(w->loadError, 1);

    // For example, with index 5 the files at 0 to 4 must be loaded, and 5 to 20 must be null.
    for (int i = 0; i < files.size(); ++i) {
        if (i < index)
            QVERIFY2(!loaded(*w, i).isNull(), qPrintable(files[i] + " not loaded"));
        else
            QVERIFY2(loaded(*w, i).isNull(), qPrintable(files[i] + " loaded"));
    }
    verifyComplete(*w);
    // Destroying the window must not open a second box.
    w.reset();
    QCOMPARE(closer.seen.size(), 1);
}

void TestPictureFiles::onlyTheFirstMissingIsNamed()
{
    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::remove(dir.imagePath(QStringLiteral("Cat.png"))));
    QVERIFY(QFile::remove(dir.imagePath(QStringLiteral("Dog.png"))));
    MessageBoxCloser closer;

    ProbeForm w;
    QCOMPARE(closer.seen.size(), 1);
    // Only Cat.png is named, so Cat.png comes before Dog.png in the load order, and loading stops
    // at the first failure.
    QCOMPARE(closer.seen[0].text, failureText(QStringLiteral("Cat.png")));
    QVERIFY(w.hasLoadError());
}

void TestPictureFiles::brokenContents_data()
{
    // Each breakage returns false if it could not damage the file, and brokenContents() then fails
    // at its QVERIFY.
    QTest::addColumn<Breakage>("breakage");

    QTest::newRow("empty file") << Breakage(
        [](const QString& path) { return writeFile(path, QByteArray()); });
    QTest::newRow("cut inside the pixel data") << Breakage([](const QString& path) {
        const QByteArray png = readFile(path);
        const qsizetype chunk = png.indexOf("IDAT");
        // A negative index means there is no IDAT, and fewer than 4 leaves no room for its length
        // field before it.
        if (chunk < 4)
            return false;
        const auto* p = reinterpret_cast<const uchar*>(png.constData()) + chunk - 4;
        // The length field is the 4 big-endian bytes before the chunk name. Widening p[0] before
        // the 24-bit shift keeps its top bit out of the sign.
        const qsizetype length = (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (length < 2)
            return false;
        // Keeps everything up to the chunk name plus half the pixel data. With a length of 1000,
        // the file ends 500 bytes into the data.
        return writeFile(path, png.left(chunk + 4 + length / 2));
    });
    QTest::newRow("text") << Breakage(
        [](const QString& path) { return writeFile(path, "Ceci n'est pas une image.\n"); });
    QTest::newRow("signature alone") << Breakage(
        [](const QString& path) { return writeFile(path, QByteArray("\x89PNG\r\n\x1a\n", 8)); });
    QTest::newRow("folder") << Breakage(
        [](const QString& path) { return QFile::remove(path) && QDir().mkdir(path); });
#ifdef Q_OS_UNIX
    // Opened for reading, a FIFO with no writer blocks for ever.
    QTest::newRow("FIFO") << Breakage([](const QString& path) {
        return QFile::remove(path) && mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    });
#endif
}

void TestPictureFiles::brokenContents()
{
    QFETCH(Breakage, breakage);

    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    // Each breakage is applied to picture 10, Tulip.png.
    QVERIFY(breakage(dir.imagePath(QStringLiteral("Tulip.png"))));
    MessageBoxCloser closer;

#ifdef Q_OS_UNIX
    // Only what is written while the window is built is captured.
    StderrCapture errors;
#endif
    ProbeForm w;
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, failureText(QStringLiteral("Tulip.png")));
    QVERIFY(w.hasLoadError());
    QCOMPARE(w.loadError, 1);
#ifdef Q_OS_UNIX
    // The decoder's complaint about the file, if any, comes once: a file that
    // is PNG is not decoded a second time.
    const QStringList lines = errors.lines();
    // A repeated line makes the set smaller than the list. All lines are joined into the failure
    // message.
    QVERIFY2(lines.size() == QSet<QString>(lines.begin(), lines.end()).size(),
             qPrintable(lines.join(QLatin1String(" | "))));
#endif
}

void TestPictureFiles::otherFormatUnderPngName()
{
    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    const QString path = dir.imagePath(QStringLiteral("Tulip.png"));
    const QImage tulip(path);
    QVERIFY(!tulip.isNull());
    QVERIFY(QFile::remove(path));
    // Re-saved as BMP under the .png name. The test then passes only if the loader goes by the
    // file's contents and not by its extension.
    QVERIFY(tulip.save(path, "BMP"));
    MessageBoxCloser closer;

    ProbeForm w;
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(!w.hasLoadError());
    // Tulip is picture 10.
    QVERIFY(rgb(w.pictureMap.value(10)) == tulip.convertToFormat(QImage::Format_RGB32));
}

void TestPictureFiles::linkToAPictureLoads()
{
    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    const QString path = dir.imagePath(QStringLiteral("Tulip.png"));
    // The picture is moved out of the images folder, and a link to it takes its old place.
    const QString target = dir.path() + QStringLiteral("/tulip-elsewhere.png");
    QVERIFY(QFile::rename(path, target));
    // Where the link cannot be made, the test is skipped instead of failed.
    if (!QFile::link(target, path))
        QSKIP("no symbolic links here");
    MessageBoxCloser closer;

    ProbeForm w;
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(!w.hasLoadError());
    QVERIFY(rgb(w.pictureMap.value(10)) == QImage(target).convertToFormat(QImage::Format_RGB32));
}

void TestPictureFiles::noImagesFolder()
{
    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path() + QStringLiteral("/images")).removeRecursively());
    MessageBoxCloser closer;

    ProbeForm w;
    QCOMPARE(closer.seen.size(), 1);
    // With the folder gone, the box names inconnu.png, the first file in load order, and nothing
    // after it is tried.
    QCOMPARE(closer.seen[0].text, failureText(QStringLiteral("inconnu.png")));
    QVERIFY(w.hasLoadError());
    verifyComplete(w);
}

void TestPictureFiles::allPresent()
{
    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    MessageBoxCloser closer;

    ProbeForm w;
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(!w.hasLoadError());
    QVERIFY(!w.hasLoadError());
    QCOMPARE(w.loadError, 0);
    verifyComplete(w);

    const QStringList files = pictureFilesInLoadOrder();
    for (int i = 0; i < files.size(); ++i) {
        // Each file is decoded afresh from the game directory and compared with what the window
        // kept at that place in the load order.
        const QImage file(dir.imagePath(files[i]));
        QVERIFY2(!file.isNull(), qPrintable(files[i]));
        QVERIFY2(rgb(loaded(w, i)) == file.convertToFormat(QImage::Format_RGB32),
                 qPrintable(files[i]));
    }
    // No file fills pictures 19 to 24.
    for (int picture = 19; picture <= 24; ++picture)
        QVERIFY2(w.pictureMap.value(picture).isNull(), qPrintable(QString::number(picture)));
}

QTEST_MAIN(TestPictureFiles)
#include "tst_picturefiles.moc"
