#include "completewave.h"

#include <QFile>
#include <QString>
#include <QWaveDecoder>

bool isCompleteWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QWaveDecoder decoder(&file);
    bool formatKnown = false;
    QObject::connect(&decoder, &QWaveDecoder::formatKnown, [&formatKnown] { formatKnown = true; });
    // The whole file is there to read: the decoder reads the header at once,
    // as far as it goes.
    decoder.open(QIODevice::ReadOnly);
    return formatKnown && decoder.bytesAvailable() >= decoder.size();
}
