#include "requestreader.h"

#include "soundbank.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

void RequestReader::run()
{
    // stdio returns what the pipe holds; a QFile read waits for its whole size.
    QByteArray path;
    for (int c; (c = std::getchar()) != EOF;) {
        if (c != '\0') {
            path += char(c);
            continue;
        }
        const QString relativePath = QFile::decodeName(path);
        path.clear();
        QMetaObject::invokeMethod(bank, [bank = bank, relativePath] { bank->play(relativePath); });
    }
    // The game has ended or died. End at once, as when the game ends us: Qt
    // 6.4's audio teardown can crash while libpulse's thread is still busy,
    // and nothing here is left to save or to finish.
    std::_Exit(EXIT_SUCCESS);
}
