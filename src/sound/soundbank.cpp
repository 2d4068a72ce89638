#include "soundbank.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

void SoundBank::play(const QString& absolutePath)
{
    // A FIFO or a device would block the sample loader in open() for ever.
    if (!QFileInfo(absolutePath).isFile())
        return;
    // Without an output device every effect would only print a warning.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    auto* effect = findChild<QSoundEffect*>(absolutePath, Qt::FindDirectChildrenOnly);
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setObjectName(absolutePath);
        effect->setSource(QUrl::fromLocalFile(absolutePath));
    }
    // play() on an effect that is still playing would only stop it.
    effect->stop();
    effect->play();
}
