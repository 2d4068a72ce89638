// The game window as built: its widgets, texts, fixed size, the settings'
// ranges and guards, the keyboard, and the state before the first game.
//
// Nothing here deals a game, so the deal tables are still empty when the
// start state is read.
#include "cardface.h"
#include "gametables.h"
#include "imagecollection.h"
#include "mimesourcefactory.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

struct WidgetRow
{
    const char* className;
    const char* name;
    QRect geometry;
};

// In the order the window creates them.
const WidgetRow widgetRows[] = {
    {"QPushButton", "button11", {162, 180, 76, 76}},
    {"QPushButton", "button10", {83, 180, 76, 76}},
    {"QPushButton", "button7", {473, 101, 76, 76}},
    {"QPushButton", "button22", {397, 261, 76, 76}},
    {"QPushButton", "button17", {3, 261, 76, 76}},
    {"QPushButton", "button13", {321, 180, 76, 76}},
    {"QPushButton", "button3", {162, 101, 76, 76}},
    {"QPushButton", "button2", {83, 101, 76, 76}},
    {"QPushButton", "button5", {321, 101, 76, 76}},
    {"QPushButton", "button24", {549, 261, 76, 76}},
    {"QPushButton", "button21", {321, 261, 76, 76}},
    {"QPushButton", "button16", {549, 180, 76, 76}},
    {"QPushButton", "button12", {242, 180, 76, 76}},
    {"QPushButton", "button18", {83, 261, 76, 76}},
    {"QPushButton", "button19", {162, 261, 76, 76}},
    {"QPushButton", "button6", {397, 101, 76, 76}},
    {"QPushButton", "button20", {242, 261, 76, 76}},
    {"QPushButton", "button8", {550, 101, 76, 76}},
    {"QPushButton", "button9", {3, 180, 76, 76}},
    {"QPushButton", "button14", {397, 180, 76, 76}},
    {"QPushButton", "button23", {473, 261, 76, 76}},
    {"QPushButton", "button4", {242, 101, 76, 76}},
    {"QFrame", "line2", {6, 86, 615, 16}},
    {"QLabel", "textLabel2", {170, 57, 110, 17}},
    {"QLabel", "textLabel1", {9, 58, 74, 17}},
    {"QPushButton", "quitButton", {496, 50, 128, 32}},
    {"QSpinBox", "imageNumber", {285, 51, 54, 26}},
    {"QPushButton", "newGame", {347, 50, 149, 32}},
    {"QPushButton", "button1", {4, 101, 76, 76}},
    {"QPushButton", "button15", {473, 180, 76, 76}},
    {"QTimeEdit", "duration", {85, 50, 60, 30}},
    {"QLabel", "congratsLabel", {357, 10, 255, 30}},
    {"QLabel", "textLabel3", {8, 5, 329, 38}},
};

QList<QWidget*> membersInCreationOrder(const form& w)
{
    return {w.button11,   w.button10,      w.button7,     w.button22, w.button17, w.button13,
            w.button3,    w.button2,       w.button5,     w.button24, w.button21, w.button16,
            w.button12,   w.button18,      w.button19,    w.button6,  w.button20, w.button8,
            w.button9,    w.button14,      w.button23,    w.button4,  w.line2,    w.textLabel2,
            w.textLabel1, w.quitButton,    w.imageNumber, w.newGame,  w.button1,  w.button15,
            w.duration,   w.congratsLabel, w.textLabel3};
}

struct TextRow
{
    const char* object;
    const char* property;
    QString text;
};

QList<TextRow> fixedTexts()
{
    return {
        {"form", "windowTitle", QStringLiteral("Vardel-images")},
        {"textLabel2", "text", QStringLiteral("Nombre d'images")},
        {"textLabel1", "text", QStringLiteral(u"Dur\u00e9e (sec.)")},
        {"quitButton", "text", QStringLiteral("Quitter")},
        {"newGame", "text", QStringLiteral("Nouvelle partie")},
        {"congratsLabel", "text", QStringLiteral("textLabel1")},
        {"textLabel3", "text",
         QStringLiteral(u"S\u00e9lectionner le nombre d'images de la partie, leur dur\u00e9e "
                        u"d'affichage, puis cliquer sur \"Nouvelle partie\".")},
    };
}

