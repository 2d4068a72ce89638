#ifndef SOUNDBANK_H
#define SOUNDBANK_H

#include "filestamp.h"
#include "wavesound.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QAudioDevice;
class QAudioSink;
class QBuffer;
class QTimer;

// Plays WAV files, named relative to the working directory. Each play plays
// the file as it stands at that play: it is read and decoded here, and its
// samples go from memory to the audio output, so that nothing reads the file
// later, when it may have changed. A file that has not changed since it was
// read is not read again. A sound asked for while the same file still plays
// starts it over.
class SoundBank : public QObject
{
public:
    using QObject::QObject;

    // Ignores a file that is missing, not a regular file, larger than
    // largestSoundFile or no WAV sound that the output can play, and every
    // file when there is no audio output.
    void play(const QString& relativePath);

private:
    // A file as it was last read, and its output while it plays.
    struct Sound
    {
        std::optional<FileStamp> stamp;
        // Whether the stamp tells every write since the read; when not, the
        // file is read again at the next play.
        bool settled = false;
        QByteArray file;
        std::optional<WaveSound> wave;
        QAudioSink* output = nullptr;
        QBuffer* samples = nullptr;
        QTimer* drained = nullptr; // times the end of the last samples
    };

    void read(Sound& sound, const QString& relativePath, const QAudioDevice& device);
    void start(Sound& sound, const QAudioDevice& device);
    static void release(Sound& sound);

    QHash<QString, Sound> sounds;
};

#endif // SOUNDBANK_H
