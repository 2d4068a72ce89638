// The game's sounds are played by a helper program beside it, vardel-sound:
// the helper alone loads the audio libraries and reaches the sound server, so
// the game never waits for a sound. It is also the helper that Qt's audio
// back end ends with: in Qt 6.4 the back end's own teardown at exit can crash
// while libpulse's thread is still busy, and the helper is ended at once
// instead, so that this teardown never runs.
#include "sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtDebug>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// The working directory as the system names it: no decoding to lose a byte.
std::optional<std::filesystem::path> workingDirectory()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return path;
}

class SoundHelper
{
public:
    explicit SoundHelper(std::optional<std::filesystem::path> directory)
        : startedIn(std::move(directory))
    {
        process.setProgram(QCoreApplication::applicationDirPath() + QLatin1String("/vardel-sound"));
        // No working directory of its own: it inherits the game's as the
        // system holds it, however long its path or whatever bytes it holds,
        // and resolves the relative paths there as the game would.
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

    // False once the working directory is known to have changed since the
    // helper was made.
    bool isIn(const std::optional<std::filesystem::path>& directory) const
    {
        return !directory || !startedIn || *directory == *startedIn;
    }

    void play(const QString& relativePath)
    {
        if (!available)
            return;
        // Started with the first sound; started again should it have died.
        if (process.state() == QProcess::NotRunning)
            process.start();
        // A path holds no NUL byte, whatever else it holds.
        process.write(QFile::encodeName(relativePath) + '\0');
    }

private:
    QProcess process;
    const std::optional<std::filesystem::path> startedIn;
    bool available = true;
};

std::unique_ptr<SoundHelper> helper;

// Registered once for each application object, which runs it and forgets it.
bool endRoutinePending = false;

void stopSoundsAtTheEnd()
{
    endRoutinePending = false;
    stopSounds();
}

} // namespace

void playSound(const QString& relativePath)
{
    if (!QCoreApplication::instance())
        return;
    // The path is resolved in the working directory of this play: a helper
    // started in another one makes way for a new one.
    const auto directory = workingDirectory();
    if (helper && !helper->isIn(directory))
        helper.reset();
    if (!helper)
        helper = std::make_unique<SoundHelper>(directory);
    // However the application ends, before it is gone.
    if (!endRoutinePending) {
        qAddPostRoutine(stopSoundsAtTheEnd);
        endRoutinePending = true;
    }
    helper->play(relativePath);
}

void stopSounds() { helper.reset(); }
