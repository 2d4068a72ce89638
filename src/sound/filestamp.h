#ifndef FILESTAMP_H
#define FILESTAMP_H

#include <QtGlobal>

#include <optional>

class QString;
struct stat;

// A file as it stands, told by the system without reading it: which file it is
// (one put in its place by a rename is another), its size, the time of its
// last write and the time of its last change. The system sets the change time
// at every write and no program can set it back, so a file written, replaced
// or touched since has another stamp, even when its write time is put back.
class FileStamp
{
public:
    // Nothing when the path names no regular file.
    static std::optional<FileStamp> of(const QString& path);
#ifndef Q_OS_WIN
    // The stamp of an open file, or nothing when it is no regular file.
    static std::optional<FileStamp> ofOpenFile(int descriptor);
#endif

    qint64 size() const { return bytes; }

    // The system stamps its times with a coarse clock: a write in the same
    // tick as a read can leave the stamp unchanged. A file last changed well
    // before a read began holds no write that its stamp would not tell.
    bool changedWellBefore(qint64 nsSinceEpoch) const;

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.bytes == b.bytes &&
               a.modified == b.modified && a.changed == b.changed;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

private:
#ifndef Q_OS_WIN
    static std::optional<FileStamp> ofStatus(const struct stat& status);
#endif

    quint64 device = 0;
    quint64 inode = 0;
    qint64 bytes = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0;  // nanoseconds since the epoch
};

#endif // FILESTAMP_H