QObject* objectNamed(form& w, const char* name)
{
    if (w.objectName() == QLatin1String(name))
        return &w;
    return w.findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QList<QPushButton*> allPushButtons(const form& w)
{
    return w.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QLineEdit* spinBoxEdit(const form& w) { return w.imageNumber->findChild<QLineEdit*>(); }

QLineEdit* durationEdit(const form& w) { return w.duration->findChild<QLineEdit*>(); }

// Drags text onto the field and drops it before its first character.
void dropTextAtStart(QLineEdit* edit, const QString& text)
{
    // The mime data stays on the stack and both events only hold a pointer to it, so it has to
    // outlive the enter and drop sends below.
    QMimeData mime;
    mime.setText(text);
    // x = 0 at half the field's height lands before the first character, so a text that got
    // through would be prefixed: a "1" dropped before "4" would read "14".
    const QPoint at(0, edit->height() / 2);
    // A drop only arrives where the drag has entered first.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

// Right-clicks the field and hands the menu to `inMenu` while it is open; the
// menu is closed afterwards unless `inMenu` has triggered an entry. False when
// no menu showed.
bool withContextMenu(QLineEdit* edit, const std::function<void(QMenu*)>& inMenu)
{
    // Sending the context-menu event returns only once the menu has closed, so the single-shot
    // timer is what reaches the open menu; `shown` and `inMenu` are captured by reference for that
    // callback.
    bool shown = false;
    QTimer::singleShot(100, edit, [&] {
        // With no popup active the cast gives null and `shown` stays false, which is how callers
        // learn that no menu appeared.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        inMenu(menu);
        // An entry chosen through Return has already closed the menu; otherwise it is closed here
        // so that the blocked send above can return.
        if (menu->isVisible())
            menu->close();
    });
    const QPoint pos = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, edit->mapToGlobal(pos));
    QApplication::sendEvent(edit, &event);
    return shown;
}

// Strips mnemonic ampersands and the tab-separated shortcut, so "&Paste\tCtrl+V" becomes "Paste"
// and entries compare with plain names.
QString entryText(const QAction* action)
{
    return action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// The enabled entries of the field's menu.
QStringList menuEntries(QLineEdit* edit)
{
    // Separators and disabled actions are left out, so only what a player could pick is listed;
    // the list stays empty when no menu showed.
    QStringList offered;
    withContextMenu(edit, [&](QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                offered << entryText(action);
        }
    });
    return offered;
}

// Chooses the entry of the field's menu, as a player would, if it is offered.
void chooseMenuEntry(QLineEdit* edit, const QString& entry)
{
    withContextMenu(edit, [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            // Matching uses the cleaned text, so "Select All" also finds an entry written with a
            // mnemonic and a shortcut; when nothing matches, no entry is triggered and the menu is
            // simply closed.
            if (action->isEnabled() && entryText(action) == entry) {
                // The menu's owner acts on what the menu returns, not only on
                // the entry's own signal.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
    });
}

// The columns family, size and unit: a row for the platform's font, then one
// for each family at each size in points and at each in pixels. The families
// come with the test set of scripts/install-deps.sh.
void addFontRows(std::initializer_list<const char*> families, std::initializer_list<int> pointSizes,
                 std::initializer_list<int> pixelSizes)
{
    // Row names come from family and size, for example "DejaVu Sans 9" and "DejaVu Sans 12 px", so
    // they stay unique as long as the size lists hold no repeats.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<FontUnit>("unit");
    // This row carries an empty family and size 0 instead of a real font.
    QTest::newRow("the platform's font") << QString() << 0 << FontUnit::Points;
    for (const char* family : families) {
        for (int size : pointSizes)
            QTest::addRow("%s %d", family, size)
                << QString::fromLatin1(family) << size << FontUnit::Points;
        for (int size : pixelSizes)
            QTest::addRow("%s %d px", family, size)
                << QString::fromLatin1(family) << size << FontUnit::Pixels;
    }
}

// The room an editing field leaves for its text, less the line edit's own
// margins, holds every text the field can show. The digits' ink is what must
// be seen: a tall font's line may overhang the room with nothing drawn there.
void checkFieldHolds(const QAbstractSpinBox& field, const QStringList& texts)
{
    const QLineEdit* edit = field.findChild<QLineEdit*>();
    const QFontMetrics metrics(edit->font());
    constexpr int lineEditMargin = 2; // each side, inside QLineEdit
    // Only the width loses the margins; the height stays that of the contents rectangle.
    const QRect room = edit->contentsRect().adjusted(lineEditMargin, 0, -lineEditMargin, 0);
    for (const QString& text : texts) {
        // Width is the full advance of the string, bearings included, while height is only the
        // inked box, so "03" must fit side to side as laid out, but vertically only where its
        // digits are drawn.
        const QSize needed(metrics.horizontalAdvance(text),
                           metrics.tightBoundingRect(text).height());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 cuts \"%2\": %3x%4 needed, %5x%6 there")
                                .arg(field.objectName(), text)
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
    }
}

// Builds a detached wrapped label with the real label's text, alignment and font family at the
// given point size, then asks its height for the real label's width; the text fits when that
// height is at most the real label's height, 38 for a label 329 wide.
bool helpTextFits(const QLabel& label, int pointSize)
{
    QLabel probe(label.text());
    probe.setWordWrap(true);
    probe.setAlignment(label.alignment());
    QFont font = label.font();
    // Setting a point size replaces any pixel size the window's font had, so the probe is always
    // measured in points.
    font.setPointSize(pointSize);
    probe.setFont(font);
    return probe.heightForWidth(label.width()) <= label.height();
}

// Sends one wheel event straight to the widget, so no cursor position is needed; a delta of 120 is
// one standard notch, and the pixel delta stays empty.
void sendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF pos(target->rect().center());
    QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// Notes every name the default factory is asked for, ahead of the
// collection, and answers none of them itself.
class RecordingFactory : public MimeSourceFactory
{
public:
    // The factory is registered between tearing down and setting up the image collection again;
    // the destructor only removes the factory and leaves the collection as initImageCollection
    // left it.
    RecordingFactory()
    {
        cleanupImageCollection();
        addFactory(this);
        initImageCollection();
    }
    ~RecordingFactory() override { removeFactory(this); }

    const QImage* data(const QString& name) const override
    {
        // Requests are recorded in order, duplicates kept, so the test can count one request per
        // card.
        asked.append(name);
        return nullptr;
    }

    // Mutable because data() is const yet has to record each request.
    mutable QStringList asked;
};

} // namespace

using PlayerAction = std::function<void(form&)>;
// Registering the callable type lets it sit in a QTest data column and come back through QFETCH;
// each row's action acts on the window the test builds.
Q_DECLARE_METATYPE(PlayerAction)

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table that its partner slot then runs once per row.
    void widgets_data();
    void widgets();
    void creationOrder();
    void objectName();
    void fixedSize();

    void texts_data();
    void texts();
    void languageChangeAgainKeepsState();

    void cards();
    void firstFacesComeFromTheCollection();
    void nothingTakesFocus();
    void tabNeverReachesAButton();
    void returnClicksNothing_data();
    void returnClicksNothing();
    void escapeRejects();

    void settingsRanges();
    void cardCountOnlyInStepsOfFour_data();
    void cardCountOnlyInStepsOfFour();
    void durationOnlyByStepping_data();
    void durationOnlyByStepping();
    void fieldMenusOfferNoEditing_data();
    void fieldMenusOfferNoEditing();

    void helpTextFitsItsLabel_data();
    void helpTextFitsItsLabel();
    void controlsHoldTheirTexts_data();
    void controlsHoldTheirTexts();
    void separatorLine();
    void startState();
};

