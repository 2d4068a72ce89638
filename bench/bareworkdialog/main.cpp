// The bare dialog plus the start-up work the game cannot do without, done by
// the game's own code: every picture file decoded (each must load), each
// card's first face asked from the compiled-in collection, every card shown
// face down, and the help text and the two field labels fitted.
// bench/startup.sh holds the game to the cost of this program: what the game
// spends beyond it is not needed.
#include "baredialog.h"

#include "cardface.h"
#include "fittingtext.h"
#include "imagecollection.h"
#include "mimesourcefactory.h"
#include "picturefile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace {

// As the game has them.
constexpr int helpPointSize = 11;
const char firstFace[] = "8ball.png";
const char backPicture[] = "noir.png";

// The pictures stay loaded while the window is up, as the game keeps them.
bool startupWork(BareDialog& dialog, std::vector<QPixmap>& pictures)
{
    // The collection is made from the same files: its names are the files'.
    QPixmap back;
    for (const EmbeddedImage* e = embeddedImages; e->data; ++e) {
        const QString path = QStringLiteral("images/") + QString::fromUtf8(e->name);
        QPixmap picture;
        if (!loadPictureFile(picture, path)) {
            std::fprintf(stderr, "bare-work-dialog: cannot load %s\n", qPrintable(path));
            return false;
        }
        if (qstrcmp(e->name, backPicture) == 0)
            back = picture;
        pictures.push_back(picture);
    }

    // Asked once for each card, as the game gives each card its first face.
    for (int i = 0; i < dialog.cards.size(); ++i)
        fromMimeSource(QLatin1String(firstFace));
    // Every card shows its back at the first paint.
    for (QPushButton* card : dialog.cards)
        setCardPicture(card, back);

    setFittingWrappedFont(dialog.helpLabel, dialog.helpLabel->text(), helpPointSize);
    setFittingText(dialog.countLabel, dialog.countLabel->text());
    setFittingText(dialog.delayLabel, dialog.delayLabel->text());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareDialog dialog(QStringLiteral("Bare dialog with work"));
    std::vector<QPixmap> pictures;
    if (!startupWork(dialog, pictures))
        return 1;
    dialog.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
