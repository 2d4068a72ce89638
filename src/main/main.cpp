/*
 * Shows the game window and runs until its last window closes, or returns -1 when the window
 * reports a load error.
 */
#include "form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    form window;
    if (window.hasLoadError())
        return -1;
    window.show();
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    return app.exec();
}
