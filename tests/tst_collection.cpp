// The compiled-in picture collection and the factory layer that serves it.
#include "imagecollection.h"
#include "mimesourcefactory.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The names are sorted by byte value as strcmp orders them: digits first, then capitals, then
// lower case. That is why "8ball.png" leads and "inconnu.png" and "noir.png" come last.
const QStringList collectionNames = {
    "8ball.png",  "Baseball.png", "Basketball.png", "Butterfly.png",   "Cat.png",
    "Dahlia.png", "Dog.png",      "Dragonfly.png",  "Flower.png",      "GingerbreadMan.png",
    "Jaguar.png", "Parrot.png",   "RedRose.png",    "Soccer.png",      "Sunflower.png",
    "Tennis.png", "Tulip.png",    "Whiterose.png",  "YellowDaisy.png", "inconnu.png",
    "noir.png"};

// Reads a factory's own entries without asking anyone else.
struct StoredEntries : MimeSourceFactory
{
    // The member pointer is named through this derived class but applied to a base pointer, so it
    // reads the stored entries of any factory object, including the registered collection.
    static const QImage* of(const MimeSourceFactory* factory, const QString& name)
    {
        return (factory->*(&StoredEntries::storedImage))(name);
    }
};

// The walk stops at the first row with null data, which is the table's end marker. A name absent
// from the table gives null.
const EmbeddedImage* tableRow(const QString& name)
{
    for (const EmbeddedImage* e = embeddedImages; e->data; ++e) {
        // The match is exact and case-sensitive, made after decoding the table's UTF-8 name.
        if (QString::fromUtf8(e->name) == name)
            return e;
    }
    return nullptr;
}

QImage solid(QRgb colour)
{
    // A 4×4 opaque image in one colour, so pixel (0, 0) alone tells which factory served a
    // request.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A factory with one picture of its own, registered for as long as it lives.
class AddedFactory : public MimeSourceFactory
{
public:
    AddedFactory(const QString& name, QRgb colour)
    {
        setImage(name, solid(colour));
        // The picture is stored before registration, so it can be found from the moment the
        // default can reach this factory.
        addFactory(this);
    }
    // Unregistering in the destructor keeps the default from reaching a factory that is gone.
    ~AddedFactory() override { removeFactory(this); }
};

// Answers every request by asking the default factory back.
class EchoFactory : public MimeSourceFactory
{
public:
    EchoFactory() { addFactory(this); }
    ~EchoFactory() override { removeFactory(this); }
    const QImage* data(const QString& name) const override
    {
        // Each call is counted before the default is asked back. If the default asked this factory
        // again, the count would climb past one.
        ++asked;
        return defaultFactory()->data(name);
    }
    mutable int asked = 0;
};

} // namespace

class TestCollection : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // Must stay first: nothing in the test has touched the collection yet.
    void registeredBeforeMain();

    void tableLayout();
    void servesEveryPicture_data();
    void servesEveryPicture();
    void unknownNames_data();
    void unknownNames();
    void nullNameIsNotLookedUp();
    void fromMimeSourceFallsBackToAFile_data();
    void fromMimeSourceFallsBackToAFile();
    void repeatedRequestsShareOnePicture();
    void initAndCleanupAreIdempotent();

    void addedFactoriesComeAfterOwnEntries();
    void baseFactoryFallsBackToDefault();
    void askingTheDefaultBackDoesNotRecurse();
};

// init() runs before every test function, and the pattern "." matches any warning text at all.
void TestCollection::init()
{
    // Serving pictures warns of nothing; a test that expects a warning says so.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void TestCollection::registeredBeforeMain()
{
    // The test links only vardel_game: if the linker dropped the registrar's
    // object, nothing would have registered the collection.
    QVERIFY(collectionFactory != nullptr);
    // Lookup through fromMimeSource also reaches the collection.
    QVERIFY(!fromMimeSource(QStringLiteral("8ball.png")).isNull());
}

void TestCollection::tableLayout()
{
    int rows = 0;
    QSet<QString> names;
    for (const EmbeddedImage* e = embeddedImages; e->data; ++e) {
        // Each name must sort strictly after the one before it, which also rules out duplicates.
        if (rows > 0)
            QVERIFY2(std::strcmp(embeddedImages[rows - 1].name, e->name) < 0, e->name);
        names.insert(QString::fromUtf8(e->name));
        ++rows;
    }
    QCOMPARE(rows, 21);
    QCOMPARE(names, QSet<QString>(collectionNames.begin(), collectionNames.end()));

    // The row after the last holds only zeros and nulls: the terminator that every walk over the
    // table stops at.
    const EmbeddedImage& end = embeddedImages[rows];
    QCOMPARE(end.width, 0);
    QCOMPARE(end.height, 0);
    QCOMPARE(end.depth, 0);
    QCOMPARE(end.compressed, 0u);
    QCOMPARE(end.numColors, 0);
    QVERIFY(end.colorTable == nullptr);
    QVERIFY(!end.alpha);
    QVERIFY(end.name == nullptr);
}

void TestCollection::servesEveryPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const QString& name : collectionNames) {
        // Every picture is 48×48 except noir.png, which is 50×50.
        QTest::newRow(qPrintable(name))
            << name << (name == QLatin1String("noir.png") ? QSize(50, 50) : QSize(48, 48));
    }
}

