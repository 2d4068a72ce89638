#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

QPushButton* ProbeForm::card(int number) const
{
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(number));
}

void startGame(ProbeForm& w, int count)
{
    w.imageNumber->setValue(count);
    QTest::mouseClick(w.newGame, Qt::LeftButton);
}

bool showsPicture(const QPushButton* button, const QPixmap& picture)
{
    if (picture.isNull() || button->icon().isNull())
        return picture.isNull() && button->icon().isNull();
    const QImage shown =
        button->icon().pixmap(picture.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    return shown == picture.toImage().convertToFormat(QImage::Format_RGB32);
}

void checkTextFits(const QLabel& label)
{
    // A real label's own measure, not the one the window fits with.
    const auto fitsAt = [&](int pointSize) {
        QLabel probe(label.text());
        QFont font = label.font();
        font.setPointSize(pointSize);
        probe.setFont(font);
        const QSize needed = probe.sizeHint();
        return needed.width() <= label.width() && needed.height() <= label.height();
    };
    const QString what = label.objectName() + QStringLiteral(": ") + label.text();
    const int own = label.parentWidget()->font().pointSize();
    const int size = label.font().pointSize();
    QVERIFY2(fitsAt(size), qPrintable(QStringLiteral("%1 cut at %2 pt").arg(what).arg(size)));
    QVERIFY2(
        size <= own,
        qPrintable(
            QStringLiteral("%1 at %2 pt, above the window's %3 pt").arg(what).arg(size).arg(own)));
    if (size < own)
        QVERIFY2(!fitsAt(size + 1),
                 qPrintable(QStringLiteral("%1 shrunk to %2 pt, yet it fits one point larger")
                                .arg(what)
                                .arg(size)));
}

ScriptedRandom::ScriptedRandom(std::vector<unsigned> values) : count(std::make_shared<int>(0))
{
    setDealRandomSource([values = std::move(values), count = count]() {
        const unsigned value = values.empty() ? 0u : values[std::size_t(*count) % values.size()];
        ++*count;
        return value;
    });
}

ScriptedRandom::~ScriptedRandom() { setDealRandomSource(nullptr); }

QString sourceDir() { return QStringLiteral(VARDEL_SOURCE_DIR); }

QStringList pictureFilesInLoadOrder()
{
    return {"inconnu.png",    "noir.png",      "GingerbreadMan.png", "Butterfly.png",
            "Cat.png",        "Dog.png",       "Dragonfly.png",      "Jaguar.png",
            "Parrot.png",     "Dahlia.png",    "Flower.png",         "Sunflower.png",
            "Tulip.png",      "Whiterose.png", "YellowDaisy.png",    "RedRose.png",
            "Basketball.png", "Soccer.png",    "Tennis.png",         "8ball.png",
            "Baseball.png"};
}

ScopedGameDirectory::ScopedGameDirectory() : previous(QDir::currentPath())
{
    if (!dir.isValid())
        return;
    const QDir root(sourceDir());
    for (const QString& folder : {QStringLiteral("images"), QStringLiteral("sounds")}) {
        QDir().mkpath(dir.filePath(folder));
        const QDir from(root.filePath(folder));
        for (const QString& name : from.entryList(QDir::Files)) {
            if (!QFile::copy(from.filePath(name), dir.filePath(folder + '/' + name)))
                return;
        }
    }
    valid = QDir::setCurrent(dir.path());
}

ScopedGameDirectory::~ScopedGameDirectory() { QDir::setCurrent(previous); }

QString ScopedGameDirectory::imagePath(const QString& shortName) const
{
    return dir.filePath(QStringLiteral("images/") + shortName);
}

MessageBoxCloser::MessageBoxCloser()
{
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.append({box->windowTitle(), box->text(), box->parentWidget() != nullptr});
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
}
