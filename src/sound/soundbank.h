#ifndef SOUNDBANK_H
#define SOUNDBANK_H

#include <QObject>

class QString;

// Plays WAV files, named relative to the working directory, one effect kept
// per file: a file played again is not loaded again. A sound asked for while
// the same file still plays starts it over.
class SoundBank : public QObject
{
public:
    using QObject::QObject;

    // Ignores a file that is missing or not a regular file, and every file
    // when there is no audio output.
    void play(const QString& relativePath);
};

#endif // SOUNDBANK_H