void TestCollection::servesEveryPicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QImage* image = MimeSourceFactory::defaultFactory()->data(name);
    QVERIFY(image);
    QCOMPARE(image->size(), size);
    QCOMPARE(image->depth(), 32);
    // The pictures are 32-bit with no alpha channel, and each pixel is checked to be fully opaque
    // as well.
    QVERIFY(!image->hasAlphaChannel());
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x)
            QCOMPARE(qAlpha(image->pixel(x, y)), 255);
    }

    // The served picture must equal the PNG under the source tree's images/ folder, both compared
    // in RGB32.
    const QImage file(QDir(sourceDir()).filePath(QStringLiteral("images/") + name));
    QVERIFY(!file.isNull());
    const QImage expected = file.convertToFormat(QImage::Format_RGB32);
    QVERIFY(image->convertToFormat(QImage::Format_RGB32) == expected);

    const QPixmap pixmap = fromMimeSource(name);
    QVERIFY(!pixmap.isNull());
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_RGB32) == expected);

    const EmbeddedImage* row = tableRow(name);
    QVERIFY(row);
    QCOMPARE(QSize(row->width, row->height), size);
    QCOMPARE(row->depth, 32);
    QVERIFY(!row->alpha);
    // The unpacked size is width × height × 4 bytes: 48×48×4 = 9216, or 10000 for noir.png.
    const unsigned unpacked = unsigned(size.width() * size.height() * 4);
    // The 4-byte length and the 2-byte stream header need at least 6 bytes before any data.
    QVERIFY(row->compressed > 6);
    const unsigned char* d = row->data;
    // Following qCompress's layout, the first four bytes give the unpacked length, big-endian.
    QCOMPARE((unsigned(d[0]) << 24) | (unsigned(d[1]) << 16) | (unsigned(d[2]) << 8) | d[3],
             unpacked);
    // The bytes 0x78 0x9C are the zlib stream header for default compression.
    QCOMPARE(d[4], 0x78);
    QCOMPARE(d[5], 0x9C);
    // The compressed length is exact: the whole row inflates to exactly the unpacked size.
    QCOMPARE(qUncompress(d, qsizetype(row->compressed)).size(), qsizetype(unpacked));
    // One byte less cuts into the stream's checksum: the length is not padded.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^qUncompress"));
    QVERIFY(qUncompress(d, qsizetype(row->compressed) - 1).isEmpty());
}

void TestCollection::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    // Lookup is exact, so a change of case, a folder, a missing extension or a trailing blank each
    // miss.
    QTest::newRow("other case, first letter") << QStringLiteral("8Ball.png");
    QTest::newRow("other case, lower") << QStringLiteral("whiterose.png");
    QTest::newRow("other case, inner") << QStringLiteral("Redrose.png");
    QTest::newRow("with folder") << QStringLiteral("images/8ball.png");
    QTest::newRow("no extension") << QStringLiteral("8ball");
    QTest::newRow("trailing blank") << QStringLiteral("8ball.png ");
    QTest::newRow("empty") << QStringLiteral("");
}

void TestCollection::unknownNames()
{
    QFETCH(QString, name);
    MimeSourceFactory* factory = MimeSourceFactory::defaultFactory();

    QVERIFY(findEmbeddedImage(name).isNull());
    QVERIFY(factory->data(name) == nullptr);
    QVERIFY(StoredEntries::of(collectionFactory, name) == nullptr);
    QVERIFY(StoredEntries::of(factory, name) == nullptr);
    // The same name asked again still misses after the lookups above.
    QVERIFY(factory->data(name) == nullptr);
}

