// The sound module: loaded on the first sound a game plays, so that the audio
// libraries cost nothing at start-up.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace {

// Without an audio device an effect never reports the end of its sound, and a
// broken file may stay loading for ever; this bounds how long one can live.
constexpr int longestLifeMs = 30000;

} // namespace

extern "C" Q_DECL_EXPORT void vardelPlaySound(const QString& relativePath)
{
    // Without an output device every effect would only print a warning.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QTimer::singleShot(longestLifeMs, effect, &QObject::deleteLater);
    // Resolved now, as the working directory stands at this play.
    effect->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(relativePath)));
    effect->play();
}
