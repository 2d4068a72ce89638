#ifndef WAVESOUND_H
#define WAVESOUND_H

#include <QAudioFormat>
#include <QByteArray>

#include <optional>

// A WAV file's samples, as an audio output takes them.
struct WaveSound
{
    QAudioFormat format;
    QByteArray samples;
};

// Decodes a whole WAV file held in memory, whatever chunks come before its
// samples: integer PCM of 8, 16, 24 (played as 16) or 32 bits, plain or
// extensible. Nothing for any other file (floating point among them), nor for
// one that announces no samples or more than it holds.
std::optional<WaveSound> decodeWave(const QByteArray& file);

#endif // WAVESOUND_H
