#ifndef SOUNDFILE_H
#define SOUNDFILE_H

#include "filestamp.h"

#include <QByteArray>

#include <optional>

class QString;

// Far above any sound of a game (the game's own are under 300 KB: this holds
// some 45 s of CD-quality stereo), and small enough that the helper, which
// holds each file it plays, stays small and reads any file in a few
// milliseconds.
constexpr qint64 largestSoundFile = 8 * 1024 * 1024;

// A sound file's bytes as they were read, and the stamp of the file read.
struct SoundFile
{
    QByteArray bytes;
    FileStamp stamp;
};

// Reads the whole file once, so that what plays is what was read, whatever
// happens to the file afterwards. Nothing when the path names no regular
// file, one larger than largestSoundFile, or one that cannot be read; never
// blocks on a FIFO or a device put in the file's place.
std::optional<SoundFile> readSoundFile(const QString& path);

#endif // SOUNDFILE_H
