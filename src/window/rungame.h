#ifndef RUNGAME_H
#define RUNGAME_H

class QApplication;

// The program's life after the application object exists: builds the window,
// ends with -1 when a picture file failed to load (the window never shown),
// else shows it and runs the event loop, whose result it returns.
int runGame(QApplication& app);

#endif // RUNGAME_H