// One row per entry of widgetRows, named after the widget's object name.
void TestWindow::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    for (const WidgetRow& row : widgetRows)
        QTest::newRow(row.name) << row.className << row.name << row.geometry;
}

void TestWindow::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    form w;
    // The search also looks into nested children, so a count of exactly one proves no other widget
    // anywhere in the window shares the name.
    const QList<QWidget*> found = w.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* widget = found.first();
    QCOMPARE(widget->parent(), &w);
    // Compares the exact runtime class name, so a subclass would fail where a plain cast would
    // pass.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->geometry(), geometry);
}

void TestWindow::creationOrder()
{
    form w;
    QStringList expected;
    for (const WidgetRow& row : widgetRows)
        expected << QLatin1String(row.name);

    QStringList created;
    // children() lists objects in the order they were added; children that are not in the table
    // are skipped, so only the relative order of the listed widgets is checked.
    for (const QObject* child : w.children()) {
        if (expected.contains(child->objectName()))
            created << child->objectName();
    }
    QCOMPARE(created, expected);

    // Each public pointer leads to the widget of its own name.
    QStringList members;
    // A null member becomes an empty name, so a missing pointer shows up as a mismatch in the
    // comparison.
    for (const QWidget* widget : membersInCreationOrder(w))
        members << (widget ? widget->objectName() : QString());
    QCOMPARE(members, expected);
}

// Without a name the window calls itself "form"; the second constructor argument replaces that
// name.
void TestWindow::objectName()
{
    form unnamed;
    QCOMPARE(unnamed.objectName(), QStringLiteral("form"));
    form named(nullptr, "partie");
    QCOMPARE(named.objectName(), QStringLiteral("partie"));
}

