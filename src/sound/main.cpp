// vardel-sound, the game's sound player: plays the WAV files whose absolute
// paths come on its standard input, as they come. The game starts it with its
// first sound and ends it when the game ends; it also ends with its input.
#include "requestreader.h"
#include "soundbank.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SoundBank bank;
    RequestReader reader(&bank);
    reader.start();
    const int result = app.exec();
    reader.wait();
    return result;
}
