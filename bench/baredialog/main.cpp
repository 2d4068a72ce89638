// bench/startup.sh measures the game against this dialog, so that anything
// the game costs on top of Qt itself shows.
#include "baredialog.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareDialog dialog(QStringLiteral("Bare dialog"));
    dialog.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
