#include "requestreader.h"

#include "soundbank.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>

void RequestReader::run()
{
    // stdio returns what the pipe holds; a QFile read waits for its whole size.
    QByteArray path;
    for (int c; (c = std::getchar()) != EOF;) {
        if (c != '\0') {
            path += char(c);
            continue;
        }
        const QString absolutePath = QFile::decodeName(path);
        path.clear();
        QMetaObject::invokeMethod(bank, [bank = bank, absolutePath] { bank->play(absolutePath); });
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}
