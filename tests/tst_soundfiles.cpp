// What the sound helper makes of a file before it plays it: the WAV layouts
// and sample formats it decodes, whatever comes before the samples, and the
// files it reads at all (whole, up to its size limit, never a FIFO).
#include "filestamp.h"
#include "soundfile.h"
#include "wavesound.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The standard WAVE format tags: 1 for integer PCM, 3 for IEEE float, and 0xFFFE for the
// extensible layout.
constexpr quint16 pcmTag = 1;
constexpr quint16 floatTag = 3;
constexpr quint16 extensibleTag = 0xFFFE;
// Every file built here uses this rate, and decodes() checks it.
constexpr int rate = 22050;

enum class Order { Little, Big };

// Writes value as 2 or 4 bytes in the given byte order; every call here passes 2 or 4.
QByteArray field(quint32 value, int bytes, Order order)
{
    QByteArray out(bytes, Qt::Uninitialized);
    if (bytes == 2)
        order == Order::Big ? qToBigEndian(quint16(value), out.data())
                            : qToLittleEndian(quint16(value), out.data());
    else
        order == Order::Big ? qToBigEndian(value, out.data()) : qToLittleEndian(value, out.data());
    return out;
}

// A chunk, padded to an even size as files hold them.
QByteArray chunk(const char* name, const QByteArray& contents, Order order = Order::Little)
{
    // The size field counts only the contents, never the pad byte. Contents of 121 bytes give a
    // size of 121 and a 130-byte chunk.
    QByteArray out = QByteArray(name) + field(quint32(contents.size()), 4, order) + contents;
    if (contents.size() % 2 != 0)
        out += '\0';
    return out;
}

QByteArray format(quint16 tag, int bits, Order order = Order::Little, int channels = 1)
{
    // Bytes per frame. For 16-bit mono that is 2, which gives a byte rate of 44100.
    const int frame = channels * bits / 8;
    return field(tag, 2, order) + field(channels, 2, order) + field(rate, 4, order) +
           field(rate * frame, 4, order) + field(frame, 2, order) + field(bits, 2, order);
}

// An extensible format chunk's contents, with its sub-format's tag.
QByteArray extensibleFormat(quint16 subTag, int bits)
{
    // Together with the 2-byte tag, these 14 bytes make up the 16-byte sub-format identifier.
    const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    // The extension size is 22: 2 bytes of valid bits, 4 of channel mask and 16 of identifier. The
    // channel mask is 0.
    return format(extensibleTag, bits) + field(22, 2, Order::Little) +
           field(bits, 2, Order::Little) + field(0, 4, Order::Little) +
           field(subTag, 2, Order::Little) + guidTail;
}

QByteArray riff(const QByteArray& chunks, Order order = Order::Little)
{
    // RIFX marks a big-endian file. The size counts "WAVE" plus the chunks.
    return QByteArray(order == Order::Big ? "RIFX" : "RIFF") +
           field(quint32(4 + chunks.size()), 4, order) + "WAVE" + chunks;
}

// Samples that differ from byte to byte, so that a shifted or swapped copy shows.
QByteArray ramp(int bytes)
{
    QByteArray out(bytes, Qt::Uninitialized);
    // char(i * 7 + 1) wraps modulo 256, so neighbouring bytes always differ by 7.
    for (int i = 0; i < bytes; ++i)
        out[i] = char(i * 7 + 1);
    return out;
}

// 24-bit samples as played: the upper two bytes of each.
QByteArray upperTwoOfThree(const QByteArray& samples)
{
    QByteArray out;
    // Drops the low byte of each whole 3-byte sample, so 120 bytes become 40 samples and 80 bytes.
    for (int i = 0; i + 2 < samples.size(); i += 3)
        out += samples.mid(i + 1, 2);
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure inside this helper returns only from the helper, but it is still recorded against
    // the running test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

class TestSoundFiles : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void readsUpToTheLimit_data();
    void readsUpToTheLimit();
    void readsNoOtherFile();
    void aFileJustWrittenIsNotSettled();
};