// Equal minimum and maximum pin the window at 630x350.
void TestWindow::fixedSize()
{
    form w;
    QCOMPARE(w.minimumSize(), QSize(630, 350));
    QCOMPARE(w.maximumSize(), QSize(630, 350));
    // No layout: nothing proposes another size.
    QVERIFY(!w.sizeHint().isValid());
    QVERIFY(!w.minimumSizeHint().isValid());

    // The size is checked again once the window system has shown the window, and both a larger and
    // a smaller resize are clamped back.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(630, 350));
    w.resize(900, 600);
    QCOMPARE(w.size(), QSize(630, 350));
    w.resize(300, 200);
    QCOMPARE(w.size(), QSize(630, 350));
}

void TestWindow::texts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    for (const TextRow& row : fixedTexts())
        QTest::newRow(row.object) << row.object << row.property << row.text;
}

void TestWindow::texts()
{
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QString, text);

    form w;
    QObject* target = objectNamed(w, qPrintable(object));
    QVERIFY(target);
    // The text is read through the meta-object by property name; an unknown property yields an
    // empty string, so the row fails on the comparison.
    QCOMPARE(target->property(qPrintable(property)).toString(), text);
}

// Changes every piece of state that a text refresh could disturb (a face on card 5, a count of 12
// and a duration of 2 seconds), then calls languageChange by name; invokeMethod returns false when
// no invokable method of that name exists.
void TestWindow::languageChangeAgainKeepsState()
{
    ProbeForm w;
    QVERIFY(!w.backPixmap.isNull());
    QVERIFY(!w.pictureMap.value(1).isNull());
    setCardPicture(w.card(5), w.pictureMap.value(1));
    w.imageNumber->setValue(12);
    w.duration->setTime(QTime(0, 0, 2));

    QVERIFY(QMetaObject::invokeMethod(&w, "languageChange"));

    for (const TextRow& row : fixedTexts())
        QCOMPARE(objectNamed(w, row.object)->property(row.property).toString(), row.text);
    // Card 5 must still show the face set above and every other card the back, with no button text
    // appearing on any card.
    for (int n = 1; n <= 24; ++n) {
        const QPixmap& shown = n == 5 ? w.pictureMap.value(1) : w.backPixmap;
        QVERIFY2(showsPicture(w.card(n), shown), qPrintable(w.card(n)->objectName()));
        QVERIFY(w.card(n)->text().isEmpty());
    }
    QCOMPARE(w.imageNumber->value(), 12);
    QCOMPARE(w.duration->time(), QTime(0, 0, 2));
}

void TestWindow::cards()
{
    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.backPixmap.isNull());
    QVERIFY(w.imageNumber->prefix().isEmpty());
    QVERIFY(w.imageNumber->suffix().isEmpty());

    for (int n = 1; n <= 24; ++n) {
        QPushButton* card = w.card(n);
        QVERIFY(card);
        const QByteArray name = card->objectName().toLatin1();
        QVERIFY2(card->text().isEmpty(), name);
        // Each card is at least 48x48; button8 alone is capped at 600x400, while the others have
        // no maximum.
        QCOMPARE(card->minimumSize(), QSize(48, 48));
        QCOMPARE(card->maximumSize(),
                 n == 8 ? QSize(600, 400) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(card->focusPolicy(), Qt::NoFocus);
        QVERIFY2(!card->autoDefault(), name);
        QVERIFY2(!card->isDefault(), name);
        QVERIFY2(showsPicture(card, w.backPixmap), name);
        // The icon is sized to the back picture, so it is drawn at its own size.
        QCOMPARE(card->iconSize(), w.backPixmap.size());
        QVERIFY2(!card->isEnabled(), name);
        QVERIFY2(card->isVisible(), name);
    }
}

// The recorder must exist before the window, so that it is registered while the 24 cards get their
// first faces; the window is destroyed first, in reverse order.
void TestWindow::firstFacesComeFromTheCollection()
{
    RecordingFactory recorder;
    form w;
    // Once for each card, and nothing else.
    QCOMPARE(recorder.asked, QStringList(24, QStringLiteral("8ball.png")));
}

// Every widget in the table refuses focus, and the two command buttons are not auto-default.
void TestWindow::nothingTakesFocus()
{
    form w;
    for (const WidgetRow& row : widgetRows) {
        const QWidget* widget = w.findChild<QWidget*>(QLatin1String(row.name));
        QVERIFY(widget);
        QVERIFY2(widget->focusPolicy() == Qt::NoFocus, row.name);
    }
    QVERIFY(!w.quitButton->autoDefault());
    QVERIFY(!w.newGame->autoDefault());
}

