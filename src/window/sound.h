#ifndef SOUND_H
#define SOUND_H

class QString;

// Plays a WAV file, given relative to the working directory, and returns at
// once: the sound is loaded and played by the sound helper, which the first
// sound starts. A missing or unplayable file, a file that is not a regular
// file, or a machine without audio output is silently ignored.
void playSound(const QString& relativePath);

// Stops every sound and ends the sound helper. Also runs as the application
// object is destroyed. Playing again afterwards starts a new helper.
void stopSounds();

#endif // SOUND_H