void TestSoundFiles::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    // What plays; nothing when the file does not play.
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<int>("sampleFormat");

    // An even count, so the data chunk needs no pad byte.
    const QByteArray pcm = ramp(120);
    const QByteArray fmt16 = chunk("fmt ", format(pcmTag, 16));
    const QByteArray data = chunk("data", pcm);
    const int int16 = QAudioFormat::Int16;
    const int none = QAudioFormat::Unknown;

    QTest::newRow("plain 16-bit") << riff(fmt16 + data) << pcm << int16;
    // A data size of 121 is followed by a pad byte, and the pad must not be played.
    QTest::newRow("8-bit, an odd count")
        << riff(chunk("fmt ", format(pcmTag, 8)) + chunk("data", ramp(121))) << ramp(121)
        << int(QAudioFormat::UInt8);
    QTest::newRow("32-bit") << riff(chunk("fmt ", format(pcmTag, 32)) + data) << pcm
                            << int(QAudioFormat::Int32);
    // A 24-bit source is expected to play as 16-bit.
    QTest::newRow("24-bit extensible") << riff(chunk("fmt ", extensibleFormat(pcmTag, 24)) + data)
                                       << upperTwoOfThree(pcm) << int16;
    QTest::newRow("17,000-byte LIST before the samples")
        << riff(fmt16 + chunk("LIST", QByteArray(17000, 'x')) + data) << pcm << int16;
    QTest::newRow("20,000-byte JUNK before the format")
        << riff(chunk("JUNK", QByteArray(20000, '\0')) + fmt16 + data) << pcm << int16;
    // 65537 bytes plus a pad byte put the samples at an odd offset unless the pad is skipped.
    QTest::newRow("odd-sized id3 before the samples")
        << riff(fmt16 + chunk("id3 ", QByteArray(65537, 'i')) + data) << pcm << int16;
    QTest::newRow("odd-sized format chunk")
        << riff(chunk("fmt ", format(pcmTag, 16) + 'x') + data) << pcm << int16;
    QTest::newRow("a chunk after the samples")
        << riff(fmt16 + data + chunk("LIST", QByteArray(30, 'x'))) << pcm << int16;

    QTest::newRow("floating point")
        << riff(chunk("fmt ", format(floatTag, 32)) + data) << QByteArray() << none;
    QTest::newRow("extensible floating point")
        << riff(chunk("fmt ", extensibleFormat(floatTag, 32)) + data) << QByteArray() << none;
    // Qt 6.4's decoder crashes on a big-endian file's samples.
    QTest::newRow("16-bit big-endian")
        << riff(chunk("fmt ", format(pcmTag, 16, Order::Big), Order::Big) +
                    chunk("data", pcm, Order::Big),
                Order::Big)
        << QByteArray() << none;
    QTest::newRow("samples before the format") << riff(data + fmt16) << QByteArray() << none;
    QTest::newRow("no samples") << riff(fmt16 + chunk("data", {})) << QByteArray() << none;
    // pcm has an even size and no pad, so cutting the last byte leaves the data chunk one byte
    // short of its declared size.
    QTest::newRow("fewer samples than announced")
        << riff(fmt16 + chunk("data", pcm)).chopped(1) << QByteArray() << none;
    QTest::newRow("a chunk that ends past the file")
        << riff(fmt16 + "LIST" + field(0xFFFFFFFF, 4, Order::Little) + data) << QByteArray()
        << none;
    // Offset 8 is the form type that follows the RIFF size.
    QTest::newRow("no WAVE") << riff(fmt16 + data).replace(8, 4, "AVI ") << QByteArray() << none;
    // 16 bytes keep the 12-byte RIFF header and the chunk name, but not the chunk's size field.
    QTest::newRow("cut in the first chunk's header")
        << riff(fmt16).left(16) << QByteArray() << none;
    QTest::newRow("empty") << QByteArray() << QByteArray() << none;
}

void TestSoundFiles::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, samples);
    QFETCH(int, sampleFormat);

    const std::optional<WaveSound> sound = decodeWave(file);
    // A decode is expected exactly when the row lists samples.
    QCOMPARE(bool(sound), !samples.isEmpty());
    if (!sound)
        return;
    QCOMPARE(int(sound->format.sampleFormat()), sampleFormat);
    QCOMPARE(sound->format.sampleRate(), rate);
    QCOMPARE(sound->format.channelCount(), 1);
    QCOMPARE(sound->samples, samples);
}

void TestSoundFiles::readsUpToTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty") << qint64(0) << true;
    QTest::newRow("one byte") << qint64(1) << true;
    // largestSoundFile is included in what is read; one byte more is refused.
    QTest::newRow("at the limit") << largestSoundFile << true;
    QTest::newRow("a byte over the limit") << largestSoundFile + 1 << false;
}

void TestSoundFiles::readsUpToTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    // The limit must fit in an int for ramp().
    const QByteArray bytes = ramp(int(size));
    writeFile(path, bytes);

    const std::optional<SoundFile> file = readSoundFile(path);
    QCOMPARE(bool(file), read);
    if (file) {
        QCOMPARE(file->bytes, bytes);
        // The stamp that comes with the bytes must equal a fresh stamp of the same file.
        QCOMPARE(std::optional<FileStamp>(file->stamp), FileStamp::of(path));
    }
}

// Each of these would have to be turned down without blocking: a FIFO with no
// writer blocks an ordinary open for ever.
void TestSoundFiles::readsNoOtherFile()
{
    QTemporaryDir dir;
    // A missing file and a directory are both refused.
    QVERIFY(!readSoundFile(dir.filePath(QStringLiteral("missing.wav"))));
    QVERIFY(!readSoundFile(dir.path()));
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("fifo.wav"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!readSoundFile(fifo));
    // FileStamp::of() turns down the FIFO too.
    QVERIFY(!FileStamp::of(fifo));
#endif
}

// The system's clock for file times is coarse: a file written now may be
// written again within the same tick, and the same stamp.
void TestSoundFiles::aFileJustWrittenIsNotSettled()
{
    // changedWellBefore() takes nanoseconds, while QDateTime gives milliseconds.
    constexpr qint64 nsPerMs = 1000000;
    constexpr qint64 muchLaterMs = 60 * 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    writeFile(path, "RIFF");
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    QVERIFY(stamp);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A stamp taken just now is not yet well before the present.
    QVERIFY(!stamp->changedWellBefore(now * nsPerMs));
    // A minute later, the same stamp counts as settled.
    QVERIFY(stamp->changedWellBefore((now + muchLaterMs) * nsPerMs));
}

QTEST_GUILESS_MAIN(TestSoundFiles)
#include "tst_soundfiles.moc"