// Three Tab presses, checked against both the window's focus widget and the application's.
void TestWindow::tabNeverReachesAButton()
{
    form w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(&w, Qt::Key_Tab);
        QVERIFY(!qobject_cast<QPushButton*>(w.focusWidget()));
        QVERIFY(!qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }
}

void TestWindow::returnClicksNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // A real keypad Enter arrives with the keypad modifier, so the row sends it that way.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestWindow::returnClicksNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    form w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // 26 is the 24 cards plus quitButton and newGame.
    const QList<QPushButton*> buttons = allPushButtons(w);
    QCOMPARE(buttons.size(), 26);
    // Spies are kept behind pointers because QSignalSpy is a QObject and cannot be copied into the
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));

    QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    for (std::size_t i = 0; i < spies.size(); ++i)
        QVERIFY2(spies[i]->isEmpty(), qPrintable(buttons[qsizetype(i)]->objectName()));
    // Return neither clicks a button nor closes the dialog.
    QVERIFY(w.isVisible());
}

// Escape closes the dialog through reject: the window hides and reports Rejected as its result.
void TestWindow::escapeRejects()
{
    form w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// Stepping up from 4 gives 8, 12, 16, 20 and 24, and then stays at 24 with no wrap; the duration
// starts at 3 shown as "03", and stepping down gives 2, then 1, then stays at 1.
void TestWindow::settingsRanges()
{
    form w;
    QSpinBox* count = w.imageNumber;
    QCOMPARE(count->minimum(), 4);
    QCOMPARE(count->maximum(), 24);
    QCOMPARE(count->singleStep(), 4);
    QCOMPARE(count->value(), 4);
    QCOMPARE(count->buttonSymbols(), QAbstractSpinBox::PlusMinus);
    QList<int> counts;
    for (int step = 0; step < 6; ++step) {
        count->stepUp();
        counts << count->value();
    }
    QCOMPARE(counts, (QList<int>{8, 12, 16, 20, 24, 24}));

    QTimeEdit* seconds = w.duration;
    QCOMPARE(seconds->displayFormat(), QStringLiteral("ss"));
    QCOMPARE(seconds->minimumTime(), QTime(0, 0, 1));
    QCOMPARE(seconds->maximumTime(), QTime(0, 0, 3));
    QCOMPARE(seconds->time(), QTime(0, 0, 3));
    QCOMPARE(seconds->text(), QStringLiteral("03"));
    QList<int> shown;
    for (int step = 0; step < 3; ++step) {
        seconds->stepDown();
        shown << seconds->time().second();
    }
    QCOMPARE(shown, (QList<int>{2, 1, 1}));
}

// Columns: the count set before the action, the player action, whether it needs a selection
// clipboard, and the count expected after it.
void TestWindow::cardCountOnlyInStepsOfFour_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<PlayerAction>("action");
    QTest::addColumn<bool>("needsSelection");
    QTest::addColumn<int>("expected");

    // Each text would make a valid but odd count if it reached the field.
    QTest::newRow("typing 7 over the count") << 4 << PlayerAction([](form& w) {
        spinBoxEdit(w)->selectAll();
        QTest::keyClicks(spinBoxEdit(w), QStringLiteral("7"));
    }) << false << 4;
    QTest::newRow("Ctrl+V of 7 over the count") << 4 << PlayerAction([](form& w) {
        QApplication::clipboard()->setText(QStringLiteral("7"));
        spinBoxEdit(w)->selectAll();
        QTest::keyClick(spinBoxEdit(w), Qt::Key_V, Qt::ControlModifier);
    }) << false << 4;
    QTest::newRow("drop of 1 before the 4")
        << 4 << PlayerAction([](form& w) { dropTextAtStart(spinBoxEdit(w), QStringLiteral("1")); })
        << false << 4;
    // A middle click pastes the selection clipboard where the platform has one; the test skips
    // this row elsewhere.
    QTest::newRow("middle-click of selection 1 before the 4") << 4 << PlayerAction([](form& w) {
        QLineEdit* edit = spinBoxEdit(w);
        QApplication::clipboard()->setText(QStringLiteral("1"), QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, QPoint(0, edit->height() / 2));
    }) << true << 4;
    // One wheel notch moves one step of four, up or down.
    QTest::newRow("wheel up") << 4 << PlayerAction([](form& w) {
        sendWheel(w.imageNumber, 120, Qt::NoModifier);
    }) << false << 8;
    QTest::newRow("wheel down") << 12 << PlayerAction([](form& w) {
        sendWheel(w.imageNumber, -120, Qt::NoModifier);
    }) << false << 8;
    // A Ctrl+wheel notch goes past the range, so the expected values are the bounds: 8 goes to 24
    // and 20 goes to 4.
    QTest::newRow("Ctrl+wheel up")
        << 8 << PlayerAction([](form& w) { sendWheel(w.imageNumber, 120, Qt::ControlModifier); })
        << false << 24;
    QTest::newRow("Ctrl+wheel down")
        << 20 << PlayerAction([](form& w) { sendWheel(w.imageNumber, -120, Qt::ControlModifier); })
        << false << 4;
}

