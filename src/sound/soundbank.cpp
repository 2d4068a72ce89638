#include "soundbank.h"

#include "soundfile.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QTimer>

namespace {

// "QT_LOGGING_RULES=vardel.sound.debug=true" tells each load of a file.
Q_LOGGING_CATEGORY(soundLog, "vardel.sound", QtWarningMsg)

constexpr qint64 nsPerMs = 1000000;

} // namespace

void SoundBank::play(const QString& relativePath)
{
    const std::optional<FileStamp> stamp = FileStamp::of(relativePath);
    if (!stamp)
        return;
    // Without an output device every sink would only print a warning.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;

    Sound& sound = sounds[relativePath];
    if (sound.stamp != stamp || !sound.settled)
        read(sound, relativePath, device);
    if (sound.wave)
        start(sound, device);
}

void SoundBank::read(Sound& sound, const QString& relativePath, const QAudioDevice& device)
{
    const qint64 readStart = QDateTime::currentMSecsSinceEpoch() * nsPerMs;
    std::optional<SoundFile> file = readSoundFile(relativePath);
    if (!file) {
        // Silent, like a missing file, and looked at again at the next play.
        release(sound);
        sound = Sound();
        return;
    }
    sound.stamp = file->stamp;
    sound.settled = file->stamp.changedWellBefore(readStart);
    // The same bytes as before: the sound, playing or not, stays as it is.
    if (file->bytes == sound.file && !sound.file.isNull())
        return;
    qCDebug(soundLog) << "load" << relativePath;
    release(sound);
    sound.file = std::move(file->bytes);
    sound.wave = decodeWave(sound.file);
    if (sound.wave && !device.isFormatSupported(sound.wave->format))
        sound.wave.reset();
}

void SoundBank::start(Sound& sound, const QAudioDevice& device)
{
    if (!sound.output) {
        sound.output = new QAudioSink(device, sound.wave->format, this);
        // A copy of its own: it shares the samples, which stay put.
        sound.samples = new QBuffer(sound.output);
        sound.samples->setData(sound.wave->samples);
        // Once every sample has been handed on, the last of them are still
        // in the output's buffer: end the stream once they have played, as
        // the server would otherwise keep it open in silence.
        sound.drained = new QTimer(sound.output);
        sound.drained->setSingleShot(true);
        QAudioSink* output = sound.output;
        QTimer* drained = sound.drained;
        connect(drained, &QTimer::timeout, output, &QAudioSink::stop);
        connect(output, &QAudioSink::stateChanged, drained, [output, drained](QAudio::State state) {
            constexpr qint64 usPerMs = 1000;
            if (state == QAudio::IdleState)
                drained->start(
                    int(output->format().durationForBytes(output->bufferSize()) / usPerMs));
        });
    }
    sound.drained->stop();
    sound.output->stop();
    sound.samples->close();
    sound.samples->open(QIODevice::ReadOnly);
    sound.output->start(sound.samples);
}

void SoundBank::release(Sound& sound)
{
    if (!sound.output)
        return;
    sound.output->stop();
    sound.output->deleteLater();
    sound.output = nullptr;
    sound.samples = nullptr;
    sound.drained = nullptr;
}
