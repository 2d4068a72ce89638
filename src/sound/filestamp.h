#ifndef FILESTAMP_H
#define FILESTAMP_H

#include <QtGlobal>

#include <optional>

class QString;

// A file as it stands, told by the system without reading it: which file it is
// (one put in its place by a rename is another), its size and the time of its
// last change. A file written, replaced or touched since has another stamp.
class FileStamp
{
public:
    // Nothing when the path names no regular file.
    static std::optional<FileStamp> of(const QString& path);

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified == b.modified;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

private:
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
};

#endif // FILESTAMP_H
