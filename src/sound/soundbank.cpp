#include "soundbank.h"

#include "completewave.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <optional>

namespace {

// Failed to load, or played since it failed, which leaves it Null.
bool hasFailed(const QSoundEffect& effect)
{
    return effect.status() != QSoundEffect::Ready && effect.status() != QSoundEffect::Loading;
}

} // namespace

void SoundBank::play(const QString& relativePath)
{
    // A FIFO or a device would block the sample loader in open() for ever.
    const std::optional<FileStamp> stamp = FileStamp::of(relativePath);
    if (!stamp)
        return;
    // Without an output device every effect would only print a warning.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    Sound& sound = sounds[relativePath];
    // A load still under way is of this very file: the sound plays once it
    // is loaded.
    if (!sound.effect || sound.stamp != *stamp || hasFailed(*sound.effect))
        load(sound, relativePath, *stamp);
    if (!sound.effect)
        return;
    // play() on an effect that is still playing would only stop it.
    sound.effect->stop();
    sound.effect->play();
}

void SoundBank::load(Sound& sound, const QString& relativePath, const FileStamp& stamp)
{
    // The old sound may still be playing, or loading on Qt's loader thread.
    if (sound.effect) {
        sound.effect->stop();
        sound.effect->deleteLater();
        sound.effect = nullptr;
    }
    sound.stamp = stamp;
    if (!isCompleteWave(relativePath))
        return;
    // Qt keeps each sample by its URL and hands it out again, even a failed
    // one: each load gets a URL of its own, so that the file is read again.
    // The query names the load and leaves the file's path as it is.
    QUrl url = QUrl::fromLocalFile(relativePath);
    url.setQuery(QString::number(++loads));
    sound.effect = new QSoundEffect(this);
    sound.effect->setSource(url);
}