// The action runs after the start value is set; the result must be a multiple of four between 4
// and 24, equal to the expected count, and shown as that number in the field.
void TestWindow::cardCountOnlyInStepsOfFour()
{
    QFETCH(int, start);
    QFETCH(PlayerAction, action);
    QFETCH(bool, needsSelection);
    QFETCH(int, expected);

    if (needsSelection && !QApplication::clipboard()->supportsSelection())
        QSKIP("no selection clipboard on this platform");

    form w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* edit = spinBoxEdit(w);
    QVERIFY(edit);
    // The field being read-only is what turns away typing, pasting and drops, while stepping still
    // works.
    QVERIFY(edit->isReadOnly());
    w.imageNumber->setValue(start);

    action(w);

    const int value = w.imageNumber->value();
    QVERIFY2(value % 4 == 0 && value >= 4 && value <= 24, qPrintable(QString::number(value)));
    QCOMPARE(value, expected);
    QCOMPARE(edit->text(), QString::number(expected));
}

void TestWindow::durationOnlyByStepping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<PlayerAction>("action");
    QTest::addColumn<bool>("needsSelection");
    QTest::addColumn<int>("expected");

    // Key and modifiers are captured by value, so each row's action keeps its own key after the
    // builder returns.
    const auto keyAfterSelectAll = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return PlayerAction([=](form& w) {
            durationEdit(w)->selectAll();
            QTest::keyClick(w.duration, key, modifiers);
        });
    };
    // The entry is a string literal, so the captured pointer stays valid for as long as the action
    // exists.
    const auto menuAfterSelectAll = [](const char* entry) {
        return PlayerAction([entry](form& w) {
            chooseMenuEntry(durationEdit(w), QStringLiteral("Select All"));
            chooseMenuEntry(durationEdit(w), QLatin1String(entry));
        });
    };

    // Each would leave the field blank, or showing a duration the game does not use.
    QTest::newRow("typing 1 over the seconds") << 3 << PlayerAction([](form& w) {
        durationEdit(w)->selectAll();
        QTest::keyClicks(w.duration, QStringLiteral("1"));
    }) << false << 3;
    QTest::newRow("Backspace after Select All")
        << 3 << keyAfterSelectAll(Qt::Key_Backspace, Qt::NoModifier) << false << 3;
    QTest::newRow("Delete after Select All")
        << 3 << keyAfterSelectAll(Qt::Key_Delete, Qt::NoModifier) << false << 3;
    QTest::newRow("Ctrl+X after Select All")
        << 3 << keyAfterSelectAll(Qt::Key_X, Qt::ControlModifier) << false << 3;
    QTest::newRow("Ctrl+V of 01 after Select All") << 3 << PlayerAction([](form& w) {
        QApplication::clipboard()->setText(QStringLiteral("01"));
        durationEdit(w)->selectAll();
        QTest::keyClick(w.duration, Qt::Key_V, Qt::ControlModifier);
    }) << false << 3;
    // Stepping from 3 gives 2, and Ctrl+Z must not bring back the 3.
    QTest::newRow("Ctrl+Z after a step") << 3 << PlayerAction([](form& w) {
        w.duration->stepDown();
        QTest::keyClick(w.duration, Qt::Key_Z, Qt::ControlModifier);
    }) << false << 2;
    QTest::newRow("menu Delete after Select All")
        << 3 << menuAfterSelectAll("Delete") << false << 3;
    QTest::newRow("menu Cut after Select All") << 3 << menuAfterSelectAll("Cut") << false << 3;
    QTest::newRow("menu Paste of 01 after Select All") << 3 << PlayerAction([](form& w) {
        QApplication::clipboard()->setText(QStringLiteral("01"));
        chooseMenuEntry(durationEdit(w), QStringLiteral("Select All"));
        chooseMenuEntry(durationEdit(w), QStringLiteral("Paste"));
    }) << false << 3;
    // Copy leaves the value alone; it starts at 2 so that an accidental reset to the default 3
    // would show.
    QTest::newRow("menu Copy") << 2 << PlayerAction([](form& w) {
        chooseMenuEntry(durationEdit(w), QStringLiteral("Copy"));
    }) << false << 2;
    QTest::newRow("menu Step down") << 3 << PlayerAction([](form& w) {
        chooseMenuEntry(durationEdit(w), QStringLiteral("Step down"));
    }) << false << 2;
    // Stepping up from the minimum 1 gives 2.
    QTest::newRow("menu Step up") << 1 << PlayerAction([](form& w) {
        chooseMenuEntry(durationEdit(w), QStringLiteral("Step up"));
    }) << false << 2;
    QTest::newRow("middle-click of selection 01") << 3 << PlayerAction([](form& w) {
        QLineEdit* edit = durationEdit(w);
        QApplication::clipboard()->setText(QStringLiteral("01"), QClipboard::Selection);
        edit->selectAll();
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, edit->rect().center());
    }) << true << 3;
    QTest::newRow("drop of 1 before the seconds")
        << 3 << PlayerAction([](form& w) { dropTextAtStart(durationEdit(w), QStringLiteral("1")); })
        << false << 3;
    QTest::newRow("wheel down") << 3 << PlayerAction([](form& w) {
        sendWheel(w.duration, -120, Qt::NoModifier);
    }) << false << 2;
    // 3 is the maximum, so a notch up leaves it at 3.
    QTest::newRow("wheel up at the top")
        << 3 << PlayerAction([](form& w) { sendWheel(w.duration, 120, Qt::NoModifier); }) << false
        << 3;
}

