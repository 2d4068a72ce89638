#include "sound.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>
#include <QtDebug>

namespace {

using PlayFunction = void (*)(const QString&);

// The sound module lies beside the program. Looked for once; without it the
// game is silent and says so once.
PlayFunction soundModule()
{
    static const PlayFunction play = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QLatin1String("/vardel_sound"));
        const auto function = reinterpret_cast<PlayFunction>(module.resolve("vardelPlaySound"));
        if (!function)
            qWarning("Vardel-images: no sound: %s", qPrintable(module.errorString()));
        return function;
    }();
    return play;
}

} // namespace

void playSound(const QString& relativePath)
{
    if (PlayFunction play = soundModule())
        play(relativePath);
}
