/*
 * Helpers that several test files share, written against the window's members and Qt Test.
 * ProbeForm::card and startGame drive the window as a player would, and showsPicture and
 * checkTextFits check what it draws. ScopedApplicationFont, ScriptedRandom and ScopedGameDirectory
 * each change process-wide state in their constructor and reset it in their destructor, so a test
 * keeps one alive only for as long as it needs that state. MessageBoxCloser polls for a modal
 * message box and closes it.
 */
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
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
    // Cards are found by object name, so card 7 is the child named "button7"; the result is null
    // when no child has that name.
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(number));
}

void startGame(ProbeForm& w, int count)
{
    w.imageNumber->setValue(count);
    QTest::mouseClick(w.newGame, Qt::LeftButton);
}

bool showsPicture(const QPushButton* button, const QPixmap& picture)
{
    // When either side is null, the match holds only if both are, so a blank card never matches a
    // real picture.
    if (picture.isNull() || button->icon().isNull())
        return picture.isNull() && button->icon().isNull();
    // The icon is rendered at the picture's own size with device pixel ratio 1, and both sides go
    // to RGB32, so the comparison is exact pixel for pixel.
    const QImage shown =
        button->icon().pixmap(picture.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    return shown == picture.toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

void setSize(QFont& font, int size, FontUnit unit)
{
    // In QFont a pixel size and a point size exclude each other, so the font ends up sized in the
    // one unit asked for.
    if (unit == FontUnit::Pixels)
        font.setPixelSize(size);
    else
        font.setPointSize(size);
}

} // namespace

void checkTextFits(const QLabel& label)
{
    const QString what = label.objectName() + QStringLiteral(": ") + label.text();
    const QFont own = label.parentWidget()->font();
    // QFont::pixelSize() is -1 for a font sized in points, so a positive value means the window
    // counts in pixels.
    const bool inPixels = own.pixelSize() > 0;
    const FontUnit unitOfOwn = inPixels ? FontUnit::Pixels : FontUnit::Points;
    // Sizes are compared as plain numbers below, which means nothing if one font counts pixels and
    // the other points.
    QVERIFY2((label.font().pixelSize() > 0) == inPixels,
             qPrintable(what + QStringLiteral(" is not sized in the window font's unit")));
    const auto sizeOf = [inPixels](const QFont& font) {
        return inPixels ? font.pixelSize() : font.pointSize();
    };
    const QString unit = inPixels ? QStringLiteral("px") : QStringLiteral("pt");

    // A real label's own measure, not the one the window fits with.
    const auto fitsAt = [&](int size) {
        QLabel probe(label.text());
        QFont font = label.font();
        setSize(font, size, unitOfOwn);
        probe.setFont(font);
        const QSize needed = probe.sizeHint();
        // The text fits only when both the width and the height of the hint lie within the label's
        // present geometry.
        return needed.width() <= label.width() && needed.height() <= label.height();
    };
    const int ownSize = sizeOf(own);
    const int size = sizeOf(label.font());
    QVERIFY2(fitsAt(size),
             qPrintable(QStringLiteral("%1 cut at %2 %3").arg(what).arg(size).arg(unit)));
    QVERIFY2(size <= ownSize, qPrintable(QStringLiteral("%1 at %2 %4, above the window's %3 %4")
                                             .arg(what)
                                             .arg(size)
                                             .arg(ownSize)
                                             .arg(unit)));
    // Only a shrunk label gets this check. With a 12 pt window and a 10 pt label, 10 must fit and
    // 11 must not. A label at 12 pt needs only the two checks above.
    if (size < ownSize)
        QVERIFY2(!fitsAt(size + 1),
                 qPrintable(QStringLiteral("%1 shrunk to %2 %3, yet it fits one %3 larger")
                                .arg(what)
                                .arg(size)
                                .arg(unit)));
}

// The previous font is taken first, so the destructor restores it even for an empty family.
ScopedApplicationFont::ScopedApplicationFont(const QString& family, int size, FontUnit unit)
    : previous(QApplication::font())
{
    if (family.isEmpty())
        return;
    QFont font(family);
    setSize(font, size, unit);
    // fontconfig names a family with its foundry when there are several.
    const QString used = QFontInfo(font).family();
    // QFontInfo reports the family actually matched, so a substituted font leaves installed false.
    // The font is still set, and the test reads isInstalled().
    installed = used == family || used.startsWith(family + QStringLiteral(" ["));
    QApplication::setFont(font);
}

ScopedApplicationFont::~ScopedApplicationFont() { QApplication::setFont(previous); }

// The counter is shared with the lambda, so drawn() sees every draw the deal makes through it.
ScriptedRandom::ScriptedRandom(std::vector<unsigned> values) : count(std::make_shared<int>(0))
{
    setDealRandomSource([values = std::move(values), count = count]() {
        // Values repeat in a cycle. With {3, 5} the draws give 3, 5, 3, 5 and so on, while an
        // empty list gives 0 every time.
        const unsigned value = values.empty() ? 0u : values[std::size_t(*count) % values.size()];
        ++*count;
        return value;
    });
}

// Handing nullptr clears the scripted source.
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

// The old directory is recorded first, so the destructor goes back to it whatever happens below.
ScopedGameDirectory::ScopedGameDirectory() : previous(QDir::currentPath())
{
    // If the temporary directory could not be made, valid stays false and the process stays where
    // it was.
    if (!dir.isValid())
        return;
    const QDir root(sourceDir());
    for (const QString& folder : {QStringLiteral("images"), QStringLiteral("sounds")}) {
        QDir().mkpath(dir.filePath(folder));
        const QDir from(root.filePath(folder));
        for (const QString& name : from.entryList(QDir::Files)) {
            // Any failed copy ends the setup here, with valid false and the working directory
            // unchanged.
            if (!QFile::copy(from.filePath(name), dir.filePath(folder + '/' + name)))
                return;
        }
    }
    // The object counts as valid only when the change of directory itself succeeds.
    valid = QDir::setCurrent(dir.path());
}

ScopedGameDirectory::~ScopedGameDirectory() { QDir::setCurrent(previous); }

QString ScopedGameDirectory::imagePath(const QString& shortName) const
{
    // The result is absolute inside the temporary directory, for example "<dir>/images/Cat.png",
    // whatever the current directory is.
    return dir.filePath(QStringLiteral("images/") + shortName);
}

MessageBoxCloser::MessageBoxCloser()
{
    // Polled every 20 ms, since a modal box's exec() blocks the test until something closes it.
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [this] {
        // When the active modal widget is something other than a message box, the cast yields null
        // and this tick does nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Recorded before the click, while the box's title and text can still be read.
        seen.append({box->windowTitle(), box->text(), box->parentWidget() != nullptr});
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
}