void TestWindow::durationOnlyByStepping()
{
    QFETCH(int, start);
    QFETCH(PlayerAction, action);
    QFETCH(bool, needsSelection);
    QFETCH(int, expected);

    if (needsSelection && !QApplication::clipboard()->supportsSelection())
        QSKIP("no selection clipboard on this platform");

    form w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* edit = durationEdit(w);
    QVERIFY(edit);
    w.duration->setTime(QTime(0, 0, start));

    action(w);

    // The field shows the time that "Nouvelle partie" reads.
    QCOMPARE(edit->text(), QStringLiteral("%1").arg(expected, 2, 10, QLatin1Char('0')));
    QCOMPARE(w.duration->time(), QTime(0, 0, expected));
}

// Rows name the spin box to open a menu on.
void TestWindow::fieldMenusOfferNoEditing_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("card count") << QStringLiteral("imageNumber");
    QTest::newRow("duration") << QStringLiteral("duration");
}

void TestWindow::fieldMenusOfferNoEditing()
{
    QFETCH(QString, field);

    form w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = w.findChild<QAbstractSpinBox*>(field);
    QVERIFY(box);
    QLineEdit* edit = box->findChild<QLineEdit*>();
    QVERIFY(edit);
    // The text is taken before the menu opens, so the final comparison shows that opening and
    // closing the menu left the field unchanged.
    const QString shown = edit->text();

    const QStringList offered = menuEntries(edit);
    // An empty list means either no menu appeared or all of its entries were disabled.
    QVERIFY2(!offered.isEmpty(), "no menu showed");
    // Entries such as Copy, Select All or the step entries may still be offered; only these
    // editing entries must be absent.
    for (const char* editing : {"Paste", "Cut", "Delete", "Undo", "Redo"})
        QVERIFY2(!offered.contains(QLatin1String(editing)), qPrintable(offered.join(", ")));
    QCOMPARE(edit->text(), shown);
}

// Three families at four point sizes and one pixel size, plus the platform row: 16 rows in all.
void TestWindow::helpTextFitsItsLabel_data()
{
    // Its largest size is in points, whatever the unit of the window's font.
    addFontRows({"DejaVu Sans", "DejaVu Serif", "Nimbus Sans"}, {7, 9, 11, 13}, {22});
}

// The size is the largest up to 11 points at which a label of that font
// really holds the text, whatever the application's font.
void TestWindow::helpTextFitsItsLabel()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(FontUnit, unit);

    const ScopedApplicationFont font(family, size, unit);
    QVERIFY2(font.isInstalled(), qPrintable(family + QStringLiteral(" is not installed")));

    form w;
    QLabel* help = w.textLabel3;
    QVERIFY(help->wordWrap());
    QCOMPARE(help->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    const Qt::Alignment horizontal = help->alignment() & Qt::AlignHorizontal_Mask;
    QVERIFY(horizontal == Qt::Alignment() || horizontal == Qt::AlignLeft);

    // Searches downward from 11 and stops at 6 without testing it: if 11 and 10 are too tall but 9
    // fits, the label must be at 9.
    int largestFitting = 11;
    while (largestFitting > 6 && !helpTextFits(*help, largestFitting))
        --largestFitting;
    QCOMPARE(help->font().pointSize(), largestFitting);
    // 329 and 38 are the help label's width and height in widgetRows, so its own font must fit
    // that box.
    QVERIFY(help->heightForWidth(329) <= 38);
}

