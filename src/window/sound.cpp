// The game's sounds are played by a helper program beside it, vardel-sound:
// the helper alone loads the audio libraries and reaches the sound server, so
// the game never waits for a sound. It is also the helper that Qt's audio
// back end ends with: in Qt 6.4 the back end's own teardown at exit can crash
// while libpulse's thread is still busy, and the helper is ended at once
// instead, so that this teardown never runs.
#include "sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtDebug>

#include <memory>

namespace {

class SoundHelper
{
public:
    SoundHelper()
    {
        process.setProgram(QCoreApplication::applicationDirPath() + QLatin1String("/vardel-sound"));
        // Its warnings, such as a sound server out of reach, are the game's.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(&process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            qWarning("Vardel-images: no sound: %s", qPrintable(process.errorString()));
            available = false;
        });
    }

    ~SoundHelper()
    {
        // Nothing in the helper is left to save: it ends at once, its streams
        // with it.
        process.kill();
        process.waitForFinished();
    }

    SoundHelper(const SoundHelper&) = delete;
    SoundHelper& operator=(const SoundHelper&) = delete;

    void play(const QString& absolutePath)
    {
        if (!available)
            return;
        // Started with the first sound; started again should it have died.
        if (process.state() == QProcess::NotRunning)
            process.start();
        // A path holds no NUL byte, whatever else it holds.
        process.write(QFile::encodeName(absolutePath) + '\0');
    }

private:
    QProcess process;
    bool available = true;
};

std::unique_ptr<SoundHelper> helper;

} // namespace

void playSound(const QString& relativePath)
{
    if (!QCoreApplication::instance())
        return;
    if (!helper) {
        helper = std::make_unique<SoundHelper>();
        // However the application ends, before it is gone.
        qAddPostRoutine(stopSounds);
    }
    // Resolved now, as the working directory stands at this play.
    helper->play(QDir::current().absoluteFilePath(relativePath));
}

void stopSounds() { helper.reset(); }
