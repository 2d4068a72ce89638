#ifndef SOUNDBANK_H
#define SOUNDBANK_H

#include "filestamp.h"

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

// Plays WAV files, named relative to the working directory, one effect kept
// per file: a file played again is loaded again only when it has changed since
// its last load, or when that load failed. A sound asked for while the same
// file still plays starts it over.
class SoundBank : public QObject
{
public:
    using QObject::QObject;

    // Ignores a file that is missing, not a regular file or not a whole WAV
    // sound, and every file when there is no audio output.
    void play(const QString& relativePath);

private:
    // A file's effect, if it has one, and the file as it stood at its load.
    struct Sound
    {
        QSoundEffect* effect = nullptr;
        FileStamp stamp;
    };

    void load(Sound& sound, const QString& relativePath, const FileStamp& stamp);

    QHash<QString, Sound> sounds;
    quint64 loads = 0;
};

#endif // SOUNDBANK_H
