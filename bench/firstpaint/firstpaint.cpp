// Preloaded into a program run under callgrind: ends the process at the first
// flush of a window to the screen, so that the instruction count covers
// exactly what the program does before its first paint reaches the display.
// It takes Qt's headers only and links nothing of Qt, so that preloading it
// into the valgrind launcher, which has no Qt, is harmless.
#include <QtGui/qbackingstore.h>

#include <unistd.h>

void QBackingStore::flush(const QRegion&, QWindow*, const QPoint&)
{
    // _exit: no destructors, no atexit handlers, nothing more counted.
    _exit(0);
}
