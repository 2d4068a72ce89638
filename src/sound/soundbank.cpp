#include "soundbank.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

void SoundBank::play(const QString& relativePath)
{
    // A FIFO or a device would block the sample loader in open() for ever.
    if (!QFileInfo(relativePath).isFile())
        return;
    // Without an output device every effect would only print a warning.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    auto* effect = findChild<QSoundEffect*>(relativePath, Qt::FindDirectChildrenOnly);
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setObjectName(relativePath);
        effect->setSource(QUrl::fromLocalFile(relativePath));
    }
    // play() on an effect that is still playing would only stop it.
    effect->stop();
    effect->play();
}