// Four families at four point sizes and two pixel sizes, plus the platform row: 25 rows.
void TestWindow::controlsHoldTheirTexts_data()
{
    // Desktop fonts at the sizes desktops use; 16 px is 12 points at 96 dpi.
    addFontRows({"DejaVu Sans", "Cantarell", "Liberation Sans", "Nimbus Sans"}, {9, 10, 11, 12},
                {12, 16});
}

// The two field labels keep the window's font where their texts fit at it,
// else take the largest size that fits; buttons and fields hold theirs as
// they are.
void TestWindow::controlsHoldTheirTexts()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(FontUnit, unit);
    const ScopedApplicationFont font(family, size, unit);
    QVERIFY2(font.isInstalled(), qPrintable(family + QStringLiteral(" is not installed")));

    form w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The same text that fixedTexts gives with an escaped é.
    QCOMPARE(w.textLabel1->text(), QString::fromUtf8("Durée (sec.)"));
    QCOMPARE(w.textLabel2->text(), QStringLiteral("Nombre d'images"));
    for (const QLabel* label : {w.textLabel1, w.textLabel2})
        checkTextFits(*label);

    for (const QPushButton* button : {w.newGame, w.quitButton}) {
        QVERIFY2(button->sizeHint().width() <= button->width() &&
                     button->sizeHint().height() <= button->height(),
                 qPrintable(button->text()));
    }

    QStringList counts;
    // Counts from 4 to 24 in steps of four give six strings, written in the spin box's locale as
    // it would show them.
    for (int count = w.imageNumber->minimum(); count <= w.imageNumber->maximum();
         count += w.imageNumber->singleStep())
        counts << w.imageNumber->locale().toString(count);
    checkFieldHolds(*w.imageNumber, counts);
    QStringList durations;
    // Every second the field can show, formatted as displayed: "01", "02" and "03".
    for (QTime t = w.duration->minimumTime(); t <= w.duration->maximumTime(); t = t.addSecs(1))
        durations << t.toString(w.duration->displayFormat());
    checkFieldHolds(*w.duration, durations);
}

// The separator is a sunken horizontal line.
void TestWindow::separatorLine()
{
    form w;
    QCOMPARE(w.line2->frameShape(), QFrame::HLine);
    QCOMPARE(w.line2->frameShadow(), QFrame::Sunken);
    QCOMPARE(w.line2->frameStyle(), 0x34);
}

void TestWindow::startState()
{
    // The deal tables are checked empty both before any window exists and at the end, so building
    // the window and clicking the cards deal nothing.
    QVERIFY(dealTable.empty());
    QVERIFY(foundPositions.isEmpty());

    ProbeForm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.congratsLabel->isHidden());
    QCOMPARE(w.imageNumber->value(), 4);
    QCOMPARE(w.duration->time(), QTime(0, 0, 3));

    // The placeholder is what the cards are first given, so no card may still show it once the
    // window is built.
    const QPixmap placeholder = fromMimeSource(QStringLiteral("8ball.png"));
    QVERIFY(!placeholder.isNull());
    for (int n = 1; n <= 24; ++n) {
        QPushButton* card = w.card(n);
        const QByteArray name = card->objectName().toLatin1();
        QVERIFY2(card->isVisible(), name);
        QVERIFY2(!card->isEnabled(), name);
        QVERIFY2(showsPicture(card, w.backPixmap), name);
        QVERIFY2(!showsPicture(card, placeholder), name);
    }

    // Before the first "Nouvelle partie" a card answers neither a click nor its slot.
    for (int n = 1; n <= 24; ++n) {
        // Each card is clicked while disabled, and its answer slot is then called directly.
        QTest::mouseClick(w.card(n), Qt::LeftButton);
        w.answer(n);
    }
    for (int n = 1; n <= 24; ++n)
        QVERIFY2(showsPicture(w.card(n), w.backPixmap), qPrintable(w.card(n)->objectName()));
    // The turn-tracking fields all keep their starting values, and no turn-back timer is running.
    QVERIFY(w.expectFirstCard);
    QCOMPARE(w.firstPosition, 0);
    QCOMPARE(w.moveCount, 0);
    QCOMPARE(w.errorCount, 0);
    QCOMPARE(w.pairsFound, 0);
    QVERIFY(!w.turnBackTimer.isActive());
    QVERIFY(dealTable.empty());
    QVERIFY(foundPositions.isEmpty());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
