#ifndef SOUND_H
#define SOUND_H

class QString;

// Plays a WAV file, given relative to the working directory, and returns at
// once. A missing or unplayable file, or a machine without audio output, is
// silently ignored: the game never waits for a sound.
void playSound(const QString& relativePath);

#endif // SOUND_H