void TestCollection::nullNameIsNotLookedUp()
{
    // A null name is refused both by the collection and by the default.
    QVERIFY(collectionFactory->data(QString()) == nullptr);
    QVERIFY(MimeSourceFactory::defaultFactory()->data(QString()) == nullptr);
    QVERIFY(StoredEntries::of(collectionFactory, QString()) == nullptr);
    // An empty name is not stored either.
    QVERIFY(StoredEntries::of(collectionFactory, QStringLiteral("")) == nullptr);
}

void TestCollection::fromMimeSourceFallsBackToAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    // A name counts as found when a readable picture file lies at that path in the game directory.
    QTest::newRow("a picture file") << QStringLiteral("images/Cat.png") << true;
    QTest::newRow("a collection name that a file bears too") << QStringLiteral("Cat.png") << true;
    QTest::newRow("no file of that name") << QStringLiteral("nowhere.png") << false;
    QTest::newRow("a file that is no picture") << QStringLiteral("sounds/wrong.wav") << false;
    QTest::newRow("a folder") << QStringLiteral("images") << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << QStringLiteral("fifo.png") << false;
#endif
}

void TestCollection::fromMimeSourceFallsBackToAFile()
{
    QFETCH(QString, name);
    QFETCH(bool, found);

    ScopedGameDirectory dir;
    QVERIFY(dir.isValid());
    // A file under one of the collection's names, with other pixels: the
    // collection still comes first.
    QVERIFY(QFile::copy(QStringLiteral("images/Dog.png"), QStringLiteral("Cat.png")));
#ifdef Q_OS_UNIX
    // A FIFO named like a picture, created with mode 0600. mkfifo returns 0 on success.
    QCOMPARE(mkfifo("fifo.png", 0600), 0);
#endif

    if (!found) {
        // A miss warns with the name in double quotes. It is escaped so that dots and slashes
        // match literally.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape('"' + name + '"')));
    }
    const QPixmap pixmap = fromMimeSource(name);
    if (!found) {
        QVERIFY(pixmap.isNull());
        return;
    }
    QVERIFY(!pixmap.isNull());
    const QImage* collected = MimeSourceFactory::defaultFactory()->data(name);
    // A collection name is compared with the collection's picture, and any other name with the
    // file loaded from disk.
    const QImage expected = collected ? *collected : QImage(name);
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_RGB32) ==
            expected.convertToFormat(QImage::Format_RGB32));
    // On disk, Cat.png holds Dog's pixels, so a result that differs from the file shows the
    // collection was served first.
    if (name == QLatin1String("Cat.png"))
        QVERIFY(expected.convertToFormat(QImage::Format_RGB32) !=
                QImage(name).convertToFormat(QImage::Format_RGB32));
}

void TestCollection::repeatedRequestsShareOnePicture()
{
    MimeSourceFactory* factory = MimeSourceFactory::defaultFactory();
    const QImage* first = factory->data(QStringLiteral("Cat.png"));
    QVERIFY(first);
    // The default, the collection and its own storage all hand back the same pointer, so repeated
    // requests share one stored picture.
    QCOMPARE(factory->data(QStringLiteral("Cat.png")), first);
    QCOMPARE(collectionFactory->data(QStringLiteral("Cat.png")), first);
    QCOMPARE(StoredEntries::of(collectionFactory, QStringLiteral("Cat.png")), first);
}

void TestCollection::initAndCleanupAreIdempotent()
{
    ImageCollectionFactory* const registered = collectionFactory;
    QVERIFY(registered);

    // Calling init again while registered keeps the same factory.
    initImageCollection();
    QCOMPARE(collectionFactory, registered);
    QVERIFY(!fromMimeSource(QStringLiteral("Dog.png")).isNull());

    cleanupImageCollection();
    QVERIFY(collectionFactory == nullptr);
    // A second cleanup leaves it null and does no harm.
    cleanupImageCollection();
    QVERIFY(collectionFactory == nullptr);
    // A stale registration would be reached here (and caught by the sanitizer).
    for (const QString& name : collectionNames)
        QVERIFY2(MimeSourceFactory::defaultFactory()->data(name) == nullptr, qPrintable(name));

    // Stays registered for the rest of the run and for static destruction.
    initImageCollection();
    QVERIFY(collectionFactory);
    for (const QString& name : collectionNames)
        QVERIFY2(!fromMimeSource(name).isNull(), qPrintable(name));
}

