#include "soundfile.h"

#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Reads at most largestSoundFile bytes, and fails on a file that holds more
// by then: a file may grow after its size was told.
template <typename Read>
std::optional<QByteArray> readWhole(qint64 toldSize, Read read)
{
    if (toldSize > largestSoundFile)
        return std::nullopt;
    QByteArray bytes(qsizetype(toldSize) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > largestSoundFile)
                return std::nullopt;
            bytes.resize(qMin(bytes.size() * 2, qsizetype(largestSoundFile) + 1));
        }
        const qint64 got = read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

} // namespace

#ifdef Q_OS_WIN

std::optional<SoundFile> readSoundFile(const QString& path)
{
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    QFile file(path);
    if (!stamp || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> bytes =
        readWhole(stamp->size(), [&file](char* to, qint64 room) { return file.read(to, room); });
    if (!bytes)
        return std::nullopt;
    return SoundFile{*bytes, *stamp};
}

#else

std::optional<SoundFile> readSoundFile(const QString& path)
{
    // Not blocking: a FIFO put in the file's place opens at once, and is
    // then turned down as no regular file.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<SoundFile> sound;
    if (const std::optional<FileStamp> stamp = FileStamp::ofOpenFile(descriptor)) {
        const std::optional<QByteArray> bytes =
            readWhole(stamp->size(), [descriptor](char* to, qint64 room) {
                ssize_t got;
                do
                    got = ::read(descriptor, to, size_t(room));
                while (got < 0 && errno == EINTR);
                return qint64(got);
            });
        if (bytes)
            sound = SoundFile{*bytes, *stamp};
    }
    ::close(descriptor);
    return sound;
}

#endif
