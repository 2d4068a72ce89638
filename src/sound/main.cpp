// vardel-sound, the game's sound player: plays the WAV files whose paths come
// on its standard input, as they come. The paths are relative: the game starts
// it in its own working directory, so that a sound is found exactly where the
// game would open it, whatever bytes or length that folder's path has. The
// game ends it when the game ends; it also ends, at once, with its input.
#include "requestreader.h"
#include "soundbank.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SoundBank bank;
    RequestReader reader(&bank);
    reader.start();
    // Nothing quits the loop: the process ends from the reader or is killed.
    return app.exec();
}