void TestCollection::addedFactoriesComeAfterOwnEntries()
{
    MimeSourceFactory* factory = MimeSourceFactory::defaultFactory();
    // This is an entry of the default factory itself, set apart from anything registered.
    factory->setImage(QStringLiteral("layer-own.png"), solid(0xff000001));

    AddedFactory first(QStringLiteral("layer-both.png"), 0xff000002);
    // The first added factory also holds layer-own.png, but the default's own entry answers first,
    // so the result is 0xff000001.
    first.setImage(QStringLiteral("layer-own.png"), solid(0xff000003));
    AddedFactory second(QStringLiteral("layer-both.png"), 0xff000004);
    second.setImage(QStringLiteral("layer-second.png"), solid(0xff000005));

    const QImage* own = factory->data(QStringLiteral("layer-own.png"));
    QVERIFY(own);
    QCOMPARE(own->pixel(0, 0), 0xff000001u);

    const QImage* both = factory->data(QStringLiteral("layer-both.png"));
    QVERIFY(both);
    // Both added factories hold layer-both.png, and the one registered first answers with
    // 0xff000002.
    QCOMPARE(both->pixel(0, 0), 0xff000002u);

    // The first factory finds nothing and falls back to the default, which
    // must go on to the second one.
    const QImage* later = factory->data(QStringLiteral("layer-second.png"));
    QVERIFY(later);
    QCOMPARE(later->pixel(0, 0), 0xff000005u);

    // The collection, registered before both, still serves its own.
    QVERIFY(factory->data(QStringLiteral("Tulip.png")));

    MimeSourceFactory::removeFactory(&second);
    QVERIFY(factory->data(QStringLiteral("layer-second.png")) == nullptr);
    // After the second factory is removed, its picture is gone, while the first factory still
    // answers for layer-both.png.
    QCOMPARE(factory->data(QStringLiteral("layer-both.png"))->pixel(0, 0), 0xff000002u);
}

void TestCollection::baseFactoryFallsBackToDefault()
{
    // This factory is never registered with the default.
    MimeSourceFactory plain;
    plain.setImage(QStringLiteral("plain.png"), solid(0xff000010));
    // A second setImage under the same name replaces the first, so the later colour 0xff000011 is
    // served.
    plain.setImage(QStringLiteral("plain.png"), solid(0xff000011));

    QCOMPARE(plain.data(QStringLiteral("plain.png"))->pixel(0, 0), 0xff000011u);
    // A name missing from a plain factory falls back to the default and gets the very same
    // pointer.
    QCOMPARE(plain.data(QStringLiteral("Parrot.png")),
             MimeSourceFactory::defaultFactory()->data(QStringLiteral("Parrot.png")));
    QVERIFY(plain.data(QStringLiteral("Parrot.png")));
    // Not registered, so the default never asks it.
    QVERIFY(MimeSourceFactory::defaultFactory()->data(QStringLiteral("plain.png")) == nullptr);
}

void TestCollection::askingTheDefaultBackDoesNotRecurse()
{
    MimeSourceFactory* factory = MimeSourceFactory::defaultFactory();
    // The echo factory is registered before the added one, so the default asks the echo first.
    EchoFactory echo;
    AddedFactory after(QStringLiteral("echo-after.png"), 0xff000020);

    QVERIFY(factory->data(QStringLiteral("nowhere.png")) == nullptr);
    // One request from the default reaches the echo exactly once. The echo's call back into the
    // default does not ask it again.
    QCOMPARE(echo.asked, 1);
    QVERIFY(echo.data(QStringLiteral("nowhere.png")) == nullptr);

    // The guard is lifted once a round ends: later rounds reach every factory.
    const QImage* found = factory->data(QStringLiteral("echo-after.png"));
    QVERIFY(found);
    QCOMPARE(found->pixel(0, 0), 0xff000020u);
    // Asked directly, the echo goes through the default, which reaches the factory registered
    // after it.
    QVERIFY(echo.data(QStringLiteral("echo-after.png")) == found);
    QVERIFY(factory->data(QStringLiteral("Soccer.png")));
}

// QTEST_MAIN builds the application object and runs the private slots in the order they are
// declared, calling init() before each.
QTEST_MAIN(TestCollection)
#include "tst_collection.moc"
