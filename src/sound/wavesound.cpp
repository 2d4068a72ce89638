#include "wavesound.h"

#include <QBuffer>
#include <QWaveDecoder>
#include <QtEndian>

namespace {

constexpr qsizetype fieldSize = 4; // a chunk's name, or its size
constexpr qsizetype chunkHeader = 2 * fieldSize;
constexpr qsizetype firstChunk = 3 * fieldSize; // after "RIFF", the size and "WAVE"
constexpr quint16 plainPcm = 0x0001;
constexpr quint16 extensible = 0xFFFE;
constexpr qsizetype subFormatOffset = 24; // in an extensible format chunk
// The sub-format of extensible PCM: the PCM tag, then a fixed tail.
constexpr char pcmSubFormat[] = "\x01\x00\x00\x00\x00\x00\x10\x00"
                                "\x80\x00\x00\xaa\x00\x38\x9b\x71";
constexpr qsizetype subFormatSize = sizeof(pcmSubFormat) - 1;

QByteArray field(quint32 value)
{
    QByteArray bytes(fieldSize, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The format chunk's contents, as Qt's decoder reads them: it knows the
// plain PCM tag only, while most programs write integer PCM of more than 16
// bits or 2 channels as "extensible", the PCM named in a sub-format. Even in
// size: the decoder skips no pad byte.
QByteArray plainFormat(QByteArray format)
{
    if (format.size() >= subFormatOffset + subFormatSize &&
        qFromLittleEndian<quint16>(format.constData()) == extensible &&
        format.mid(subFormatOffset, subFormatSize) ==
            QByteArray::fromRawData(pcmSubFormat, subFormatSize))
        qToLittleEndian(plainPcm, format.data());
    if (format.size() % 2 != 0)
        format.append('\0');
    return format;
}

// The file laid out as Qt's decoder reads it: its format chunk, then its
// samples, nothing else. Qt 6.4's decoder loses its way at a chunk of an odd
// size, whose pad byte it does not skip. Nothing when the file has no format
// chunk before its samples, or no samples, or fewer than it announces; nor
// for a big-endian file ("RIFX"), whose samples crash that decoder.
std::optional<QByteArray> plainLayout(const QByteArray& file)
{
    if (file.size() < firstChunk || !file.startsWith("RIFF") ||
        file.mid(2 * fieldSize, fieldSize) != "WAVE")
        return std::nullopt;
    QByteArray format;
    for (qint64 at = firstChunk; at + chunkHeader <= file.size();) {
        const QByteArray name = file.mid(at, fieldSize);
        const qint64 size = qFromLittleEndian<quint32>(file.constData() + at + fieldSize);
        const qint64 contents = at + chunkHeader;
        if (size > file.size() - contents)
            return std::nullopt;
        if (name == "fmt " && format.isNull()) {
            format = plainFormat(file.mid(contents, size));
        } else if (name == "data") {
            if (format.isNull() || size == 0)
                return std::nullopt;
            const qint64 plainSize = firstChunk + chunkHeader + format.size() + chunkHeader + size;
            return "RIFF" + field(quint32(plainSize - chunkHeader)) + "WAVE" + "fmt " +
                   field(quint32(format.size())) + format + "data" + field(quint32(size)) +
                   file.mid(contents, size);
        }
        at = contents + size + (size & 1); // each chunk is padded to an even size
    }
    return std::nullopt;
}

} // namespace

std::optional<WaveSound> decodeWave(const QByteArray& wave)
{
    const std::optional<QByteArray> file = plainLayout(wave);
    if (!file)
        return std::nullopt;
    QBuffer source;
    source.setData(*file);
    source.open(QIODevice::ReadOnly);
    QWaveDecoder decoder(&source);
    bool formatKnown = false;
    QObject::connect(&decoder, &QWaveDecoder::formatKnown, [&formatKnown] { formatKnown = true; });
    // The whole file is there: the decoder reads its header at once.
    decoder.open(QIODevice::ReadOnly);
    if (!formatKnown)
        return std::nullopt;
    const QAudioFormat format = decoder.audioFormat();
    const qint64 frameBytes = format.bytesPerFrame();
    const qint64 wanted = decoder.size() / frameBytes * frameBytes;
    QByteArray samples = decoder.read(wanted);
    if (wanted == 0 || samples.size() != wanted)
        return std::nullopt;
    return WaveSound{format, samples};
}
