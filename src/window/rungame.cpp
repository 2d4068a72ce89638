#include "rungame.h"

#include "form.h"
#include "sound.h"

#include <QApplication>

int runGame(QApplication& app)
{
    form window;
    if (window.hasLoadError())
        return -1;
    window.show();
    // The window is not the program's main widget: closing it or pressing
    // Escape ends the program through this connection alone.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    const int result = app.exec();
    // No sound outlives the game: the sound helper ends here.
    stopSounds();
    return result;
}
