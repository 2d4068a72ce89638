#include "filestamp.h"

#include <QString>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#else
#include <QFile>

#include <sys/stat.h>
#endif

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_WIN
    // No file identity here: its size and time alone.
    constexpr qint64 nsPerMs = 1000000;
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * nsPerMs;
#else
    constexpr qint64 nsPerSecond = 1000000000;
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = qint64(status.st_mtim.tv_sec) * nsPerSecond + status.st_mtim.tv_nsec;
#endif
    return stamp;
}
