#include "filestamp.h"

#include <QString>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#else
#include <QFile>

#include <sys/stat.h>
#endif

namespace {

constexpr qint64 nsPerMs = 1000000;
constexpr qint64 nsPerSecond = 1000000000;
// Above the clock tick of the file systems a sound may lie on: a jiffy (10 ms
// at most) on most, whole seconds (two, on FAT) on the coarsest, whose times
// then show no fraction.
constexpr qint64 fineTickNs = 20 * nsPerMs;
constexpr qint64 coarseTickNs = 3 * nsPerSecond;

} // namespace

bool FileStamp::changedWellBefore(qint64 nsSinceEpoch) const
{
    const bool wholeSeconds = modified % nsPerSecond == 0 && changed % nsPerSecond == 0;
    return qMax(modified, changed) < nsSinceEpoch - (wholeSeconds ? coarseTickNs : fineTickNs);
}

#ifdef Q_OS_WIN

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    // No file identity here: its size and times alone.
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    FileStamp stamp;
    stamp.bytes = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * nsPerMs;
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * nsPerMs;
    return stamp;
}

#else

namespace {

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * nsPerSecond + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return ofStatus(status);
}

std::optional<FileStamp> FileStamp::ofOpenFile(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return ofStatus(status);
}

std::optional<FileStamp> FileStamp::ofStatus(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.bytes = status.st_size;
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return stamp;
}

#endif
